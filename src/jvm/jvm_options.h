// The option list handed to the VM: library path, class path, VM parameters; and the "Cmd" arguments.
#pragma once
#include <string>
#include <vector>

#include "jvm/jvm_loader.h"

struct Settings;

// Fills run's options, stack size and output files from the settings, after libraryOption (when not
// empty), and appends the "Cmd" words to run.main.arguments; false (message 209 shown) when there is
// no class path, or (message 240) when a class path file's name is outside the process's code page.
bool assembleJvmOptions(const Settings& settings, const std::string& modulePath, const std::string& libraryOption,
                        JvmRun& run);
