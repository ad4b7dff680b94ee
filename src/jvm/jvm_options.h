// The option list handed to the VM: library path, class path, modules, the main jar's manifest, VM
// parameters and the properties that name the command; and the "Cmd" arguments.
#pragma once
#include <string>
#include <vector>

#include "jvm/jvm_loader.h"

struct MainTarget;
struct Settings;

// Fills run's options, stack size and output files from the settings and the target, after
// libraryOption (when not empty), and appends the "Cmd" words to run.main.arguments; false (message
// 209 shown) when there is no class path and no module to run, or (message 240) when a class or
// module path file's name is outside the process's code page.
bool assembleJvmOptions(const Settings& settings, const MainTarget& target, const std::string& modulePath,
                        const std::string& libraryOption, JvmRun& run);

// An option "-Dname=..." (or "-Dname") is among options.
bool setsSystemProperty(const std::vector<std::string>& options, const char* name);
