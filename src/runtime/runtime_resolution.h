// Chooses the Java runtime: saved folder, private runtime, registry, then the user.
#pragma once
#include <string>
#include <vector>

#include "runtime/java_version.h"
#include "runtime/selection_policy.h"

// One installed runtime listed in the registry.
struct JreCandidate {
    JavaVersion version;
    std::string home;  // ends in a backslash; a JDK's "jre\" folder
    bool serverVm = false;
    bool favored = false;
    bool versioned = true;  // false: neither a release file nor a key name gave a version
};

enum class RuntimeKind { Jdk, Jre };
enum class RuntimeVendor { JavaSoft, JRockit, Ibm };

// A key under HKEY_LOCAL_MACHINE whose subkeys name installed runtimes by version.
struct RegistryFamily {
    const char* key;  // ends in a backslash
    RuntimeKind kind;
    RuntimeVendor vendor;
};

// What the start runs: a JVM library in this process, or the paired program that can host it.
struct RuntimeChoice {
    std::string jvmLibraryPath;
    JavaVersion selectedJavaVersion;  // of a runtime chosen from the registry
    bool runPairProduct = false;
    std::string pickedFolder;  // the folder the user picked at last; empty when a search found one
};

// Where a user without a runtime is sent to get one; empty: the public Java download page.
struct DownloadLink {
    std::string address;  // what the link opens
    std::string text;     // what it shows; empty: the address
};

// What the resolution knows of the start besides the policy.
struct RuntimeSearch {
    const JvmSelectionPolicy& policy;
    const std::string& jrePath;         // the saved runtime folder
    const std::string& launcherFolder;  // ends in a backslash
    const std::string& pairProduct;     // full path; empty without a paired program
    const DownloadLink* downloadLink = nullptr;  // for the user who is asked at last
};

// Where the resolution looks for a private runtime and how it asks the user at last.
struct RuntimeResolutionSteps {
    bool (*findPrivateRuntime)(const std::string& launcherFolder, std::string& home);
    // The user's runtime folder and its JVM library; false when the user gave up.
    bool (*askUser)(const RuntimeSearch& search, std::string& folder, std::string& library);
};

// Fills choice; false when the user gave up.
bool resolveRuntime(const RuntimeSearch& search, const RuntimeResolutionSteps& steps, RuntimeChoice& choice);

// The chosen runtime's version: JAVA_VERSION of the release file in its home (the folder above the
// "bin" folder of its JVM library), else the version its registry key named; false when neither
// tells (runtimes before Java 9 may have no release file; every later one has).
bool chosenRuntimeVersion(const RuntimeChoice& choice, JavaVersion& version);

// Candidates of the registry families the policy admits, in search order, then those of the modern
// sources; otherArchitecture collects the runtimes only a paired program can host.
std::vector<JreCandidate> searchRegistry(const JvmSelectionPolicy& policy, bool otherArchitecture);
// Whether the policy searches runtimes of this kind and vendor; favored tells whether it favours them.
bool policyAdmits(const JvmSelectionPolicy& policy, RuntimeKind kind, RuntimeVendor vendor, bool& favored);
// Within "Minimum Version" and "Maximum Version"; an unbounded maximum admits all from the minimum.
bool admitsVersion(const JvmSelectionPolicy& policy, const JavaVersion& version);
// Neither bound given (or both "any"): only then is a runtime of unknown version acceptable.
bool admitsUnknownVersion(const JvmSelectionPolicy& policy);
// Stable: versioned first, favoured first (with favorMode), server first (with FavorServer), then the
// higher version.
void rankCandidates(const JvmSelectionPolicy& policy, std::vector<JreCandidate>& list);
// Ranks the list and takes the first match of the preferred versions, else the best; false when empty.
bool chooseCandidate(const JvmSelectionPolicy& policy, std::vector<JreCandidate>& list, JreCandidate& chosen);
