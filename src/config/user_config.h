// The per-user copy of the configuration that remembers a chosen runtime folder.
#pragma once
#include <string>

#include "config/config_file.h"

struct Settings;

// The section and key of the runtime folder the user picked, in the configuration and its copy.
inline constexpr wchar_t kJreSection[] = L"Java Runtime Environment";
inline constexpr wchar_t kJrePathKey[] = L"JRE Path";

// True on Windows of the NT family (the caller also requires a non-service application).
bool usesPerUserCopy();
// %APPDATA%\<product name without \?"|><:/*>\<product code>\<base name of programPath>.ini.
// createFolders makes the two folder levels on the way. Empty, for no per-user copy, when APPDATA is
// not set, empty or not a full path (or, outside UTF-8 mode, not in the process's code page).
std::string perUserConfigPath(const std::string& programPath, const std::string& productName,
                              const std::string& productCode, bool createFolders);

// "JRE Path" for the settings pass (product and application type read already): the per-user copy
// of the executable at modulePath when it exists, else the configuration file; origin tells which.
std::string readJrePath(SettingsSource& config, const std::string& modulePath, const Settings& settings,
                        ValueOrigin* origin = nullptr);
// Remembers a runtime folder picked by the user for later starts of this program and its pair.
void saveJrePath(const Settings& settings, const std::string& modulePath, const std::string& folder);
