// The companion program: the launcher of the other architecture, for runtimes this process cannot host.
#pragma once
#include <string>

struct Launcher;

// A relative "Pair Product" names a file in the launcher's folder (ending in a backslash), whatever
// the working directory.
std::string resolvePairProduct(const std::string& pairProduct, const std::string& launcherFolder);
// Applies it to launcher.pairProduct; false (with message) when the module path cannot be read.
bool resolvePairProductPath(Launcher& launcher);
// Sets launcher.runPairProduct when the chosen JVM library is foreign and a pair exists.
void checkPairArchitecture(Launcher& launcher);
// Starts the paired program with the launcher's own arguments and standard handles; the run's exit code
// (-1 with a message when it cannot be started).
int runPairProgram(Launcher& launcher);
// The paired program's command line: its quoted path, then the launcher's command line after
// its first word, so that the same word rule gives the pair the same arguments.
std::string pairCommandLine(const std::string& pairProduct, const std::string& launcherCommandLine);
