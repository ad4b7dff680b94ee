// The option list handed to the VM: class path, VM parameters, "Cmd" arguments.
#pragma once
#include <string>

struct Launcher;
class SettingsSource;

// False (message 209 shown) when there is no class path.
bool assembleJvmOptions(Launcher& launcher);
// The same with a given reader and executable path.
bool assembleJvmOptionsFrom(Launcher& launcher, SettingsSource& config, const std::string& modulePath);
