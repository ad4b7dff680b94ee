#include "runtime/runtime_resolution.h"

#include <windows.h>

#include <algorithm>

#include "app/launcher.h"
#include "app/owned_resource.h"
#include "runtime/jvm_library.h"
#include "runtime/pair_launcher.h"
#include "ui/jre_not_found_dialog.h"

namespace {

const RegistryFamily kRegistryFamilies[] = {
    {"Software\\JavaSoft\\Java Development Kit\\", RuntimeKind::Jdk, RuntimeVendor::JavaSoft},
    {"Software\\JavaSoft\\Java Runtime Environment\\", RuntimeKind::Jre, RuntimeVendor::JavaSoft},
    {"Software\\JRockit\\Java Runtime Environment\\", RuntimeKind::Jre, RuntimeVendor::JRockit},
    {"Software\\JRockit\\Java Development Kit\\", RuntimeKind::Jdk, RuntimeVendor::JRockit},
    {"Software\\IBM\\Java2 Runtime Environment\\", RuntimeKind::Jre, RuntimeVendor::Ibm},
};

bool kindWanted(const Launcher& launcher, const RegistryFamily& family) {
    return family.kind == RuntimeKind::Jdk ? launcher.jdkWanted : launcher.jreWanted;
}

void vendorFlags(const Launcher& launcher, RuntimeVendor vendor, bool& allowed, bool& favored) {
    switch (vendor) {
    case RuntimeVendor::JavaSoft:
        allowed = launcher.javaSoftAllowed;
        favored = launcher.javaSoftFavored;
        break;
    case RuntimeVendor::JRockit:
        allowed = launcher.jrockitAllowed;
        favored = launcher.jrockitFavored;
        break;
    case RuntimeVendor::Ibm:
        allowed = launcher.ibmAllowed;
        favored = launcher.ibmFavored;
        break;
    }
}

// An unbounded maximum (none given, or "any") admits every version from the minimum on.
bool admitsVersion(const Launcher& launcher, const JavaVersion& version) {
    if (isUnboundedVersion(launcher.maxJavaVersion))
        return compareJavaVersions(version, launcher.minJavaVersion) >= 0;
    return isWithinBounds(version, launcher.minJavaVersion, launcher.maxJavaVersion);
}

// The "JavaHome" value of the runtime's subkey as text; false when missing or empty.
bool readJavaHome(const std::string& path, REGSAM access, std::string& home) {
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), "JavaHome", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return false;
    std::string data(size, '\0');
    if (RegQueryValueExA(key.get(), "JavaHome", nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size) !=
        ERROR_SUCCESS)
        return false;
    home.assign(data.c_str());  // up to the first NUL
    return true;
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
        if (locateJvmLibrary(candidate.home, type, &candidate.serverVm).empty()) continue;
        candidate.favored = favored;
        list.push_back(candidate);
    }
}

bool ranksBefore(const Launcher& launcher, const JreCandidate& a, const JreCandidate& b) {
    if (launcher.favorMode && a.favored != b.favored) return a.favored;
    if (launcher.jvmType == JvmType::FavorServer && a.serverVm != b.serverVm) return a.serverVm;
    return compareJavaVersions(a.version, b.version) > 0;
}

// Steps 3 and 4: the registry in one view; false when it offers no candidate.
bool chooseFromRegistry(Launcher& launcher, RegistryView view, std::string& library) {
    std::vector<JreCandidate> list = searchRegistry(launcher, view);
    JreCandidate chosen;
    if (!chooseCandidate(launcher, list, chosen)) return false;
    launcher.selectedJavaVersion = chosen.version;
    library = locateJvmLibrary(chosen.home, launcher.jvmType);
    return true;
}

}  // namespace

std::vector<JreCandidate> searchRegistry(const Launcher& launcher, RegistryView view) {
    std::vector<JreCandidate> list;
    REGSAM access = 0;
    if (!registryViewAccess(launcher, view, access)) return list;
    for (const RegistryFamily& family : kRegistryFamilies) {
        bool allowed = false;
        bool vendorFavored = false;
        vendorFlags(launcher, family.vendor, allowed, vendorFavored);
        bool wanted = kindWanted(launcher, family);
        if (!(launcher.favorMode || wanted) || !(allowed || vendorFavored)) continue;
        searchFamily(launcher, family, access, wanted && vendorFavored, list);
    }
    return list;
}

void rankCandidates(const Launcher& launcher, std::vector<JreCandidate>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [&launcher](const JreCandidate& a, const JreCandidate& b) { return ranksBefore(launcher, a, b); });
}

bool chooseCandidate(const Launcher& launcher, std::vector<JreCandidate>& list, JreCandidate& chosen) {
    if (list.empty()) return false;
    rankCandidates(launcher, list);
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
        if (!launcher.jvmLibraryPath.empty()) {
            checkPairArchitecture(launcher);
            return true;
        }
    }

    std::string home;
    if (steps.findPrivateRuntime(home)) {
        launcher.jvmLibraryPath = locateJvmLibrary(home, launcher.jvmType);
        if (!launcher.jvmLibraryPath.empty()) {
            checkPairArchitecture(launcher);
            return true;
        }
    }

    std::string library;
    if (chooseFromRegistry(launcher, RegistryView::Own, library)) {
        launcher.jvmLibraryPath = library;
        if (!library.empty()) return true;
    } else if (chooseFromRegistry(launcher, RegistryView::Other, library)) {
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
