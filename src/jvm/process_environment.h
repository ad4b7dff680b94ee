// Environment variables, Path and working directory for the Java runtime.
#pragma once
#include <string>

struct Launcher;

void setupProcessEnvironment(Launcher& launcher);
void applyWorkingDirectory(Launcher& launcher);
// Cuts the path before its last backslash, n times.
std::string stripPathComponents(const std::string& path, int n);
