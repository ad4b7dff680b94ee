// Times the registry search of the runtime resolution in this Wine prefix: with none, with n and with
// 10n runtimes registered the way today's installers register them.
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
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"

namespace {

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

void line(const char* what, const Timing& timing, size_t found) {
    std::printf("%-34s median %9.1f us  min %9.1f us  (%u candidates)\n", what, timing.median, timing.minimum,
                unsigned(found));
}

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
    Timing legacy = timeSearch(false, runs, found);
    line("empty registry, Modern Runtimes=No:", legacy, found);
    Timing empty = timeSearch(true, runs, found);
    line("empty registry:", empty, found);
    Timing few = {0, 0}, many = {0, 0};
    bool registered = registerRuntimes(work, n);
    if (registered) {
        few = timeSearch(true, runs, found);
        char what[64];
        wsprintfA(what, "%d registered runtimes:", n);
        line(what, few, found);
    }
    registered = registered && registerRuntimes(work, 10 * n);
    if (registered) {
        many = timeSearch(true, runs, found);
        char what[64];
        wsprintfA(what, "%d registered runtimes:", 10 * n);
        line(what, many, found);
    }
    clearRegistry();
    removeHomes(work, 10 * n);
    if (!registered) {
        std::fprintf(stderr, "could not register the runtimes\n");
        return 1;
    }
    std::printf("per registered runtime: n %.3f ms, 10n %.3f ms, from n to 10n %.3f ms (medians; minimums %.3f, "
                "%.3f, %.3f)\n",
                (few.median - empty.median) / n / 1000, (many.median - empty.median) / (10 * n) / 1000,
                (many.median - few.median) / (9 * n) / 1000, (few.minimum - empty.minimum) / n / 1000,
                (many.minimum - empty.minimum) / (10 * n) / 1000, (many.minimum - few.minimum) / (9 * n) / 1000);
    std::printf("ratio 10n/n: median %.2f, min %.2f\n", many.median / few.median, many.minimum / few.minimum);
    return 0;
}
