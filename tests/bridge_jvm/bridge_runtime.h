// Lays out the bridge runtime (Debian's OpenJDK behind a Winelib jvm.dll) in a test fixture.
#pragma once
#include "uia.h"

#include <string>

namespace bridge {

inline std::string library() { return uia::testBinDir() + "bridge_jvm\\jvm.dll.so"; }

// A jar built from tests/java/<name>/.
inline std::string jar(const std::string& name) { return uia::testBinDir() + "bridge_jvm\\java\\" + name + ".jar"; }

// A runtime home whose bin\server\jvm.dll is a PE placeholder of the architecture's machine (what a
// launcher reading the header sees); Wine loads the architecture's bridge in its place from the
// WINEDLLPATH that the test scripts set.
inline void installPlaceholderRuntime(const uia::Fixture& fixture, const std::string& home,
                                      const uia::LauncherArchitecture& architecture) {
    std::string built = uia::runtimeBinDir(architecture) + "bridge_jvm\\runtime_pe\\bin\\";
    fixture.copyIn(built + "java.dll", home + "bin\\java.dll");
    fixture.copyIn(built + "server\\jvm.dll", home + "bin\\server\\jvm.dll");
}

// A runtime home under the fixture (default: the private jre\ beside the launcher) for the launcher
// under test: for the 32-bit one bin\java.dll marks the home and bin\client\jvm.dll is the VM, both
// the bridge itself; for the 64-bit one the placeholder runtime.
inline void installRuntime(const uia::Fixture& fixture, const std::string& home = "jre\\") {
    if (uia::is64BitLauncher()) return installPlaceholderRuntime(fixture, home, uia::launcherArchitecture());
    fixture.copyIn(library(), home + "bin\\java.dll");
    fixture.copyIn(library(), home + "bin\\client\\jvm.dll");
}

// The release file of the Debian JDK behind the bridge, in the runtime home: what every runtime of
// Java 9 and later has, and what tells the launcher the runtime's version.
inline void installRelease(const uia::Fixture& fixture, const std::string& home = "jre\\") {
    fixture.copyIn(std::string("Z:\\usr\\lib\\jvm\\java-17-openjdk-") + (uia::is64BitLauncher() ? "amd64" : "i386") +
                       "\\release",
                   home + "release");
}

}  // namespace bridge
