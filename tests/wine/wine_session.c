/* Holds this build tree's Wine session open while tests run; wine-run.sh starts it detached.
   Wine ends its desktop process a second after the last desktop user leaves and starts it again for
   the next one, which then hands the desktop process its own output (a test's output pipe, which
   the test runner waits on until the desktop ends). Held here, the desktop starts once, with this
   program's detached output, and the prefix's services stay up between tests.
   The command line names a file that wine-run.sh touches on every run; ten minutes after the last
   touch this program ends, and the session with it. */
#include <windows.h>

static ULONGLONG lastWrite(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    ULARGE_INTEGER time;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
    time.LowPart = data.ftLastWriteTime.dwLowDateTime;
    time.HighPart = data.ftLastWriteTime.dwHighDateTime;
    return time.QuadPart;
}

static ULONGLONG now(void) {
    FILETIME time;
    ULARGE_INTEGER value;
    GetSystemTimeAsFileTime(&time);
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return value.QuadPart;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR lease, int show) {
    const ULONGLONG idle = 10ull * 60 * 10000000; /* ten minutes in 100 ns units */
    char ready[MAX_PATH + 8];
    HANDLE file;
    (void)instance;
    (void)previous;
    (void)show;
    if (*lease == '"') { /* a path with spaces comes quoted */
        ++lease;
        if (*lease && lease[lstrlenA(lease) - 1] == '"') lease[lstrlenA(lease) - 1] = '\0';
    }
    if (!*lease || lstrlenA(lease) >= MAX_PATH) return 1;
    GetDesktopWindow(); /* the desktop process starts now, from here */
    lstrcpyA(ready, lease);
    lstrcatA(ready, ".ready");
    file = CreateFileA(ready, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    while (now() - lastWrite(lease) < idle) Sleep(30000);
    DeleteFileA(ready);
    return 0;
}
