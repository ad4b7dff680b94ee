// Windows libraries that only the dialogs and the splash need are loaded on first use: importing
// them would make every start pay for their initialisation.
#pragma once
#include <windows.h>

// A library of the Windows system folder (never one beside the executable). It stays loaded for
// the life of the process, as an imported library would; null when it cannot be loaded.
HMODULE systemLibrary(const char* fileName);

// An export of such a library, typed as the declaration it stands for, e.g.
// systemFunction<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA"); null when missing.
template <typename Function>
Function systemFunction(const char* library, const char* name) {
    HMODULE module = systemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
