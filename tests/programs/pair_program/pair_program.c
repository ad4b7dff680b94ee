/* Writes its command line and working directory, one per line, to its own path + ".txt"
   (a link or file handler gets the same record), then ends with 42. The record is written under
   another name and then renamed, so whoever sees it sees it whole. */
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
    lstrcatA(partial, ".part");
    GetCurrentDirectoryA(MAX_PATH, directory);
    file = CreateFileA(partial, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    WriteFile(file, text, lstrlenA(text), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    WriteFile(file, directory, lstrlenA(directory), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
    if (!MoveFileExA(partial, path, MOVEFILE_REPLACE_EXISTING)) return 1;
    return 42;
}
