#include "runtime/runtime_resolution.h"

#include <windows.h>

#include "app/util/text.h"

#include <utility>

#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "messages/diagnostic_report.h"
#include "runtime/candidate_report.h"
#include "runtime/jvm_library.h"
#include "runtime/modern_runtimes.h"
#include "runtime/pair_launcher.h"
#include "runtime/registry_view.h"
#include "runtime/release_file.h"

namespace {

// The order settles ties, since ranking is stable: of two otherwise equal JavaSoft candidates the
// JDK comes before the JRE. Each key ends in a backslash because a subkey's name is appended to
// it.
const RegistryFamily kRegistryFamilies[] = {
    {"Software\\JavaSoft\\Java Development Kit\\", RuntimeKind::Jdk, RuntimeVendor::JavaSoft},
    {"Software\\JavaSoft\\Java Runtime Environment\\", RuntimeKind::Jre, RuntimeVendor::JavaSoft},
    {"Software\\JRockit\\Java Runtime Environment\\", RuntimeKind::Jre, RuntimeVendor::JRockit},
    {"Software\\JRockit\\Java Development Kit\\", RuntimeKind::Jdk, RuntimeVendor::JRockit},
    {"Software\\IBM\\Java2 Runtime Environment\\", RuntimeKind::Jre, RuntimeVendor::Ibm},
};

// The "JavaHome" value of the family's runtime subkey name as text; false when missing or empty.
bool readJavaHome(HKEY familyKey, const char* name, REGSAM access, std::string& home) {
    UniqueKey key;
    return RegOpenKeyExA(familyKey, name, 0, access, key.put()) == ERROR_SUCCESS &&
           readRegistryText(key.get(), L"JavaHome", false, home);
}

// Whether the family's subkey name is a candidate: its version is the name's, its home the folder
// "JavaHome" names (a JDK's "jre\" folder, or for a JDK 9 and later the home itself when today's
// runtimes are searched), library the JVM library there.
Refusal considerFamilyEntry(const JvmSelectionPolicy& policy, const RegistryFamily& family, HKEY familyKey,
                            const char* name, REGSAM access, JvmType type, JreCandidate& candidate,
                            std::string& library) {
    parseJavaVersion(name, 0, candidate.version);
    if (!admitsVersion(policy, candidate.version)) return Refusal::OutsideVersionBounds;
    if (!readJavaHome(familyKey, name, access, candidate.home)) return Refusal::NoHome;
    // A relative folder would name a runtime of whatever the current directory is.
    if (!isFullPath(candidate.home)) return Refusal::RelativeHome;
    std::string home = withTrailingBackslash(candidate.home);
    bool jdk = family.kind == RuntimeKind::Jdk;
    candidate.home = jdk ? home + "jre\\" : home;
    library = locateJvmLibrary(candidate.home, type, &candidate.serverVm);
    // A JDK 9 or later has no "jre\" folder: its own bin folder holds the VMs.
    if (library.empty() && jdk && policy.modernRuntimes) {
        candidate.home = std::move(home);
        library = locateJvmLibrary(candidate.home, type, &candidate.serverVm);
    }
    return library.empty() ? Refusal::NoJvmLibrary : Refusal::None;
}

void searchFamily(const JvmSelectionPolicy& policy, const RegistryFamily& family, REGSAM access, bool favored,
                  std::vector<JreCandidate>& list) {
    UniqueKey familyKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, family.key, 0, access, familyKey.put()) != ERROR_SUCCESS) return;
    const char* kind = family.kind == RuntimeKind::Jdk ? "JDK" : "JRE";
    bool otherView = access != runtimeRegistryAccess(false);
    // A client VM is looked for first in a separate JRE, which then ranks as a client runtime.
    JvmType type = policy.jvmType;
    if (family.vendor == RuntimeVendor::JavaSoft && family.kind == RuntimeKind::Jre && type == JvmType::FavorServer)
        type = JvmType::Default;

    for (DWORD index = 0; index < kMaxKeysPerRoot; ++index) {
        char name[MAX_PATH];
        DWORD nameLength = MAX_PATH;
        if (RegEnumKeyExA(familyKey.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        JreCandidate candidate;
        std::string library;
        Refusal refusal = considerFamilyEntry(policy, family, familyKey.get(), name, access, type, candidate, library);
        if (refusal == Refusal::None) candidate.favored = favored;
        if (reportEnabled()) {
            std::string source = registrySource(HKEY_LOCAL_MACHINE, family.key, name, L"JavaHome", otherView);
            // The bounds are checked before the home is read: the report names it all the same (a
            // refused candidate is not kept).
            if (refusal == Refusal::OutsideVersionBounds) readJavaHome(familyKey.get(), name, access, candidate.home);
            if (refusal == Refusal::NoHome)
                reportLine("runtime candidate (%s): refused (no JavaHome value)", source.c_str());
            else
                reportCandidate(source.c_str(), candidate.home, candidate, library, kind,
                                refusalReason(refusal, candidate, policy).c_str());
        }
        if (refusal == Refusal::None) list.push_back(std::move(candidate));
    }
}

bool ranksBefore(const JvmSelectionPolicy& policy, const JreCandidate& a, const JreCandidate& b) {
    if (a.versioned != b.versioned) return a.versioned;
    if (policy.favorMode && a.favored != b.favored) return a.favored;
    if (policy.jvmType == JvmType::FavorServer && a.serverVm != b.serverVm) return a.serverVm;
    return compareJavaVersions(a.version, b.version) > 0;
}

// The first of the ranked list that matches a preferred version, else the first.
const JreCandidate& preferredCandidate(const JvmSelectionPolicy& policy, const std::vector<JreCandidate>& list) {
    for (const std::string& entry : policy.preferredVersions) {
        JavaVersion pattern;
        parseJavaVersion(entry, 0, pattern);
        for (const JreCandidate& candidate : list)
            if (matchesVersionPattern(pattern, candidate.version)) return candidate;
    }
    return list.front();
}

// The registry in one view; false when it offers no candidate.
bool chooseFromRegistry(const JvmSelectionPolicy& policy, bool otherArchitecture, RuntimeChoice& choice) {
    std::vector<JreCandidate> list = searchRegistry(policy, otherArchitecture);
    JreCandidate chosen;
    if (!chooseCandidate(policy, list, chosen)) {
        reportLine("registry: no runtime in the %s view", otherArchitecture ? "other" : "own");
        return false;
    }
    choice.selectedJavaVersion = chosen.version;
    choice.jvmLibraryPath = locateJvmLibrary(chosen.home, policy.jvmType);
    if (reportEnabled())
        reportLine("runtime taken: %s (version %s, the first of %u by rank and Preferred versions): %s",
                   chosen.home.c_str(), formatJavaVersion(chosen.version).c_str(), static_cast<unsigned>(list.size()),
                   choice.jvmLibraryPath.c_str());
    return true;
}

// A runtime folder's JVM library, run by the paired program when this process cannot host it.
bool takeFolder(const RuntimeSearch& search, const std::string& home, RuntimeChoice& choice, const char* source) {
    choice.jvmLibraryPath = locateJvmLibrary(home, search.policy.jvmType);
    if (choice.jvmLibraryPath.empty()) {
        reportLine("%s %s: refused (no JVM library for the JVM Type)", source, home.c_str());
        return false;
    }
    choice.runPairProduct = checkPairArchitecture(search.pairProduct, choice.jvmLibraryPath);
    reportLine("runtime taken: %s %s: %s", source, home.c_str(), choice.jvmLibraryPath.c_str());
    return true;
}

}  // namespace

bool policyAdmits(const JvmSelectionPolicy& policy, RuntimeKind kind, RuntimeVendor vendor, bool& favored) {
    bool allowed = false;
    bool vendorFavored = false;
    switch (vendor) {
    case RuntimeVendor::JavaSoft:
        allowed = policy.javaSoftAllowed;
        vendorFavored = policy.javaSoftFavored;
        break;
    case RuntimeVendor::JRockit:
        allowed = policy.jrockitAllowed;
        vendorFavored = policy.jrockitFavored;
        break;
    case RuntimeVendor::Ibm:
        allowed = policy.ibmAllowed;
        vendorFavored = policy.ibmFavored;
        break;
    }
    bool wanted = kind == RuntimeKind::Jdk ? policy.jdkWanted : policy.jreWanted;
    favored = wanted && vendorFavored;
    return (policy.favorMode || wanted) && (allowed || vendorFavored);
}

bool admitsVersion(const JvmSelectionPolicy& policy, const JavaVersion& version) {
    if (isUnboundedVersion(policy.maxJavaVersion))
        return compareJavaVersions(version, policy.minJavaVersion) >= 0;
    return isWithinBounds(version, policy.minJavaVersion, policy.maxJavaVersion);
}

bool admitsUnknownVersion(const JvmSelectionPolicy& policy) {
    return compareJavaVersions(policy.minJavaVersion, JavaVersion()) == 0 &&
           isUnboundedVersion(policy.maxJavaVersion);
}

std::vector<JreCandidate> searchRegistry(const JvmSelectionPolicy& policy, bool otherArchitecture) {
    std::vector<JreCandidate> list;
    REGSAM access = runtimeRegistryAccess(otherArchitecture);
    for (const RegistryFamily& family : kRegistryFamilies) {
        bool favored = false;
        if (policyAdmits(policy, family.kind, family.vendor, favored))
            searchFamily(policy, family, access, favored, list);
        else
            reportLine("registry key HKLM\\%s: not searched (JVM Source, VM Provider)", family.key);
    }
    if (policy.modernRuntimes) searchModernRuntimes(policy, otherArchitecture, list);
    return list;
}

void rankCandidates(const JvmSelectionPolicy& policy, std::vector<JreCandidate>& list) {
    // A stable insertion sort: alike candidates keep their registry order, and the few entries of
    // a registry need none of the library sort's buffered merging.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && ranksBefore(policy, list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

bool chooseCandidate(const JvmSelectionPolicy& policy, std::vector<JreCandidate>& list, JreCandidate& chosen) {
    if (list.empty()) return false;
    rankCandidates(policy, list);
    chosen = preferredCandidate(policy, list);
    return true;
}

bool resolveRuntime(const RuntimeSearch& search, const RuntimeResolutionSteps& steps, RuntimeChoice& choice) {
    choice = RuntimeChoice();
    if (search.jrePath.empty()) reportLine("saved folder (JRE Path): none");
    if (!search.jrePath.empty() && takeFolder(search, withTrailingBackslash(search.jrePath), choice, "saved folder"))
        return true;

    std::string home;
    bool hasPrivate = steps.findPrivateRuntime(search.launcherFolder, home);
    if (!hasPrivate)
        reportLine("private runtime: none (no bin\\java.dll in %s or its jre\\)", search.launcherFolder.c_str());
    if (hasPrivate && takeFolder(search, home, choice, "private runtime")) return true;

    if (chooseFromRegistry(search.policy, false, choice)) {
        if (!choice.jvmLibraryPath.empty()) return true;
    } else if (!search.pairProduct.empty() && chooseFromRegistry(search.policy, true, choice)) {
        // Only the other architecture's view has it: this process cannot host it, the paired program can.
        choice.runPairProduct = true;
        if (!choice.jvmLibraryPath.empty()) return true;
    }

    std::string folder, library;
    if (!steps.askUser(search, folder, library)) return false;
    choice.jvmLibraryPath = library;
    choice.runPairProduct = checkPairArchitecture(search.pairProduct, library);
    choice.pickedFolder = folder;
    return true;
}

bool chosenRuntimeVersion(const RuntimeChoice& choice, JavaVersion& version) {
    // C:\jre\bin\client\jvm.dll -> C:\jre\ (a JDK 8's jre\ folder has none: its key names it).
    ReleaseInfo release = readReleaseFile(folderOf(stripPathComponents(choice.jvmLibraryPath, 2)));
    version = release.versioned ? release.version : choice.selectedJavaVersion;
    return release.versioned || choice.selectedJavaVersion != JavaVersion();
}
