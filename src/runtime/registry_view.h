// Which view of the registry a runtime search reads.
#pragma once
#include <windows.h>

// Read access to the keys of runtimes built for this process's architecture, or, with
// otherArchitecture, of the runtimes only a paired program can host.
REGSAM runtimeRegistryAccess(bool otherArchitecture);

#include <string>

// The data of value name under key, up to its first NUL; false when missing or empty. stringsOnly
// turns down values that are not REG_SZ.
bool readRegistryText(HKEY key, const char* name, bool stringsOnly, std::string& text);
