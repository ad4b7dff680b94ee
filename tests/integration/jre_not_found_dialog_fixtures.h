// An application folder for the tests of the "JRE Not Found" dialog and the paired program:
// the launcher as app.exe, its INI and an APPDATA folder of its own.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "app/util/owned_resource.h"
#include "uia/uia.h"

namespace jretest {

const char kDialogCaption[] = "JRE Not Found";

struct App {
    // folder: the launcher's folder in the fixture, empty or ending in '\'; appData: APPDATA's, in the fixture.
    explicit App(const std::string& folder = "", const std::string& appData = "appdata")
        : folder(folder), appData(appData) {
        fixture.makeDir(appData);
        fixture.write(folder + "app.jar", "");
    }

    uia::Fixture fixture;
    std::string folder;
    std::string appData;
    std::string exe = fixture.installLauncher(folder + "app.exe");
    uia::Environment environment{{"APPDATA", fixture.path(appData)}};

    // Product "Lx Test" / "T1"; jre and application are lines of those sections.
    void writeIni(const std::string& jre, const std::string& application = "") const {
        fixture.writeIni(folder + "app.exe", "[Product Information]\r\nProduct Name=Lx Test\r\nProduct Code=T1\r\n"
                                             "[Java Runtime Environment]\r\nMain Class=app.Main\r\n" +
                                                 jre + "[Application]\r\n" + application +
                                                 "[Class Path]\r\nClass Path=app.jar\r\n");
    }
    std::string ownCopy() const { return userCopy("app.ini"); }
    std::string userCopy(const std::string& name) const { return fixture.path(appData + "\\Lx Test\\T1\\" + name); }
    uia::Process start(const std::string& arguments = "") const {
        return uia::startLauncher(exe, arguments, environment, fixture.dir());
    }
};

// "JRE Path" of section "Java Runtime Environment" of an INI file; empty when missing.
inline std::string savedJrePath(const std::string& ini) {
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA("Java Runtime Environment", "JRE Path", "", value, MAX_PATH, ini.c_str());
    return value;
}

// The companion stand-in copied in; it leaves <path>.txt with its command line and directory.
inline std::string installPair(const uia::Fixture& fixture, const std::string& relative) {
    fixture.copyIn(uia::testBinDir() + "programs\\pair_program\\pair_program.exe", relative);
    return fixture.path(relative);
}

inline bool waitForFile(const std::string& path, DWORD timeoutMs = uia::kSafetyNetMs) {
    return uia::waitUntil([&path] { return uia::fileExists(path); }, timeoutMs);
}

// home\bin\client\jvm.dll (and the bin\java.dll marker): the x86 test library marked as built
// for machine, by default the other architecture of the launcher under test. Returns the home with '\'.
inline std::string installForeignRuntime(const uia::Fixture& fixture, const std::string& home,
                                         WORD machine = uia::launcherArchitecture().foreignMachine) {
    std::string bytes = uia::readFile(uia::testBinDir() + "programs\\x86_library\\x86_library.dll");
    LONG offset = 0;
    if (bytes.size() > 0x40) std::memcpy(&offset, &bytes[0x3C], sizeof offset);
    if (offset > 0 && size_t(offset) + 6 < bytes.size()) std::memcpy(&bytes[offset + 4], &machine, sizeof machine);
    fixture.write(home + "\\bin\\client\\jvm.dll", bytes);
    fixture.write(home + "\\bin\\java.dll", "");
    return fixture.path(home + "\\");
}

inline BOOL CALLBACK findTree(HWND window, LPARAM found) {
    if (uia::className(window) != "SysTreeView32") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The text of a tree item in another process, read through memory of that process.
inline std::string remoteItemText(HANDLE process, HWND tree, LRESULT item) {
    struct Block {
        TVITEMA item;
        char text[MAX_PATH];
    };
    auto* remote = static_cast<Block*>(VirtualAllocEx(process, nullptr, sizeof(Block), MEM_COMMIT, PAGE_READWRITE));
    if (!remote) return {};
    Block local = {};
    local.item.mask = TVIF_TEXT;
    local.item.hItem = reinterpret_cast<HTREEITEM>(item);
    local.item.pszText = remote->text;
    local.item.cchTextMax = MAX_PATH;
    std::string text;
    if (WriteProcessMemory(process, remote, &local, sizeof local, nullptr) &&
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote)) &&
        ReadProcessMemory(process, remote, &local, sizeof local, nullptr)) {
        local.text[MAX_PATH - 1] = '\0';
        text = local.text;
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

// Selects a folder in the browser: its tree may still be filling, so until the folder is the selected item.
// The browser matches the folders it listed against the path parsed anew, time stamps included, so no
// folder on the way may change meanwhile (the fixtures lie at the top of C:, one folder per test).
inline ::testing::AssertionResult selectInBrowser(HANDLE process, HWND browser, void* remotePath, const std::string& path) {
    std::string name = path.substr(path.find_last_of('\\') + 1);
    std::string selectedText;
    HWND tree = nullptr;
    for (DWORD start = GetTickCount(); GetTickCount() - start < uia::kSafetyNetMs; Sleep(100)) {
        if (!tree) EnumChildWindows(browser, findTree, reinterpret_cast<LPARAM>(&tree));
        if (!tree) continue;
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(remotePath));
        LRESULT selected = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        selectedText = selected ? remoteItemText(process, tree, selected) : "<none>";
        if (selectedText == name) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "selected: " << selectedText << (tree ? "" : " (no tree)");
}

// Browse in the dialog and select path in the real folder browser; the browser, still open (null
// with the test failed when it did not come up or would not select the folder).
inline HWND openBrowserAt(const uia::Process& process, HWND dialog, const std::string& path) {
    uia::pressButton(dialog, 202);
    HWND browser = uia::waitForWindow(process.pid(), [dialog](HWND window) {
        return window != dialog && uia::className(window) == "#32770" && uia::owner(window) == dialog;
    });
    EXPECT_NE(browser, nullptr) << "no folder browser";
    if (!browser) return nullptr;
    // The path must lie in the launcher's memory for BFFM_SETSELECTIONA.
    void* remote = VirtualAllocEx(process.handle(), nullptr, path.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    bool selected = remote && WriteProcessMemory(process.handle(), remote, path.c_str(), path.size() + 1, nullptr);
    ::testing::AssertionResult found = selected ? selectInBrowser(process.handle(), browser, remote, path)
                                                : ::testing::AssertionFailure() << "no memory in the launcher";
    EXPECT_TRUE(found) << path;
    if (remote) VirtualFreeEx(process.handle(), remote, 0, MEM_RELEASE);
    return found ? browser : nullptr;
}

// Browse in the dialog, then select path in the real folder browser and confirm it.
inline void browseTo(const uia::Process& process, HWND dialog, const std::string& path) {
    HWND browser = openBrowserAt(process, dialog, path);
    ASSERT_NE(browser, nullptr);
    uia::pressButton(browser, IDOK);
    EXPECT_TRUE(uia::waitForWindowGone(browser));
    // The dialog takes the folder once the browser has returned.
    uia::waitUntil([&] { return uia::controlText(dialog, 201) == path; });
}

}  // namespace jretest
