// Times the work of the start that grows with its input, each at a size n and at 10n in one run, in
// this Wine prefix: the split of "Virtual Machine Parameters" and the registry search over many keys
// under one vendor's root.
//
//   growth_driver.exe WORK_FOLDER RUNS
//
// WORK_FOLDER (a DOS path ending in a backslash) names the folders the registry values point to;
// nothing is written there. The registry keys written are removed again at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "driver_timing.h"
#include "jvm/vm_parameters.h"
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"

namespace {

// The median of runs timings of work, in milliseconds.
template <typename Work>
double medianMs(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(timeMs(work));
    return median(times);
}

void report(const char* what, int n, double small, double large) {
    std::printf("%-46s n=%6d: %9.2f ms   10n: %9.2f ms   ratio 10n/n %5.2f\n", what, n, small, large, large / small);
}

// n options as one "Virtual Machine Parameters" text: a quoted group first, then none (a quote
// searched for at each option would be looked for to the end of the text).
std::string parameterText(int n) {
    std::string text = "-Dlx.q=\"a b\"";
    for (int i = 1; i < n; ++i) {
        char option[48];
        wsprintfA(option, " -Dlx.p%d=v%d", i, i);
        text += option;
    }
    return text;
}

MemoryFigures noMemory() { return MemoryFigures{0, 0}; }

void timeParameters(int runs) {
    const int n = 10000;
    std::string small = parameterText(n), large = parameterText(10 * n);
    double a = medianMs(runs, [&] { splitVmParameters(small, noMemory); });
    double b = medianMs(runs, [&] { splitVmParameters(large, noMemory); });
    report("Virtual Machine Parameters, options", n, a, b);
}

const char kRoot[] = "SOFTWARE\\JavaSoft\\JDK";  // a root of today's installers
const char kDeepRoot[] = "SOFTWARE\\GraalVM";

void removeKeys() {
    UniqueKey software;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, software.put()) !=
        ERROR_SUCCESS)
        return;
    RegDeleteTreeA(software.get(), "JavaSoft");
    RegDeleteTreeA(software.get(), "GraalVM");
}

// n keys below path, each naming a home of its own in JavaHome (no such folder exists).
bool writeKeys(const std::string& path, int n, const std::string& work) {
    removeKeys();
    for (int i = 0; i < n; ++i) {
        char name[32];
        wsprintfA(name, "\\%d.0.%d", 17 + i / 1000, i % 1000);
        UniqueKey key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (path + name).c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY,
                            nullptr, key.put(), nullptr) != ERROR_SUCCESS)
            return false;
        std::string home = work + "home" + std::to_string(i);
        RegSetValueExA(key.get(), "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       DWORD(home.size() + 1));
    }
    return true;
}

double timeSearch(int runs) {
    JvmSelectionPolicy policy = parseSelectionPolicy(SelectionPolicyTexts());
    return medianMs(runs, [&] { searchRegistry(policy, false); });
}

bool timeKeys(const char* what, const std::string& path, int n, const std::string& work, int runs) {
    if (!writeKeys(path, n, work)) return false;
    double small = timeSearch(runs);
    if (!writeKeys(path, 10 * n, work)) return false;
    double large = timeSearch(runs);
    report(what, n, small, large);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: growth_driver WORK_FOLDER RUNS\n");
        return 2;
    }
    std::string work = argv[1];
    int runs = std::max(1, std::atoi(argv[2]));
    SetEnvironmentVariableA("JAVA_HOME", nullptr);

    timeParameters(runs);
    std::string root = kRoot;
    std::string deep = std::string(kDeepRoot) + "\\a\\b\\c\\d";
    bool written = timeKeys("version keys under one root, keys", root, 20, work, runs) &&
                   timeKeys("version keys under one root, keys", root, 400, work, runs) &&
                   timeKeys("leaf keys at depth 5 under one root, keys", deep, 1000, work, runs);
    removeKeys();
    if (!written) {
        std::fprintf(stderr, "could not write the registry keys\n");
        return 1;
    }
    return 0;
}
