// Times second instances under Wine (built and run by bench/single_instance.py).
//   single_instance_driver.exe VOID_EXE VOID_LOG PLAIN_EXE PLAIN_LOG HANDOFF_EXE RUNS
// VOID_EXE: a single-instance launcher whose runtime's secondaryMain is the void variant; VOID_LOG
// the stand-in runtime's log (to see main running). PLAIN_EXE: the same launcher and runtime
// without single-instance mode; PLAIN_LOG its runtime's log (the time to JNI_CreateJavaVM).
// HANDOFF_EXE: a single-instance launcher for which this program itself plays the running
// instance, so it can time the request and the way from its answer to the second instance's end;
// "-" leaves that part out (for a launcher of another tree, whose channel may differ).
// Every wait has a limit: when one passes, the driver says which and ends with exit code 1.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "driver_timing.h"
#include "single_instance/argument_area.h"
#include "single_instance/single_instance.h"

namespace {

constexpr DWORD kTimeoutMs = 60000;

std::vector<HANDLE> running;  // what a failure ends before the driver does

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    for (HANDLE process : running) TerminateProcess(process, 1);
    std::exit(1);
}

struct Started {
    UniqueHandle process;
    double startMs = 0;
};

Started start(const std::string& exe, const std::string& arguments) {
    std::string line = "\"" + exe + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    Started started;
    started.startMs = nowMs();
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        fail("cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")");
    CloseHandle(info.hThread);
    started.process.reset(info.hProcess);
    return started;
}

DWORD finish(const Started& started, const char* what) {
    running.push_back(started.process.get());
    if (WaitForSingleObject(started.process.get(), kTimeoutMs) != WAIT_OBJECT_0)
        fail(std::string(what) + " did not end within " + std::to_string(kTimeoutMs / 1000) + " s");
    running.pop_back();
    DWORD code = 0;
    GetExitCodeProcess(started.process.get(), &code);
    return code;
}

std::string readLog(const std::string& log) {
    std::string text;
    readWholeFile(log, text);
    return text;
}

void report(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-46s median %8.2f ms  min %8.2f  max %8.2f  (%u runs)\n", name, values[values.size() / 2],
                values.front(), values.back(), static_cast<unsigned>(values.size()));
}

// Milliseconds from process creation to JNI_CreateJavaVM, as the stand-in runtime logged it.
double startupMs(const std::string& log) {
    std::string text = readLog(log);
    std::size_t at = text.rfind("startup_us ");
    if (at == std::string::npos) fail("no start-up time in " + log);
    return std::atof(text.c_str() + at + 11) / 1000.0;
}

// Second instances against a running first instance with the void secondaryMain, each round beside
// a plain start of the same launcher and runtime.
void timeSecondAndPlainStarts(const std::string& voidExe, const std::string& voidLog, const std::string& plainExe,
                              const std::string& plainLog, int runs) {
    Started first = start(voidExe, "first");
    running.push_back(first.process.get());
    for (DWORD waited = 0; readLog(voidLog).find("\nmain ") == std::string::npos; waited += 10) {
        if (waited > kTimeoutMs) fail("the first instance never reached main");
        // As a second instance, for one: a first instance of an earlier run may still hold the channel.
        if (WaitForSingleObject(first.process.get(), 10) == WAIT_OBJECT_0) fail("the first instance ended at once");
    }
    std::vector<double> seconds, plainToVm, plainLifetimes, ratios;
    for (int i = -2; i < runs; ++i) {  // two unmeasured rounds warm the file cache
        Started second = start(voidExe, "doc" + std::to_string(i));
        if (finish(second, "a second instance") != 0) fail("a second instance did not end with 0");
        double secondMs = nowMs() - second.startMs;

        DeleteFileA(plainLog.c_str());
        Started plain = start(plainExe, "doc" + std::to_string(i));
        if (finish(plain, "a plain start") != 0) fail("a plain start did not end with 0");
        double plainMs = nowMs() - plain.startMs;
        double toVm = startupMs(plainLog);
        if (i < 0) continue;
        seconds.push_back(secondMs);
        plainLifetimes.push_back(plainMs);
        plainToVm.push_back(toVm);
        ratios.push_back(secondMs / toVm);
    }
    TerminateProcess(first.process.get(), 0);
    running.clear();
    report("second instance, start to exit (void):", seconds);
    report("plain start, creation to JNI_CreateJavaVM:", plainToVm);
    report("plain start, start to exit:", plainLifetimes);
    std::printf("second start to exit / plain start to JNI_CreateJavaVM: per round median %.2f, of medians %.2f\n",
                median(ratios), median(seconds) / median(plainToVm));
}

// Waits until a second start has connected to instance.
void awaitClient(HANDLE instance, HANDLE second) {
    if (awaitConnection(instance, second, kTimeoutMs) == PipeIo::Done) return;
    fail(WaitForSingleObject(second, 0) == WAIT_OBJECT_0 ? "the second instance ended without connecting"
                                                         : "no second instance connected");
}

// This process plays the first instance: it answers each request at once and times the rest.
void timeHandOff(const std::string& exe, int runs) {
    std::string channel = channelName(exe);
    // The channel's own security, as a first instance makes its objects: a second start takes only those.
    ChannelSecurity security;
    if (!security.make()) fail("cannot read the current user's identity");
    UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                            sizeof(SingleInstanceBlock), channel.c_str()));
    UniqueView view(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr);
    if (!view) fail("cannot make the shared block");
    static_cast<SingleInstanceBlock*>(view.get())->primaryProcessId = GetCurrentProcessId();
    std::string pipe = pipeNameFor(channel, security);

    std::vector<double> handOffs, requests;
    for (int i = -2; i < runs; ++i) {
        UniqueFile instance = makePipeInstance(pipe, security.attributes(), i == -2);
        if (!instance) fail("cannot make the pipe");
        Started second = start(exe, "doc" + std::to_string(i));
        awaitClient(instance.get(), second.process.get());
        char area[kArgumentAreaSize];
        DWORD received = 0;
        PipeIo io = readMessage(instance.get(), area, sizeof area, received, second.process.get(), kTimeoutMs);
        if (io != PipeIo::Done || received != sizeof area)
            fail("no request came");
        double replied = nowMs();
        writeAnswer(instance.get(), i + 100);
        DWORD code = finish(second, "a second instance");
        double ended = nowMs();
        if (code != static_cast<DWORD>(i + 100)) fail("a second instance ended with " + std::to_string(code));
        if (i >= 0) {
            handOffs.push_back(ended - replied);
            requests.push_back(replied - second.startMs);
        }
    }
    report("second instance, start to request:", requests);
    report("hand-off, answer written to second's exit:", handOffs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s VOID_EXE VOID_LOG PLAIN_EXE PLAIN_LOG HANDOFF_EXE|- RUNS\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[6]);
    if (runs < 1) fail("RUNS must be at least 1");
    timeSecondAndPlainStarts(argv[1], argv[2], argv[3], argv[4], runs);
    if (std::string(argv[5]) != "-") timeHandOff(argv[5], runs);
    return 0;
}
