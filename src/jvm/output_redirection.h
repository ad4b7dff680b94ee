// System.out and System.err to files.
#pragma once
#include <string>

struct Launcher;

bool redirectStandardOutput(Launcher& launcher, const std::string& fileName);
bool redirectStandardError(Launcher& launcher, const std::string& fileName);
