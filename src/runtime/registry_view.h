// How the runtime searches read the registry: which view, how much of a root, and the text of a value.
#pragma once
#include <windows.h>

#include <string>

// Read access to the keys of runtimes built for this process's architecture, or, with
// otherArchitecture, of the runtimes only a paired program can host.
REGSAM runtimeRegistryAccess(bool otherArchitecture);

// The most keys a search reads below one root (a family key, or a vendor's key with all it holds):
// a root filled with thousands of keys costs a start no more than a few hundred. Far above what
// the installs of one vendor register.
constexpr unsigned kMaxKeysPerRoot = 256;

// The data of value name under key as text, up to its first NUL; a REG_EXPAND_SZ value has its
// %NAME% references expanded. False when missing or empty, or when the process's code page cannot
// hold it; stringsOnly turns down values that are neither REG_SZ nor REG_EXPAND_SZ.
bool readRegistryText(HKEY key, const wchar_t* name, bool stringsOnly, std::string& text);

// The same for value data already read wide: size bytes of type.
bool registryValueText(DWORD type, const wchar_t* data, DWORD size, bool stringsOnly, std::string& text);
