// The Windows libraries that only the dialogs, the link and the splash picture need. They are not
// imported: their initialisation (the common controls start the display) would make every start pay
// for it. They are loaded here, from the system folder, by one thread while no other thread of the
// launcher may need them: Wine's loader can deadlock when a library's start-up code runs on one
// thread while another thread brings up the display. That is the main thread before it starts the
// threads that may show a window, or the own splash's thread, whose window every message box waits
// for meanwhile (messages/error_reporter.h).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <olectl.h>
#include <shellapi.h>
#include <shlobj.h>

enum SystemLibrarySet : unsigned {
    kCommonControls = 1,  // comctl32, which also brings up the display
    kOle = 2,             // ole32
    kPictures = 4,        // oleaut32
    kShell = 8,           // shell32
    kDisplayLibraries = kCommonControls,
    // The picture loader: the splash window itself needs no common control, and their start-up
    // (themes included) would only make its thread take longer beside the VM's creation.
    kSplashLibraries = kOle | kPictures,
    kDialogLibraries = kCommonControls | kOle | kShell,
};

// The entry points used from those libraries; null until their library is loaded (or when it
// lacks them).
struct SystemEntries {
    decltype(&InitCommonControlsEx) initCommonControlsEx;
    decltype(&OleInitialize) oleInitialize;
    decltype(&OleUninitialize) oleUninitialize;
    decltype(&CoTaskMemFree) coTaskMemFree;
    decltype(&CreateStreamOnHGlobal) createStreamOnHGlobal;
    decltype(&OleLoadPicture) oleLoadPicture;
    decltype(&SHBrowseForFolderA) browseForFolder;
    decltype(&SHGetPathFromIDListEx) pathFromIdList;
    decltype(&ShellExecuteA) shellExecute;
};

// A library of the system folder, never one beside the executable or on the search path.
HMODULE loadSystemLibrary(const char* fileName);

// An export of library as a function of the given type; null when it lacks one of that name.
template <typename Function>
Function libraryEntry(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loads the libraries of the given sets that are not loaded yet, on the one thread that may (see
// above). They stay loaded for the life of the process.
void loadSystemLibraries(unsigned sets);

const SystemEntries& systemEntries();
