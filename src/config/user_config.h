// The per-user copy of the configuration that remembers a chosen runtime folder.
#pragma once
#include <string>

struct Launcher;
class LayeredConfigFile;

// True on Windows of the NT family (the caller also requires a non-service application).
bool usesPerUserCopy(const Launcher& launcher);
// %APPDATA%\<product name without \?"|><:/*>\<product code>\<base name of programPath>.ini.
// createFolders makes the two folder levels on the way. Empty when APPDATA does not fit a path.
std::string perUserConfigPath(const std::string& programPath, const Launcher& launcher, bool createFolders);
// The copy named after the running executable; empty when its path is not available.
std::string ownUserConfigPath(const Launcher& launcher, bool createFolders);
// The copy named after the paired program (folders created); empty without a pair product.
std::string pairUserConfigPath(const Launcher& launcher);

// "JRE Path" for the settings pass: the per-user copy when it exists, else the configuration file.
std::string readJrePath(Launcher& launcher, LayeredConfigFile& config);
// Remembers a runtime folder picked by the user for later starts of this program and its pair.
void saveJrePath(const Launcher& launcher, const std::string& folder);
