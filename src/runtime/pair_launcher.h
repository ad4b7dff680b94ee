// The companion program for runtimes this 32-bit process cannot host.
#pragma once

struct Launcher;

// Sets launcher.runPairProduct when the chosen JVM library is not x86 and a pair exists.
void checkPairArchitecture(Launcher& launcher);
// Starts the paired program; the run's exit code.
int runPairProgram(Launcher& launcher);
