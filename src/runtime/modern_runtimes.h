// Runtimes that today's installers register under their own keys, and those that JAVA_HOME and
// the Path name: JDK 9 and later homes with a "release" file and no "jre\" folder.
#pragma once
#include <vector>

#include "runtime/runtime_resolution.h"

// Adds the candidates these sources offer to list, after those already in it and without
// repeating a home; otherArchitecture collects only runtimes that a paired program hosts.
void searchModernRuntimes(const JvmSelectionPolicy& policy, bool otherArchitecture, std::vector<JreCandidate>& list);
