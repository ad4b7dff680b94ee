// The running executable's own path.
#pragma once
#include <windows.h>

#include <string>

// Full path of the running executable, read into a buffer of bufferSize characters; false with the
// system's error code when the call fails or the path does not fit.
bool readModulePath(DWORD bufferSize, std::string& path, DWORD& error);
