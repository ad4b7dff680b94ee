// Chooses the Java runtime: saved folder, private runtime, registry, then the user.
#pragma once
#include <string>
#include <vector>

#include "runtime/java_version.h"
#include "runtime/registry_view.h"

struct Launcher;

// One installed runtime listed in the registry.
struct JreCandidate {
    JavaVersion version;
    std::string home;  // ends in a backslash; a JDK's "jre\" folder
    bool serverVm = false;
    bool favored = false;
};

enum class RuntimeKind { Jdk, Jre };
enum class RuntimeVendor { JavaSoft, JRockit, Ibm };

// A key under HKEY_LOCAL_MACHINE whose subkeys name installed runtimes by version.
struct RegistryFamily {
    const char* key;  // ends in a backslash
    RuntimeKind kind;
    RuntimeVendor vendor;
};

// Leaves the JVM library in launcher.jvmLibraryPath; false when the user gave up.
bool resolveRuntime(Launcher& launcher);
// Where the resolution looks for a private runtime and how it asks the user at last.
struct RuntimeResolutionSteps {
    bool (*findPrivateRuntime)(std::string& home);
    bool (*askUser)(Launcher& launcher);
};
bool resolveRuntimeWith(Launcher& launcher, const RuntimeResolutionSteps& steps);

// Candidates of the registry families the policy admits, in search order, from one view.
std::vector<JreCandidate> searchRegistry(const Launcher& launcher, RegistryView view);
// Stable: favoured first (with favorMode), server first (with FavorServer), then the higher version.
void rankCandidates(const Launcher& launcher, std::vector<JreCandidate>& list);
// Ranks the list and takes the first match of the preferred versions, else the best; false when empty.
bool chooseCandidate(const Launcher& launcher, std::vector<JreCandidate>& list, JreCandidate& chosen);
