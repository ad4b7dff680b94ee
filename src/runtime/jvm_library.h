// The JVM library inside a Java runtime home, and the runtime shipped beside the executable.
#pragma once
#include <string>

#include "runtime/selection_policy.h"

// The first JVM library under home (ending in a backslash) in the order for type; empty when none.
// serverVm tells whether it is the "bin\server" one.
std::string locateJvmLibrary(const std::string& home, JvmType type, bool* serverVm = nullptr);

// The launcher's folder (ending in a backslash) or its "jre\" subfolder when it holds a runtime
// ("bin\java.dll").
bool findPrivateRuntime(const std::string& launcherFolder, std::string& home);

// True only for a readable PE image built for another machine than this process (x86 or x64).
bool isForeignJvmLibrary(const std::string& path);
