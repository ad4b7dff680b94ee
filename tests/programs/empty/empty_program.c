/* Does nothing but note how long after its process's creation it was entered:
   "startup_us <n>" is appended to the file named by its command line, like the stand-in jvm.dll's log. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    FILETIME creation, exitTime, kernel, user, now;
    ULARGE_INTEGER start, current;
    char line[64];
    DWORD written = 0;
    HANDLE file;
    (void)instance;
    (void)previous;
    (void)show;
    GetSystemTimePreciseAsFileTime(&now);
    GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user);
    start.LowPart = creation.dwLowDateTime;
    start.HighPart = creation.dwHighDateTime;
    current.LowPart = now.dwLowDateTime;
    current.HighPart = now.dwHighDateTime;
    if (!*commandLine) return 1;
    file = CreateFileA(commandLine, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 2;
    wsprintfA(line, "startup_us %lu\n", (unsigned long)((current.QuadPart - start.QuadPart) / 10));
    WriteFile(file, line, (DWORD)lstrlenA(line), &written, NULL);
    CloseHandle(file);
    return 0;
}
