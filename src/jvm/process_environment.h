// Environment variables, Path and working directory for the Java runtime.
#pragma once
#include <string>

struct Launcher;

// LX_JVM_PATH, LX_JVM_HOME, the java.library.path option (when "Library Path" is set) and Path;
// false (after its message) when the new Path is too long for an environment variable.
bool setupProcessEnvironment(Launcher& launcher);
// Makes the launcher's folder the current directory.
void applyWorkingDirectory(Launcher& launcher);
// Cuts the path before its last backslash, n times.
std::string stripPathComponents(const std::string& path, int n);

// The variable's value, any length and code page; false when it is not set.
bool readEnvironmentVariable(const std::string& name, std::string& value);
// %NAME% references to set variables replaced by their values, at any length.
std::string expandEnvironment(const std::string& text);
// The unexpanded texts: the java.library.path value and the new Path.
std::string javaLibraryPathText(const std::string& libraryPath, const std::string& launcherFolder,
                                const std::string& jvmLibraryPath);
std::string processPathText(const std::string& systemPath, const std::string& jvmLibraryPath);
