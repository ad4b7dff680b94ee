// Runtime folders for the discovery tests: only the files that are looked for, each a few bytes.
#pragma once
#include <vector>
#include <string>

#include "uia.h"

// Writes relative\bin\<vm>\jvm.dll for each vm; returns the home with a backslash.
inline std::string makeRuntime(const uia::Fixture& fixture, const std::string& relative,
                               const std::vector<const char*>& vms) {
    for (const char* vm : vms) fixture.write(relative + "\\bin\\" + vm + "\\jvm.dll", "jvm");
    return fixture.path(relative + "\\");
}
