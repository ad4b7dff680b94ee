#include "app/util/module_path.h"

bool readModulePath(DWORD bufferSize, std::string& path, DWORD& error) {
    std::string buffer(bufferSize, '\0');
    DWORD length = GetModuleFileNameA(nullptr, &buffer[0], bufferSize);
    error = GetLastError();
    // A full buffer means the path was cut.
    if (length == 0 || length >= bufferSize) {
        if (length != 0 && error == ERROR_SUCCESS) error = ERROR_INSUFFICIENT_BUFFER;
        return false;
    }
    path.assign(buffer, 0, length);
    return true;
}
