// How the runtime searches read the registry: which view, and the text of a value.
#pragma once
#include <windows.h>

#include <string>

// Read access to the keys of runtimes built for this process's architecture, or, with
// otherArchitecture, of the runtimes only a paired program can host.
REGSAM runtimeRegistryAccess(bool otherArchitecture);

// The data of value name under key, up to its first NUL; false when missing or empty. stringsOnly
// turns down values that are not REG_SZ.
bool readRegistryText(HKEY key, const char* name, bool stringsOnly, std::string& text);
