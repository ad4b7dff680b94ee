#include "jvm/process_environment.h"

#include "app/launcher.h"

void setupProcessEnvironment(Launcher&) {}

void applyWorkingDirectory(Launcher&) {}

std::string stripPathComponents(const std::string& path, int) { return path; }
