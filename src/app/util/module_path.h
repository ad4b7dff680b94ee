// The running executable's own path.
#pragma once
#include <windows.h>

#include "app/util/text.h"

// Full path of the running executable at any length, read wide into a buffer that starts at
// bufferSize characters and grows while the path does not fit; false with the system's error code.
bool readModulePath(WideText& path, DWORD& error, DWORD bufferSize = MAX_PATH);
