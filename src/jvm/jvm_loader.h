// Loads the JVM library and runs the VM on a thread of its own.
#pragma once
#include <windows.h>

struct Launcher;

bool loadJvmLibrary(Launcher& launcher);
// Creates the VM and runs main on the JVM thread; 0 on success.
DWORD runJvm(Launcher& launcher);
void destroyJavaVm(Launcher& launcher);
