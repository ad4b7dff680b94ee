// Starts a program the way a Windows parent does (CreateProcess, handing on its own standard
// handles) and waits for it. Built for both architectures: the 64-bit one starts 32-bit and 64-bit
// programs alike directly, where Wine's 32-bit loader starts a 64-bit program only through
// start.exe, which brings up the window system first.
//   direct_start.exe PROGRAM [ARGUMENT...]
// Writes the line "starting" to its standard output right before CreateProcess, so that a reader
// of that output can time the program from there; ends with the program's exit code.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The command-line rule of the C runtime, so that the program gets these arguments back.
std::string quoted(const char* argument) {
    if (*argument && !std::strpbrk(argument, " \t\"")) return argument;
    std::string text = "\"";
    for (const char* p = argument;; ++p) {
        size_t backslashes = 0;
        while (*p == '\\') ++p, ++backslashes;
        if (!*p) {
            text.append(2 * backslashes, '\\');
            break;
        }
        text.append(*p == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        text += *p;
    }
    return text + "\"";
}

// An inheritable copy of one of this process's standard handles.
HANDLE inheritable(DWORD which) {
    HANDLE handle = GetStdHandle(which), copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE process = GetCurrentProcess();
    return DuplicateHandle(process, handle, process, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS) ? copy : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: direct_start PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    std::string commandLine = quoted(argv[1]);
    for (int i = 2; i < argc; ++i) commandLine += " " + quoted(argv[i]);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    std::fputs("starting\n", stdout);
    std::fflush(stdout);
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "direct_start: cannot start %s: error %lu\n", argv[1], GetLastError());
        return 2;
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(started.hProcess, &exitCode);
    return static_cast<int>(exitCode);
}
