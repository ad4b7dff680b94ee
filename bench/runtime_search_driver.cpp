// Times the registry search of the runtime resolution in this Wine prefix: with none, with n and with
// 10n runtimes registered the way today's installers register them. Beside it, the floor: a plain
// loop of the Windows calls the search's rules take for the same registry and homes (each key opened,
// counted, listed and closed; each home's release file read, its JVM library looked up in the
// library order, and a per-user one's PE header read) with nothing else, and one wineserver round
// trip (SetEvent), the unit most of those calls cost under Wine.
//
//   runtime_search_driver.exe WORK_FOLDER RUNS [N]   (N: 20 when not given)
//
// WORK_FOLDER (a DOS path ending in a backslash, on C: like real installs) receives the runtime
// homes. The folders and the registry keys written are removed again at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "driver_timing.h"
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"

namespace {

// Trees that clearRegistry deletes below SOFTWARE. Each key of kInstalls must lie under one of
// them, or it would outlive the run and count in the next empty measurement. Microsoft is narrowed
// to its JDK key, so the rest of that branch stays.
const char* const kVendorKeys[] = {"JavaSoft", "Eclipse Adoptium", "Microsoft\\JDK", "Azul Systems"};

struct Install {
    HKEY hive;
    const char* keyPattern;  // %d: the feature version
    const char* value;
};

// Five layouts; the runtimes take them by turns, each with a feature version of its own.
const Install kInstalls[] = {
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\JDK\\%d.0.2", "JavaHome"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Eclipse Adoptium\\JDK\\%d.0.14.7\\hotspot\\MSI", "Path"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\JDK\\%d.0.6.7\\hotspot\\MSI", "Path"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Azul Systems\\Zulu\\zulu-%d", "InstallationPath"},
    {HKEY_CURRENT_USER, "SOFTWARE\\Eclipse Adoptium\\JRE\\%d.0.14.7\\hotspot\\MSI", "Path"},
};
const int kFirstFeature = 11;
const int kLayouts = sizeof kInstalls / sizeof kInstalls[0];

bool writeFile(const std::string& path, const std::string& text) {
    UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as a failure too.
    return file && WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr) &&
           written == text.size();
}

const char* const kHomeFiles[] = {"bin\\server\\jvm.dll", "bin\\javac.exe", "release"};
// Deepest first, because RemoveDirectoryA takes only empty folders; the empty string is the home
// itself.
const char* const kHomeFolders[] = {"bin\\server", "bin", ""};

// home\bin\server\jvm.dll, bin\javac.exe and a release file.
bool makeHome(const std::string& home, int feature) {
    // Parents first, since CreateDirectoryA makes only the last part of a path. Its result is
    // ignored: a folder left from before will do, and a real failure shows when writeFile cannot
    // create a file there.
    for (const char* folder : {"", "bin", "bin\\server"}) CreateDirectoryA((home + folder).c_str(), nullptr);
    char release[64];
    wsprintfA(release, "JAVA_VERSION=\"%d.0.3\"\n", feature);
    return writeFile(home + "bin\\server\\jvm.dll", "jvm") && writeFile(home + "bin\\javac.exe", "javac") &&
           writeFile(home + "release", release);
}

// Deletes whole vendor trees in the 32-bit view, so runtimes that something else registered there
// go too. Results are ignored, as a missing tree needs no deleting.
void clearRegistry() {
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        UniqueKey software;
        if (RegOpenKeyExA(hive, "SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, software.put()) != ERROR_SUCCESS)
            continue;
        for (const char* vendor : kVendorKeys) RegDeleteTreeA(software.get(), vendor);
    }
}

void removeHomes(const std::string& work, int count) {
    for (int i = 0; i < count; ++i) {
        char folder[32];
        wsprintfA(folder, "rt%03d\\", i);
        for (const char* file : kHomeFiles) DeleteFileA((work + folder + file).c_str());
        for (const char* sub : kHomeFolders) RemoveDirectoryA((work + folder + sub).c_str());
    }
    RemoveDirectoryA(work.c_str());
}

// Registers count runtimes (after clearing the registry); false when one could not be made.
bool registerRuntimes(const std::string& work, int count) {
    clearRegistry();
    CreateDirectoryA(work.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const Install& install = kInstalls[i % kLayouts];
        int feature = kFirstFeature + i / kLayouts;
        char key[200];
        wsprintfA(key, install.keyPattern, feature);
        char folder[32];
        wsprintfA(folder, "rt%03d\\", i);
        std::string home = work + folder;
        if (!makeHome(home, feature)) return false;
        UniqueKey handle;
        if (RegCreateKeyExA(install.hive, key, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, handle.put(),
                            nullptr) != ERROR_SUCCESS)
            return false;
        RegSetValueExA(handle.get(), install.value, 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       DWORD(home.size() + 1));
    }
    return true;
}

// The floor's walk: the roots the registered runtimes are under, in both hives. The search also
// tries the other roots of its table, which are empty here: the per-runtime figures, taken over the
// empty registry, leave those out of both.
const wchar_t* const kFloorRoots[] = {L"SOFTWARE\\JavaSoft\\JDK", L"SOFTWARE\\Eclipse Adoptium",
                                      L"SOFTWARE\\Microsoft\\JDK", L"SOFTWARE\\Azul Systems"};

void readFile(const std::wstring& path, DWORD size) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    char data[4096];
    DWORD read = 0;
    if (file) ReadFile(file.get(), data, size, &read, nullptr);
}

// What the rules ask of a home: its release file, the JVM library (a client VM first, then the
// server VM) and, for a per-user key, the library's machine.
size_t floorHome(const wchar_t* home, bool perUser) {
    std::wstring folder = home;
    readFile(folder + L"release", 4096);
    if (GetFileAttributesW((folder + L"bin\\client\\jvm.dll").c_str()) != INVALID_FILE_ATTRIBUTES) return 1;
    if (GetFileAttributesW((folder + L"bin\\server\\jvm.dll").c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
    if (perUser) readFile(folder + L"bin\\server\\jvm.dll", 512);
    return 1;
}

size_t floorWalk(HKEY parent, const wchar_t* name, bool perUser, int depth) {
    UniqueKey key;
    if (RegOpenKeyExW(parent, name, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return 0;
    DWORD subkeys = 0, values = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    size_t found = 0;
    for (DWORD index = 0; index < values; ++index) {
        wchar_t value[32], data[MAX_PATH + 1];
        DWORD valueLength = 32, type = 0, size = sizeof data - sizeof(wchar_t);
        if (RegEnumValueW(key.get(), index, value, &valueLength, nullptr, &type, reinterpret_cast<BYTE*>(data),
                          &size) != ERROR_SUCCESS)
            break;
        data[size / sizeof(wchar_t)] = 0;
        if (type == REG_SZ) found += floorHome(data, perUser);
    }
    for (DWORD index = 0; index < subkeys && depth < 5; ++index) {
        wchar_t child[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key.get(), index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        found += floorWalk(key.get(), child, perUser, depth + 1);
    }
    return found;
}

// Microseconds of one search; found is the number of candidates.
double timeSearch(bool modern, size_t& found) {
    JvmSelectionPolicy policy = parseSelectionPolicy(SelectionPolicyTexts());
    policy.modernRuntimes = modern;
    return 1000 * timeMs([&] { found = searchRegistry(policy, false).size(); });
}

// Microseconds of one run of the floor; found is the number of homes that hold a JVM library.
double timeFloor(size_t& found) {
    return 1000 * timeMs([&] {
        found = 0;
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            for (const wchar_t* root : kFloorRoots) found += floorWalk(hive, root, hive == HKEY_CURRENT_USER, 0);
    });
}

// One wineserver round trip, in microseconds (the median of a thousand).
double roundTrip() {
    UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i) times.push_back(1000 * timeMs([&] { SetEvent(event.get()); }));
    return median(times);
}

void line(const char* what, const Timing& timing, size_t found) {
    std::printf("%-34s median %9.1f us  min %9.1f us  (%u candidates)\n", what, timing.median, timing.minimum,
                unsigned(found));
}

// The search and the floor at one registry state.
struct State {
    Timing search;
    Timing floor;
};

// Search and floor take turns, so that both meet the machine in the same moods.
State timeState(const char* what, int runs) {
    size_t found = 0, floorFound = 0;
    std::vector<double> search, floor;
    for (int i = 0; i < runs; ++i) {
        search.push_back(timeSearch(true, found));
        floor.push_back(timeFloor(floorFound));
    }
    State state{summary(search), summary(floor)};
    line(what, state.search, found);
    line("  the floor, the same calls alone:", state.floor, floorFound);
    return state;
}

// Milliseconds per registered runtime between two states.
double perRuntime(double from, double to, int runtimes) { return (to - from) / runtimes / 1000; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: runtime_search_driver WORK_FOLDER RUNS [N]\n");
        return 2;
    }
    std::string work = argv[1];
    int runs = std::max(1, std::atoi(argv[2]));
    int n = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    SetEnvironmentVariableA("JAVA_HOME", nullptr);

    clearRegistry();
    size_t found = 0;
    std::vector<double> legacy;
    for (int i = 0; i < runs; ++i) legacy.push_back(timeSearch(false, found));
    line("empty registry, Modern Runtimes=No:", summary(legacy), found);
    State empty = timeState("empty registry:", runs);
    State few = {}, many = {};
    char what[64];
    bool registered = registerRuntimes(work, n);
    if (registered) {
        wsprintfA(what, "%d registered runtimes:", n);
        few = timeState(what, runs);
    }
    registered = registered && registerRuntimes(work, 10 * n);
    if (registered) {
        wsprintfA(what, "%d registered runtimes:", 10 * n);
        many = timeState(what, runs);
    }
    clearRegistry();
    removeHomes(work, 10 * n);
    if (!registered) {
        std::fprintf(stderr, "could not register the runtimes\n");
        return 1;
    }
    double searchFew = perRuntime(empty.search.median, few.search.median, n);
    double searchMany = perRuntime(empty.search.median, many.search.median, 10 * n);
    std::printf("per registered runtime: n %.3f ms, 10n %.3f ms, from n to 10n %.3f ms (medians; minimums %.3f, "
                "%.3f, %.3f)\n",
                searchFew, searchMany, perRuntime(few.search.median, many.search.median, 9 * n),
                perRuntime(empty.search.minimum, few.search.minimum, n),
                perRuntime(empty.search.minimum, many.search.minimum, 10 * n),
                perRuntime(few.search.minimum, many.search.minimum, 9 * n));
    double floorFew = perRuntime(empty.floor.median, few.floor.median, n);
    double floorMany = perRuntime(empty.floor.median, many.floor.median, 10 * n);
    std::printf("the floor per registered runtime: n %.3f ms, 10n %.3f ms (medians); search / floor: n %.2f, "
                "10n %.2f\n",
                floorFew, floorMany, searchFew / floorFew, searchMany / floorMany);
    std::printf("ratio 10n/n: median %.2f, min %.2f\n", many.search.median / few.search.median,
                many.search.minimum / few.search.minimum);
    std::printf("one wineserver round trip (SetEvent): %.1f us\n", roundTrip());
    return 0;
}
