#include "app/util/module_path.h"

bool readModulePath(WideText& path, DWORD& error, DWORD bufferSize) {
    // A path holds at most 32,767 characters.
    for (DWORD size = bufferSize ? bufferSize : 1; size <= 65536; size *= 2) {
        std::unique_ptr<wchar_t[]> buffer(new wchar_t[size]);
        DWORD length = GetModuleFileNameW(nullptr, buffer.get(), size);
        if (length == 0) {
            error = GetLastError();
            return false;
        }
        // A full buffer means the path was cut.
        if (length < size) {
            path = wideCopy(buffer.get(), length);
            return true;
        }
    }
    error = ERROR_INSUFFICIENT_BUFFER;
    return false;
}
