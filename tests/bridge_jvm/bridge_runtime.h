// Lays out the bridge runtime (Debian's i386 OpenJDK behind a Winelib jvm.dll) in a test fixture.
#pragma once
#include "uia.h"

#include <string>

namespace bridge {

inline std::string library() { return uia::testBinDir() + "bridge_jvm\\jvm.dll.so"; }

// A jar built from tests/java/<name>/.
inline std::string jar(const std::string& name) { return uia::testBinDir() + "bridge_jvm\\java\\" + name + ".jar"; }

// A runtime home under the fixture (default: the private jre\ beside the launcher):
// bin\java.dll marks the home, bin\client\jvm.dll is the VM; both are the bridge.
inline void installRuntime(const uia::Fixture& fixture, const std::string& home = "jre\\") {
    fixture.copyIn(library(), home + "bin\\java.dll");
    fixture.copyIn(library(), home + "bin\\client\\jvm.dll");
}

}  // namespace bridge
