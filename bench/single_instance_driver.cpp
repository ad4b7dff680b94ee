// Times second instances under Wine (built and run by bench/single_instance.py).
//   single_instance_driver.exe VOID_EXE VM_LOG HANDOFF_EXE RUNS
// VOID_EXE: a single-instance launcher whose runtime's secondaryMain is the void variant; VM_LOG
// the stand-in runtime's log (to see main running). HANDOFF_EXE: a single-instance launcher for
// which this program itself publishes the shared block, so it can answer each request and time
// the way from its reply to the second instance's end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "single_instance/single_instance.h"

namespace {

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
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
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", exe.c_str(), GetLastError());
        std::exit(1);
    }
    CloseHandle(info.hThread);
    started.process.reset(info.hProcess);
    return started;
}

DWORD finish(const Started& started) {
    WaitForSingleObject(started.process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.process.get(), &code);
    return code;
}

bool logShowsMain(const std::string& log) {
    UniqueFile file(CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    char buffer[65536];
    DWORD read = 0;
    ReadFile(file.get(), buffer, sizeof buffer - 1, &read, nullptr);
    buffer[read] = 0;
    return std::string(buffer).find("\nmain ") != std::string::npos;
}

void report(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %8.2f ms  min %8.2f  max %8.2f  (%u runs)\n", name, values[values.size() / 2],
                values.front(), values.back(), static_cast<unsigned>(values.size()));
}

// Second instances against a running first instance with the void secondaryMain.
void timeVoidStarts(const std::string& exe, const std::string& log, int runs) {
    Started first = start(exe, "first");
    for (int waited = 0; !logShowsMain(log); waited += 10) {
        if (waited > 60000) {
            std::fprintf(stderr, "the first instance never reached main\n");
            std::exit(1);
        }
        Sleep(10);
    }
    std::vector<double> lifetimes;
    for (int i = -2; i < runs; ++i) {  // two unmeasured starts warm the file cache
        Started second = start(exe, "doc" + std::to_string(i));
        if (finish(second) != 0) {
            std::fprintf(stderr, "second instance did not end with 0\n");
            std::exit(1);
        }
        if (i >= 0) lifetimes.push_back(nowMs() - second.startMs);
    }
    TerminateProcess(first.process.get(), 0);
    report("second instance, start to exit (void):", lifetimes);
}

// This process plays the first instance: it answers each request at once and times the rest.
void timeHandOff(const std::string& exe, int runs) {
    std::string channel = channelName(exe);
    UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(SingleInstanceBlock), channel.c_str()));
    UniqueView view(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr);
    if (!view) {
        std::fprintf(stderr, "cannot make the shared block\n");
        std::exit(1);
    }
    auto* block = static_cast<SingleInstanceBlock*>(view.get());
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    block->messageId = RegisterWindowMessageA(channel.c_str());
    block->primaryProcessId = GetCurrentProcessId();
    block->listenerThreadId = GetCurrentThreadId();

    std::vector<double> handOffs, requests;
    for (int i = -2; i < runs; ++i) {
        Started second = start(exe, "doc" + std::to_string(i));
        while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != block->messageId) {
        }
        double replied = nowMs();
        PostThreadMessageA(static_cast<DWORD>(message.wParam), block->messageId, static_cast<WPARAM>(i + 100), 0);
        DWORD code = finish(second);
        double ended = nowMs();
        if (code != static_cast<DWORD>(i + 100)) {
            std::fprintf(stderr, "second instance ended with %lu\n", code);
            std::exit(1);
        }
        if (i >= 0) {
            handOffs.push_back(ended - replied);
            requests.push_back(replied - second.startMs);
        }
    }
    report("second instance, start to request:", requests);
    report("hand-off, reply posted to second's exit:", handOffs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s VOID_EXE VM_LOG HANDOFF_EXE RUNS\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[4]);
    timeVoidStarts(argv[1], argv[2], runs);
    timeHandOff(argv[3], runs);
    return 0;
}
