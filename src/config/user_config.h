// The per-user copy of the configuration that remembers a chosen runtime folder.
#pragma once
#include <string>

struct Launcher;
class LayeredConfigFile;

// "JRE Path" for the settings pass: the per-user copy when it exists, else the configuration file.
std::string readJrePath(Launcher& launcher, LayeredConfigFile& config);
