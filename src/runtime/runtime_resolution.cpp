/*
 * Picks the JVM library to run, trying the configured path, a runtime shipped beside the program,
 * the registry and finally the user; the first source that yields a library ends the search. The
 * registry step gathers runtimes that pass the vendor policy and the version bounds, ranks them,
 * and takes a preferred version or else the top one. Results go into the launcher: the library
 * path, the version of a registry choice, and runPairProduct when the companion must host the
 * runtime.
 */
#include "runtime/runtime_resolution.h"

#include <windows.h>

#include <utility>

#include "app/launcher.h"
#include "app/owned_resource.h"
#include "runtime/jvm_library.h"
#include "runtime/modern_runtimes.h"
#include "runtime/pair_launcher.h"
#include "runtime/registry_view.h"
#include "ui/jre_not_found_dialog.h"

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

// The "JavaHome" value of the runtime's subkey as text; false when missing or empty.
bool readJavaHome(const std::string& path, REGSAM access, std::string& home) {
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) return false;
    return readRegistryText(key.get(), "JavaHome", false, home);
}

void searchFamily(const Launcher& launcher, const RegistryFamily& family, REGSAM access, bool favored,
                  std::vector<JreCandidate>& list) {
    UniqueKey familyKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, family.key, 0, access, familyKey.put()) != ERROR_SUCCESS) return;
    // A client VM is looked for first in a separate JRE, which then ranks as a client runtime.
    JvmType type = launcher.jvmType;
    if (family.vendor == RuntimeVendor::JavaSoft && family.kind == RuntimeKind::Jre && type == JvmType::FavorServer)
        type = JvmType::Default;

    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH];
        DWORD nameLength = MAX_PATH;
        if (RegEnumKeyExA(familyKey.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        JreCandidate candidate;
        parseJavaVersion(name, 0, candidate.version);
        if (!admitsVersion(launcher, candidate.version)) continue;
        std::string home;
        if (!readJavaHome(std::string(family.key) + name, access, home)) continue;
        candidate.home = withTrailingBackslash(home);
        if (family.kind == RuntimeKind::Jdk) candidate.home += "jre\\";
        std::string library = locateJvmLibrary(candidate.home, type, &candidate.serverVm);
        // A JDK 9 or later has no "jre\" folder: its own bin folder holds the VMs.
        if (library.empty() && family.kind == RuntimeKind::Jdk && launcher.modernRuntimes) {
            candidate.home = withTrailingBackslash(home);
            library = locateJvmLibrary(candidate.home, type, &candidate.serverVm);
        }
        if (library.empty()) continue;
        candidate.favored = favored;
        list.push_back(candidate);
    }
}

bool ranksBefore(const Launcher& launcher, const JreCandidate& a, const JreCandidate& b) {
    // Each test decides only when the two differ, so the version counts last: in favor mode a
    // favored 1.8 goes before an unfavored 17. Alike candidates give false both ways, which the
    // stable sort relies on.
    if (a.versioned != b.versioned) return a.versioned;
    if (launcher.favorMode && a.favored != b.favored) return a.favored;
    if (launcher.jvmType == JvmType::FavorServer && a.serverVm != b.serverVm) return a.serverVm;
    return compareJavaVersions(a.version, b.version) > 0;
}

// Steps 3 and 4: the registry in one view; false when it offers no candidate.
bool chooseFromRegistry(Launcher& launcher, bool otherArchitecture, std::string& library) {
    std::vector<JreCandidate> list = searchRegistry(launcher, otherArchitecture);
    JreCandidate chosen;
    if (!chooseCandidate(launcher, list, chosen)) return false;
    launcher.selectedJavaVersion = chosen.version;
    // Located again with the launcher's own type: under FavorServer, a JavaSoft JRE that was
    // ranked by its client VM yields "bin\server\jvm.dll" here if it has one.
    library = locateJvmLibrary(chosen.home, launcher.jvmType);
    return true;
}

}  // namespace

bool policyAdmits(const Launcher& launcher, RuntimeKind kind, RuntimeVendor vendor, bool& favored) {
    bool allowed = false;
    bool vendorFavored = false;
    switch (vendor) {
    case RuntimeVendor::JavaSoft:
        allowed = launcher.javaSoftAllowed;
        vendorFavored = launcher.javaSoftFavored;
        break;
    case RuntimeVendor::JRockit:
        allowed = launcher.jrockitAllowed;
        vendorFavored = launcher.jrockitFavored;
        break;
    case RuntimeVendor::Ibm:
        allowed = launcher.ibmAllowed;
        vendorFavored = launcher.ibmFavored;
        break;
    }
    bool wanted = kind == RuntimeKind::Jdk ? launcher.jdkWanted : launcher.jreWanted;
    favored = wanted && vendorFavored;
    // Favor mode admits the unwanted kind too, only without the favored mark. With just jreWanted
    // set and a favored vendor, a JDK is admitted unfavored in favor mode and refused otherwise. A
    // favored vendor needs no separate allowed flag.
    return (launcher.favorMode || wanted) && (allowed || vendorFavored);
}

bool admitsVersion(const Launcher& launcher, const JavaVersion& version) {
    if (isUnboundedVersion(launcher.maxJavaVersion))
        return compareJavaVersions(version, launcher.minJavaVersion) >= 0;
    return isWithinBounds(version, launcher.minJavaVersion, launcher.maxJavaVersion);
}

bool admitsUnknownVersion(const Launcher& launcher) {
    // An unknown version might lie outside any configured bound, so it passes only when the
    // minimum is zero and the maximum unbounded.
    return compareJavaVersions(launcher.minJavaVersion, JavaVersion()) == 0 &&
           isUnboundedVersion(launcher.maxJavaVersion);
}

std::vector<JreCandidate> searchRegistry(const Launcher& launcher, bool otherArchitecture) {
    std::vector<JreCandidate> list;
    REGSAM access = runtimeRegistryAccess(otherArchitecture);
    for (const RegistryFamily& family : kRegistryFamilies) {
        bool favored = false;
        if (policyAdmits(launcher, family.kind, family.vendor, favored))
            searchFamily(launcher, family, access, favored, list);
    }
    // Runs after the families because it skips homes already in list.
    if (launcher.modernRuntimes) searchModernRuntimes(launcher, otherArchitecture, list);
    return list;
}

void rankCandidates(const Launcher& launcher, std::vector<JreCandidate>& list) {
    // A stable insertion sort: alike candidates keep their registry order, and the few entries of
    // a registry need none of the library sort's buffered merging.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && ranksBefore(launcher, list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

bool chooseCandidate(const Launcher& launcher, std::vector<JreCandidate>& list, JreCandidate& chosen) {
    if (list.empty()) return false;
    rankCandidates(launcher, list);
    // The order of the entries outweighs the ranking: with 21, 17 and 11 in the list and the
    // entries "11" and "17", the choice is 11. Within one entry the best-ranked match wins;
    // without any match the top candidate is taken.
    for (const std::string& entry : launcher.preferredVersions) {
        JavaVersion pattern;
        parseJavaVersion(entry, 0, pattern);
        for (const JreCandidate& candidate : list) {
            if (matchesVersionPattern(pattern, candidate.version)) {
                chosen = candidate;
                return true;
            }
        }
    }
    chosen = list.front();
    return true;
}

bool resolveRuntimeWith(Launcher& launcher, const RuntimeResolutionSteps& steps) {
    if (!launcher.jrePath.empty()) {
        launcher.jvmLibraryPath = locateJvmLibrary(withTrailingBackslash(launcher.jrePath), launcher.jvmType);
        // A configured folder without a library of the wanted type is no error; the search goes on
        // with the next source.
        if (!launcher.jvmLibraryPath.empty()) {
            checkPairArchitecture(launcher);
            return true;
        }
    }

    std::string home;
    if (steps.findPrivateRuntime(home)) {
        // The private runtime was recognised by java.dll alone, so a library of the wanted type
        // may still be missing.
        launcher.jvmLibraryPath = locateJvmLibrary(home, launcher.jvmType);
        if (!launcher.jvmLibraryPath.empty()) {
            checkPairArchitecture(launcher);
            return true;
        }
    }

    std::string library;
    // No library is tested for its machine here: the view that offers the runtime decides whether
    // the pair is needed.
    if (chooseFromRegistry(launcher, false, library)) {
        launcher.jvmLibraryPath = library;
        if (!library.empty()) return true;
    } else if (!launcher.pairProduct.empty() && chooseFromRegistry(launcher, true, library)) {
        // Only the other architecture's view has it: this process cannot host it, the paired program can.
        launcher.runPairProduct = true;
        launcher.jvmLibraryPath = library;
        if (!library.empty()) return true;
    }

    return steps.askUser(launcher);
}

bool resolveRuntime(Launcher& launcher) {
    return resolveRuntimeWith(launcher, {findPrivateRuntime, chooseRuntimeWithDialog});
}
