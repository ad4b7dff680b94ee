// The companion program for runtimes this 32-bit process cannot host.
#pragma once
#include <string>

struct Launcher;

// Sets launcher.runPairProduct when the chosen JVM library is not x86 and a pair exists.
void checkPairArchitecture(Launcher& launcher);
// Starts the paired program with the launcher's own arguments; the run's exit code
// (-1 with a message when it cannot be started).
int runPairProgram(Launcher& launcher);
// The paired program's command line: its quoted path, then the launcher's command line after
// its first word, so that the same word rule gives the pair the same arguments.
std::string pairCommandLine(const std::string& pairProduct, const std::string& launcherCommandLine);
