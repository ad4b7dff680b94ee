#include "runtime/modern_runtimes.h"

#include <windows.h>

#include <cstring>
#include <memory>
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

// String values that name a runtime's home.
const char* const kHomeValues[] = {"JavaHome", "Path", "InstallationPath"};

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
    std::vector<std::string> seen;  // folders already looked at
};

// The full path of an absolute folder, ending in a backslash; empty for a relative one or when none
// can be formed.
std::string normalisedFolder(const std::string& folder) {
    if (!isFullPath(folder)) return std::string();
    WideText wide = widenText(folder);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::unique_ptr<wchar_t[]> full(new wchar_t[size > 0 ? size : 1]);
    DWORD length = size > 0 ? GetFullPathNameW(wide.c_str(), size, full.get(), nullptr) : 0;
    std::string narrow;
    if (length == 0 || length >= size || !narrowExactly(full.get(), length, narrow)) return std::string();
    return withTrailingBackslash(narrow);
}

bool sameFolder(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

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

std::string sourceOf(const ModernSearch& search, const Origin& origin, const char* value) {
    if (origin.hive) return registrySource(origin.hive, origin.key, value, search.otherArchitecture);
    return origin.variable;
}

// A folder a source names becomes a candidate when it passes the bounds and the policy and holds a
// JVM library of the wanted type; the same folder is looked at once. The cheap tests come first.
void offer(ModernSearch& search, const std::string& folder, const Origin& origin, const char* value = nullptr) {
    std::string home = normalisedFolder(unquoted(folder));
    JreCandidate candidate;
    auto refuse = [&](const std::string& at, const std::string& library, const char* why) {
        reportLazily([&] { return candidateLine("refused", sourceOf(search, origin, value), at, candidate, library, nullptr, why); });
    };
    if (home.empty()) {
        candidate.versioned = false;
        refuse(folder, "", "not a full path");
        return;
    }
    for (const std::string& seen : search.seen)
        if (sameFolder(seen, home)) return;
    search.seen.push_back(std::string(home));

    const JvmSelectionPolicy& policy = search.policy;
    ReleaseInfo release = readReleaseFile(home);
    candidate.versioned = release.versioned || origin.keyVersioned;
    candidate.version = release.versioned ? release.version : origin.keyVersion;
    if (candidate.versioned ? !admitsVersion(policy, candidate.version) : !admitsUnknownVersion(policy)) {
        refuse(home, "", candidate.versioned ? "its version is outside the bounds"
                                             : "no version, and Minimum Version or Maximum Version is given");
        return;
    }
    bool openJ9 = release.openJ9 || namesOpenJ9(home) || namesOpenJ9(origin.key);
    if (!admitted(policy, home, openJ9 ? RuntimeVendor::Ibm : RuntimeVendor::JavaSoft, candidate.favored)) {
        refuse(home, "", "JVM Source or VM Provider does not admit it");
        return;
    }

    // A JDK 9 or later holds its VMs in its own bin folder, an older JDK in its "jre\" folder.
    candidate.home = home;
    std::string library = locateJvmLibrary(home, policy.jvmType, &candidate.serverVm);
    if (library.empty() && entryExists(home + "jre")) {
        candidate.home = home + "jre\\";
        library = locateJvmLibrary(candidate.home, policy.jvmType, &candidate.serverVm);
    }
    if (library.empty()) {
        refuse(home, "", "no JVM library for the JVM Type");
        return;
    }
    if (origin.testMachine && isForeignJvmLibrary(library) != search.otherArchitecture) {
        refuse(candidate.home, library, "looked for in the other architecture's search");
        return;
    }
    for (const JreCandidate& found : search.list)
        if (sameFolder(found.home, candidate.home)) return;
    reportLazily([&] {
        return candidateLine(candidate.favored ? "offered, favoured" : "offered", sourceOf(search, origin, value),
                             candidate.home, candidate, library, nullptr);
    });
    search.list.push_back(candidate);
}

void walkKey(ModernSearch& search, HKEY parent, const char* name, REGSAM access, const Origin& origin, int depth) {
    UniqueKey key;
    if (RegOpenKeyExA(parent, name, 0, access, key.put()) != ERROR_SUCCESS) return;
    // Most keys on the way down hold only subkeys, the last one only values.
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    for (const char* value : kHomeValues) {
        std::string folder;
        if (values && readRegistryText(key.get(), value, true, folder)) offer(search, folder, origin, value);
    }
    if (depth == kMaxDepth) return;
    for (DWORD index = 0; index < subkeys; ++index) {
        char child[256];  // the longest key name and its NUL
        DWORD length = sizeof child;
        if (RegEnumKeyExA(key.get(), index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Origin below = origin;
        below.key = origin.key + "\\" + child;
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
        std::string entry = end ? std::string(p, end) : std::string(p);
        p = end ? end + 1 : p + std::strlen(p);
        std::string bin = normalisedFolder(unquoted(entry));
        std::string home = folderOf(bin.substr(0, bin.empty() ? 0 : bin.size() - 1));  // before the last backslash
        if (home.empty() || lstrcmpiA(bin.c_str() + home.size(), "bin\\") != 0) continue;
        if (entryExists(bin + "java.exe")) offer(search, home, origin);
    }
}

}  // namespace

void searchModernRuntimes(const JvmSelectionPolicy& policy, bool otherArchitecture, std::vector<JreCandidate>& list) {
    ModernSearch search{policy, otherArchitecture, list, {}};
    REGSAM access = runtimeRegistryAccess(otherArchitecture);
    for (const Hive& hive : kHives) {
        for (const char* root : kModernRoots) {
            Origin origin;
            origin.hive = hive.key;
            origin.key = root;
            origin.testMachine = hive.sharedByViews;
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
