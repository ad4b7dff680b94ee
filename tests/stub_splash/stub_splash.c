/* Stand-in for a Java runtime's splashscreen.dll: each export appends a line to
   splashscreen.log beside the DLL. Built with and without SplashSetFileJarName. */
#include <windows.h>

/* Opens and closes the log within one call, so another process can read the line as soon as the
   export returns. */
static void record(const char* text) {
    char path[MAX_PATH];
    HMODULE self = NULL;
    /* Looked up by the address of this function: a null module would name the process's exe
       instead. The unchanged reference count leaves the library free to be unloaded. */
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&record, &self);
    DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\') --length;
    lstrcpyA(path + length, "splashscreen.log");
    /* Append access puts each write at the end, and OPEN_ALWAYS keeps the lines already there. */
    HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (log == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(log, text, lstrlenA(text), &written, NULL);
    WriteFile(log, "\n", 1, &written, NULL);
    CloseHandle(log);
}

__declspec(dllexport) void __cdecl SplashInit(void) { record("SplashInit"); }

__declspec(dllexport) void __cdecl SplashLoadFile(const char* file) {
    char line[600];
    wsprintfA(line, "SplashLoadFile %s", file);
    record(line);
}

__declspec(dllexport) int __cdecl SplashLoadMemory(void* data, int size) {
    char line[64];
    (void)data;
    wsprintfA(line, "SplashLoadMemory %d", size);
    record(line);
    return 1;
}

#ifndef STUB_SPLASH_NO_JAR_NAME
__declspec(dllexport) void __cdecl SplashSetFileJarName(const char* file, const char* jar) {
    char line[900];
    wsprintfA(line, "SplashSetFileJarName %s|%s", file, jar);
    record(line);
}
#endif

__declspec(dllexport) void __cdecl SplashClose(void) { record("SplashClose"); }
