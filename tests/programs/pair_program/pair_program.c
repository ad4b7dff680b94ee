/* Writes its command line and working directory, one per line, to its own path + ".txt"
   (a link or file handler gets the same record), a line to its standard output when it has one,
   then ends with 42. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    char path[MAX_PATH + 4];
    char partial[MAX_PATH + 8];
    char directory[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    DWORD written;
    HANDLE file;
    const char* text = GetCommandLineA();
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    if (length == 0 || length >= MAX_PATH) return 1;
    lstrcpyA(path + length, ".txt");
    lstrcpyA(partial, path);
    lstrcatA(partial, ".tmp");
    GetCurrentDirectoryA(MAX_PATH, directory);
    /* Written aside and renamed: whoever waits for the record never sees half of it. */
    file = CreateFileA(partial, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    WriteFile(file, text, lstrlenA(text), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    WriteFile(file, directory, lstrlenA(directory), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
    if (!MoveFileExA(partial, path, MOVEFILE_REPLACE_EXISTING)) return 1;
    file = GetStdHandle(STD_OUTPUT_HANDLE);
    if (file && file != INVALID_HANDLE_VALUE) WriteFile(file, "companion output\n", 17, &written, NULL);
    return 42;
}
