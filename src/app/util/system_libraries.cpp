#include "app/util/system_libraries.h"

namespace {

SystemEntries entries = {};
unsigned loadedSets = 0;

template <typename Function>
void resolve(HMODULE library, const char* name, Function& slot) {
    slot = libraryEntry<Function>(library, name);
}

void commonControlsEntries(HMODULE library) { resolve(library, "InitCommonControlsEx", entries.initCommonControlsEx); }

void oleEntries(HMODULE library) {
    resolve(library, "OleInitialize", entries.oleInitialize);
    resolve(library, "OleUninitialize", entries.oleUninitialize);
    resolve(library, "CoTaskMemFree", entries.coTaskMemFree);
    resolve(library, "CreateStreamOnHGlobal", entries.createStreamOnHGlobal);
}

void pictureEntries(HMODULE library) { resolve(library, "OleLoadPicture", entries.oleLoadPicture); }

void shellEntries(HMODULE library) {
    resolve(library, "SHBrowseForFolderA", entries.browseForFolder);
    resolve(library, "SHGetPathFromIDListEx", entries.pathFromIdList);
    resolve(library, "ShellExecuteA", entries.shellExecute);
}

struct SystemLibrary {
    unsigned set;
    const char* fileName;
    void (*resolveEntries)(HMODULE);
};

const SystemLibrary kLibraries[] = {
    {kCommonControls, "comctl32.dll", commonControlsEntries},
    {kOle, "ole32.dll", oleEntries},
    {kPictures, "oleaut32.dll", pictureEntries},
    {kShell, "shell32.dll", shellEntries},
};

}  // namespace

HMODULE loadSystemLibrary(const char* fileName) {
    char path[MAX_PATH + 16];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || lstrlenA(fileName) > 14) return nullptr;
    path[length] = '\\';
    lstrcpyA(path + length + 1, fileName);
    return LoadLibraryA(path);
}

void loadSystemLibraries(unsigned sets) {
    for (const SystemLibrary& library : kLibraries) {
        if (!(sets & library.set) || (loadedSets & library.set)) continue;
        loadedSets |= library.set;
        if (HMODULE module = loadSystemLibrary(library.fileName)) library.resolveEntries(module);
    }
}

const SystemEntries& systemEntries() { return entries; }
