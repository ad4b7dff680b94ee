// The companion program: the launcher of the other architecture, for runtimes this process cannot host.
#pragma once
#include <string>

// A relative "Pair Product" names a file in the launcher's folder (ending in a backslash), whatever
// the working directory.
std::string resolvePairProduct(const std::string& pairProduct, const std::string& launcherFolder);
// The paired program runs the start when there is one and the JVM library is foreign to this process.
bool checkPairArchitecture(const std::string& pairProduct, const std::string& jvmLibraryPath);
// Starts the paired program with the launcher's own arguments and standard handles; the run's exit code
// (-1 with a message when it cannot be started).
int runPairProgram(const std::string& pairProduct, bool pairReturnCode);
// The paired program's command line: its quoted path, then the launcher's command line after
// its first word, so that the same word rule gives the pair the same arguments.
std::string pairCommandLine(const std::string& pairProduct, const std::string& launcherCommandLine);
