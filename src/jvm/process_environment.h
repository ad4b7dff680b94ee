// Environment variables, Path and working directory for the Java runtime.
#pragma once
#include <string>

// LX_JVM_PATH, LX_JVM_HOME and Path; false (after its message) when the new Path is too long for an
// environment variable. libraryOption receives the "-Djava.library.path=" option when "Library Path"
// is set (expanded before Path changes), else stays empty.
bool setupProcessEnvironment(const std::string& jvmLibraryPath, const std::string& systemPath,
                             const std::string& libraryPath, const std::string& launcherFolder,
                             std::string& libraryOption);
// Makes the launcher's folder (ending in a backslash) the current directory.
void applyWorkingDirectory(const std::string& launcherFolder);

// The unexpanded texts: the java.library.path value and the new Path.
std::string javaLibraryPathText(const std::string& libraryPath, const std::string& launcherFolder,
                                const std::string& jvmLibraryPath);
std::string processPathText(const std::string& systemPath, const std::string& jvmLibraryPath);
