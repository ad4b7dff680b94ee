// Chooses the Java runtime: saved folder, private runtime, registry, then the user.
#pragma once

struct Launcher;

// Leaves the JVM library in launcher.jvmLibraryPath; false when the user gave up.
bool resolveRuntime(Launcher& launcher);
