// Which view of the registry a runtime search reads.
#pragma once
#include <windows.h>

struct Launcher;

// The launcher's own architecture's view, or the other one's (runtimes only the pair can host).
enum class RegistryView { Own, Other };

// The access mask for reading view; false for the other architecture's view unless a
// "Pair Product" is configured, so that no source lists runtimes nothing here could start.
bool registryViewAccess(const Launcher& launcher, RegistryView view, REGSAM& access);
