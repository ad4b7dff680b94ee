#include "runtime/modern_runtimes.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "app/util/environment.h"
#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "messages/diagnostic_report.h"
#include "runtime/candidate_report.h"
#include "runtime/jvm_library.h"
#include "runtime/registry_view.h"
#include "runtime/release_file.h"

namespace {

// The keys today's installers register their runtimes under, a line per root. Layouts differ by
// vendor and release, so each root is walked rather than read in one vendor's shape.
const char* const kModernRoots[] = {
    "SOFTWARE\\JavaSoft\\JDK",  // Oracle, Red Hat, Corretto 9 and later: <version>, JavaHome
    "SOFTWARE\\JavaSoft\\JRE",
    "SOFTWARE\\Eclipse Adoptium",  // <JDK|JRE>\<version>\<hotspot|openj9>\MSI, Path
    "SOFTWARE\\Eclipse Foundation",
    "SOFTWARE\\AdoptOpenJDK",
    "SOFTWARE\\Microsoft\\JDK",  // <version>\hotspot\MSI, Path
    "SOFTWARE\\Azul Systems",    // Zulu\zulu-<n>, InstallationPath
    "SOFTWARE\\BellSoft",
    "SOFTWARE\\Amazon Corretto",
    "SOFTWARE\\Semeru",
    "SOFTWARE\\IBM\\Semeru",
    "SOFTWARE\\SapMachine",
    "SOFTWARE\\GraalVM",
};

// Machine-wide installs first, then per-user ones. The per-user keys are one for both views, so
// the runtimes found there are told apart by their library's machine.
struct Hive {
    HKEY key;
    bool sharedByViews;
};
const Hive kHives[] = {{HKEY_LOCAL_MACHINE, false}, {HKEY_CURRENT_USER, true}};

// String values that name a runtime's home, in the order they are offered.
const wchar_t* const kHomeValues[] = {L"JavaHome", L"Path", L"InstallationPath"};
const size_t kHomeValueCount = sizeof kHomeValues / sizeof *kHomeValues;

// Deep enough for <kind>\<version>\<vm>\MSI below a root; a loop of linked keys ends here too.
const int kMaxDepth = 5;

// What a source tells about a folder before the folder is looked at.
struct Origin {
    HKEY hive = nullptr;  // null for the environment
    const char* variable = nullptr;  // the environment variable that named it
    std::string key;  // the registry key that named it; empty for the environment
    JavaVersion keyVersion;  // of the nearest key name that reads as a version
    bool keyVersioned = false;
    bool testMachine = false;  // the source has no views: the library's machine decides
};

struct ModernSearch {
    const JvmSelectionPolicy& policy;
    bool otherArchitecture;
    std::vector<JreCandidate>& list;
    // Each folder is looked up once, however many sources name it.
    PathSet seen;   // folders already looked at
    PathSet homes;  // of the candidates in list
    unsigned keysLeft = 0;  // that the walk of the current root may still read
};

// The full path of an absolute folder, ending in a backslash; empty for a relative one or when none
// can be formed.
std::string normalisedFolder(const std::string& folder) {
    if (!isFullPath(folder)) return std::string();
    WideText full;
    std::string narrow;
    if (!fullPathOf(widenText(folder), full) || !narrowExactly(full, narrow)) return std::string();
    return withTrailingBackslash(narrow);
}

bool namesOpenJ9(const std::string& text) {
    return containsAnyCase(text.c_str(), "openj9") || containsAnyCase(text.c_str(), "semeru");
}

// Whether the policy takes the runtime, and favours it; the home is probed for javac.exe only when
// the kind makes a difference.
bool admitted(const JvmSelectionPolicy& policy, const std::string& home, RuntimeVendor vendor, bool& favored) {
    bool jdkFavored = false;
    bool jreFavored = false;
    bool jdk = policyAdmits(policy, RuntimeKind::Jdk, vendor, jdkFavored);
    bool jre = policyAdmits(policy, RuntimeKind::Jre, vendor, jreFavored);
    if (jdk != jre || jdkFavored != jreFavored) {
        bool isJdk = entryExists(home + "bin\\javac.exe");
        favored = isJdk ? jdkFavored : jreFavored;
        return isJdk ? jdk : jre;
    }
    favored = jdkFavored;
    return jdk;
}

std::string sourceOf(const ModernSearch& search, const Origin& origin, const wchar_t* value) {
    if (origin.hive) return registrySource(origin.hive, origin.key.c_str(), "", value, search.otherArchitecture);
    return origin.variable;
}

// A folder a source names becomes a candidate when it passes the bounds and the policy and holds a
// JVM library of the wanted type (library); the same folder is looked at once. The cheap tests
// come first. candidate.home is what a refusal names.
Refusal considerFolder(ModernSearch& search, const std::string& folder, const Origin& origin,
                       JreCandidate& candidate, std::string& library) {
    std::string home = normalisedFolder(unquoted(folder));
    candidate.home = home.empty() ? folder : home;
    candidate.versioned = false;  // until a release file or the key tells
    if (home.empty()) return Refusal::RelativeHome;
    if (!search.seen.insert(home)) return Refusal::AlreadyFound;

    const JvmSelectionPolicy& policy = search.policy;
    ReleaseInfo release = readReleaseFile(home);
    if (release.homeMissing) return Refusal::NoHome;
    candidate.versioned = release.versioned || origin.keyVersioned;
    candidate.version = release.versioned ? release.version : origin.keyVersion;
    if (candidate.versioned ? !admitsVersion(policy, candidate.version) : !admitsUnknownVersion(policy))
        return Refusal::OutsideVersionBounds;
    bool openJ9 = release.openJ9 || namesOpenJ9(home) || namesOpenJ9(origin.key);
    if (!admitted(policy, home, openJ9 ? RuntimeVendor::Ibm : RuntimeVendor::JavaSoft, candidate.favored))
        return Refusal::NotWanted;

    // A JDK 9 or later holds its VMs in its own bin folder, an older JDK in its "jre\" folder.
    library = locateJvmLibrary(home, policy.jvmType, &candidate.serverVm, !release.present);
    if (library.empty() && entryExists(home + "jre")) {
        candidate.home = home + "jre\\";
        library = locateJvmLibrary(candidate.home, policy.jvmType, &candidate.serverVm, !release.present);
    }
    if (library.empty()) return Refusal::NoJvmLibrary;
    if (origin.testMachine && isForeignJvmLibrary(library) != search.otherArchitecture)
        return Refusal::OtherArchitecture;
    if (!search.homes.insert(candidate.home)) return Refusal::AlreadyFound;
    return Refusal::None;
}

// Every folder a source names passes here; value names the registry value that named it.
void offer(ModernSearch& search, const std::string& folder, const Origin& origin, const wchar_t* value = nullptr) {
    JreCandidate candidate;
    std::string library;
    Refusal refusal = considerFolder(search, folder, origin, candidate, library);
    if (refusal == Refusal::AlreadyFound) return;
    // A refusal names the library only when it is the other architecture's.
    if (refusal != Refusal::None && refusal != Refusal::OtherArchitecture) library.clear();
    if (reportEnabled())
        reportCandidate(sourceOf(search, origin, value).c_str(), candidate.home, candidate, library, nullptr,
                        refusalReason(refusal, candidate, search.policy).c_str());
    if (refusal == Refusal::None) search.list.push_back(std::move(candidate));
}

// Lists the values of key that are home values into homes (in the order of kHomeValues); false
// when the listing breaks off, a value too long for it or the key changing meanwhile.
bool listHomeValues(HKEY key, DWORD values, std::string (&homes)[kHomeValueCount]) {
    for (DWORD index = 0; index < values; ++index) {
        wchar_t name[32];  // longer names are none of ours
        DWORD nameLength = sizeof name / sizeof *name;
        wchar_t data[MAX_PATH + 1];
        DWORD type = 0;
        DWORD size = sizeof data;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS)
            return false;
        for (size_t i = 0; i < kHomeValueCount; ++i)
            if (lstrcmpiW(name, kHomeValues[i]) == 0)
                registryValueText(type, data, size, true, homes[i]);
    }
    return true;
}

// The home values of key, in the order of kHomeValues (empty where missing). A key with fewer
// values than there are names is listed, a call a value; any other is asked for each name.
void readHomeValues(HKEY key, DWORD values, std::string (&homes)[kHomeValueCount]) {
    if (values < kHomeValueCount && listHomeValues(key, values, homes)) return;
    for (size_t i = 0; i < kHomeValueCount; ++i) {
        homes[i].clear();
        readRegistryText(key, kHomeValues[i], true, homes[i]);
    }
}

void walkKey(ModernSearch& search, HKEY parent, const char* name, REGSAM access, const Origin& origin, int depth) {
    if (search.keysLeft == 0) return;
    --search.keysLeft;
    UniqueKey key;
    if (RegOpenKeyExA(parent, name, 0, access, key.put()) != ERROR_SUCCESS) return;
    // Most keys on the way down hold only subkeys, the last one only values.
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    if (values) {
        std::string homes[kHomeValueCount];
        readHomeValues(key.get(), values, homes);
        for (size_t i = 0; i < kHomeValueCount; ++i)
            if (!homes[i].empty()) offer(search, homes[i], origin, kHomeValues[i]);
    }
    if (depth == kMaxDepth) return;
    for (DWORD index = 0; index < subkeys && search.keysLeft; ++index) {
        char child[256];  // the longest key name and its NUL
        DWORD length = sizeof child;
        if (RegEnumKeyExA(key.get(), index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Origin below = origin;
        below.key += '\\';
        below.key += child;
        JavaVersion version;
        if (parseJavaVersion(child, 0, version)) {
            below.keyVersion = version;
            below.keyVersioned = true;
        }
        walkKey(search, key.get(), child, access, below, depth + 1);
    }
}

// The home of each java.exe on the Path, <home>\bin\java.exe, in Path order. Only folders named
// "bin" are probed: a java.exe elsewhere is a wrapper, and the system folders stay untouched.
void searchPath(ModernSearch& search, const Origin& origin) {
    std::string path;
    if (!readEnvironmentVariable("Path", path)) return;
    for (const char* p = path.c_str(); *p;) {
        const char* end = findCharacter(p, ';');
        if (!end) end = p + std::strlen(p);
        std::string bin = normalisedFolder(unquoted(std::string(p, end)));
        p = *end ? end + 1 : end;
        std::string home = folderOf(bin.substr(0, bin.empty() ? 0 : bin.size() - 1));  // before the last backslash
        if (home.empty() || lstrcmpiA(bin.c_str() + home.size(), "bin\\") != 0) continue;
        if (entryExists(bin + "java.exe")) offer(search, home, origin);
    }
}

}  // namespace

void searchModernRuntimes(const JvmSelectionPolicy& policy, bool otherArchitecture, std::vector<JreCandidate>& list) {
    ModernSearch search{policy, otherArchitecture, list, {}, {}, 0};
    for (const JreCandidate& found : list) search.homes.insert(found.home);
    REGSAM access = runtimeRegistryAccess(otherArchitecture);
    for (const Hive& hive : kHives) {
        for (const char* root : kModernRoots) {
            Origin origin;
            origin.hive = hive.key;
            origin.key = root;
            origin.testMachine = hive.sharedByViews;
            search.keysLeft = kMaxKeysPerRoot;
            walkKey(search, hive.key, root, access, origin, 0);
        }
    }
    Origin environment;
    environment.testMachine = true;
    environment.variable = "JAVA_HOME";
    std::string javaHome;
    if (readEnvironmentVariable("JAVA_HOME", javaHome)) offer(search, javaHome, environment);
    environment.variable = "Path";
    searchPath(search, environment);
}
