// Times the registry search of the runtime resolution in this Wine prefix: with 20 runtimes
// registered the way today's installers register them, and with none.
//
//   runtime_search_driver.exe WORK_FOLDER RUNS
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
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"

namespace {

const char* const kVendorKeys[] = {"JavaSoft", "Eclipse Adoptium", "Microsoft\\JDK", "Azul Systems"};

struct Install {
    HKEY hive;
    const char* keyPattern;  // %d: the feature version
    const char* value;
};

// Five layouts, four feature versions each.
const Install kInstalls[] = {
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\JDK\\%d.0.2", "JavaHome"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Eclipse Adoptium\\JDK\\%d.0.14.7\\hotspot\\MSI", "Path"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\JDK\\%d.0.6.7\\hotspot\\MSI", "Path"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Azul Systems\\Zulu\\zulu-%d", "InstallationPath"},
    {HKEY_CURRENT_USER, "SOFTWARE\\Eclipse Adoptium\\JRE\\%d.0.14.7\\hotspot\\MSI", "Path"},
};
const int kFeatures[] = {11, 17, 21, 25};

bool writeFile(const std::string& path, const std::string& text) {
    UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr) &&
           written == text.size();
}

const char* const kHomeFiles[] = {"bin\\server\\jvm.dll", "bin\\javac.exe", "release"};
const char* const kHomeFolders[] = {"bin\\server", "bin", ""};

// home\bin\server\jvm.dll, bin\javac.exe and a release file.
bool makeHome(const std::string& home, int feature) {
    for (const char* folder : {"", "bin", "bin\\server"}) CreateDirectoryA((home + folder).c_str(), nullptr);
    char release[64];
    wsprintfA(release, "JAVA_VERSION=\"%d.0.3\"\n", feature);
    return writeFile(home + "bin\\server\\jvm.dll", "jvm") && writeFile(home + "bin\\javac.exe", "javac") &&
           writeFile(home + "release", release);
}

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
        wsprintfA(folder, "rt%02d\\", i);
        for (const char* file : kHomeFiles) DeleteFileA((work + folder + file).c_str());
        for (const char* sub : kHomeFolders) RemoveDirectoryA((work + folder + sub).c_str());
    }
    RemoveDirectoryA(work.c_str());
}

int registerRuntimes(const std::string& work) {
    CreateDirectoryA(work.c_str(), nullptr);
    int count = 0;
    for (const Install& install : kInstalls) {
        for (int feature : kFeatures) {
            char key[200];
            wsprintfA(key, install.keyPattern, feature);
            char folder[32];
            wsprintfA(folder, "rt%02d\\", count);
            std::string home = work + folder;
            if (!makeHome(home, feature)) return -1;
            UniqueKey handle;
            if (RegCreateKeyExA(install.hive, key, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                                handle.put(), nullptr) != ERROR_SUCCESS)
                return -1;
            RegSetValueExA(handle.get(), install.value, 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                           DWORD(home.size() + 1));
            ++count;
        }
    }
    return count;
}

struct Timing {
    double median;
    double minimum;
};

// Time of one search, in microseconds; found is the number of candidates.
Timing timeSearch(bool modern, int runs, size_t& found) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        JvmSelectionPolicy policy = parseSelectionPolicy(SelectionPolicyTexts());
        policy.modernRuntimes = modern;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        std::vector<JreCandidate> list = searchRegistry(policy, false);
        QueryPerformanceCounter(&end);
        found = list.size();
        times.push_back(double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: runtime_search_driver WORK_FOLDER RUNS\n");
        return 2;
    }
    std::string work = argv[1];
    int runs = std::max(1, std::atoi(argv[2]));
    // The tests of this prefix hold the runtime keys under this mutex.
    UniqueHeldMutex held;
    if (HANDLE mutex = CreateMutexA(nullptr, FALSE, "lxlauncher-tests-java-registry")) {
        WaitForSingleObject(mutex, INFINITE);
        held.reset(mutex);
    }
    SetEnvironmentVariableA("JAVA_HOME", nullptr);

    clearRegistry();
    size_t found = 0;
    Timing legacy = timeSearch(false, runs, found);
    std::printf("empty registry, Modern Runtimes=No: median %9.1f us  min %9.1f us\n", legacy.median, legacy.minimum);
    Timing empty = timeSearch(true, runs, found);
    std::printf("empty registry:                     median %9.1f us  min %9.1f us  (%u candidates)\n", empty.median,
                empty.minimum, unsigned(found));
    int registered = registerRuntimes(work);
    Timing full = registered > 0 ? timeSearch(true, runs, found) : Timing{0, 0};
    clearRegistry();
    removeHomes(work, sizeof kInstalls / sizeof kInstalls[0] * sizeof kFeatures / sizeof kFeatures[0]);
    if (registered <= 0) {
        std::fprintf(stderr, "could not register the runtimes\n");
        return 1;
    }
    std::printf("%d registered runtimes:            median %9.1f us  min %9.1f us  (%u candidates)\n", registered,
                full.median, full.minimum, unsigned(found));
    std::printf("ratio registered/empty: median %.1f, min %.1f\n", full.median / empty.median,
                full.minimum / empty.minimum);
    return 0;
}
