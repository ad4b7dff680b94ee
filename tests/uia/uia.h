// Windows-side helpers for tests that drive the real launcher: fixture folders, processes,
// top-level windows, message boxes and dialog controls. Used inside GoogleTest programs.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace uia {

using Environment = std::vector<std::pair<std::string, std::string>>;

// How long a wait for something the launcher's own processes do may last before the test fails.
// Only a safety net against a real hang, generous for a machine under load: a test never
// measures time by it (ctest serialises what tests share; see tests/CMakeLists.txt).
constexpr DWORD kSafetyNetMs = 120000;

// Polls every 20 ms until condition() holds; false once timeoutMs have passed without it.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kSafetyNetMs);

// Unix path (as handed over by the test scripts) to its Wine DOS path: C: for the prefix's drive_c
// (where the fixtures lie, as on a user's disk), Z: for the rest.
std::string dosPath(const std::string& unixPath);
// The way back, for what a Unix program (the bridged VM) is to open.
std::string unixPath(const std::string& dosPath);
std::string environmentVariable(const char* name);
// A variable of this process's environment set to value (null: removed) while the scope lasts, then
// as it was before, unset again if it was unset.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    bool wasSet_ = false;
    std::string saved_;
};
// The system's text for a Windows error code, without its final line break and with subject in
// place of "%1" (as the launcher shows it).
std::string systemErrorText(DWORD code, const std::string& subject = "the file");
// The launcher a test program drives: the 32-bit one, or the 64-bit one when the environment
// variable LX_LAUNCHER_ARCH is "x64" (the same tests run once for each).
struct LauncherArchitecture {
    const char* name;      // "x86", "x64"
    WORD machine;          // of the launcher and the libraries it hosts
    WORD foreignMachine;   // a library built for the other architecture
    REGSAM ownView;        // the registry view the launcher reads
    REGSAM otherView;      // the one it reads only with a "Pair Product"
    const char* exeEnv;    // variable with the launcher's Unix path
    const char* binEnv;    // variable with the folder of its test runtimes
};
const LauncherArchitecture& launcherArchitecture();
const LauncherArchitecture& otherArchitecture();
bool is64BitLauncher();
std::string launcherExe(const LauncherArchitecture& architecture = launcherArchitecture());
// The launcher as built with LX_LEGACY_CODE_PAGE: it runs in the system's legacy ANSI code page.
std::string legacyLauncherExe(const LauncherArchitecture& architecture = launcherArchitecture());
std::string testBinDir();         // the tests' build folder (test runtimes, helper programs), with '\'
// The test runtimes built for an architecture (stand-in jvm.dll, splash library), with '\'.
std::string runtimeBinDir(const LauncherArchitecture& architecture = launcherArchitecture());
std::string sourceDir();          // the source tree, with '\'
std::string currentTestName();    // Suite.Test of the running GoogleTest test, '/' replaced

// The system's legacy ANSI code page: the process's own (GetACP) unless it runs in UTF-8.
UINT systemCodePage();
// UTF-8 text in the process's ANSI code page; empty when the code page lacks one of its characters.
std::string ansi(const char* utf8);
#if defined(__cpp_char8_t)
inline std::string ansi(const char8_t* utf8) { return ansi(reinterpret_cast<const char*>(utf8)); }
#endif
// The code page a test configuration asked for through LANG, 0 when none.
UINT requestedCodePage();
// Narrow text in a code page (the process's by default) as UTF-16.
std::wstring wide(const std::string& text, UINT codePage = CP_ACP);
// UTF-8 text in a legacy code page; empty when the code page lacks one of its characters (none is
// replaced by a look-alike).
std::string inCodePage(UINT codePage, const std::string& utf8);

// The bytes of a file (an INI) holding text: UTF-8 with or without its byte-order mark, UTF-16 LE
// with its mark, or legacyCodePage (empty when that lacks one of the characters).
enum class Encoding { Utf8, Utf8WithBom, Utf16, Legacy };
std::string iniBytes(const std::wstring& text, Encoding encoding, UINT legacyCodePage);

std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);
bool makeDirectories(const std::string& path);  // every level
void removeTree(const std::string& path);

// A fresh folder for one test under the fixture root; removed again when the test passes.
class Fixture {
public:
    explicit Fixture(const std::string& name = currentTestName());
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    const std::string& dir() const { return dir_; }  // ends with a backslash
    std::string path(const std::string& relative) const { return dir_ + relative; }
    void write(const std::string& relative, const std::string& content) const;
    void makeDir(const std::string& relative) const;
    void copyIn(const std::string& from, const std::string& relative) const;
    // Copies the launcher in as exeName; returns its full path.
    std::string installLauncher(const std::string& exeName = "app.exe") const;
    // The same with the launcher that runs in the legacy code page (legacyLauncherExe).
    std::string installLegacyLauncher(const std::string& exeName = "app.exe") const;
    // Writes the INI that belongs to exeName (its name up to the last '.', then "ini").
    void writeIni(const std::string& exeName, const std::string& content) const;

private:
    std::string dir_;
};

class Process {
public:
    Process() = default;
    Process(HANDLE process, DWORD pid) : process_(process), pid_(pid) {}
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD pid() const { return pid_; }
    HANDLE handle() const { return process_; }
    bool running() const;
    // Waits for the end; false on timeout (the process keeps running).
    bool wait(DWORD timeoutMs, DWORD& exitCode) const;
    // Exit code as a signed int; on timeout the test fails, the process is killed and -999 returned.
    int exitCode(DWORD timeoutMs = kSafetyNetMs);
    void kill();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// Starts exe with the given command line (the whole text, exe name included when wanted).
// extra entries are added to (or replace) the inherited environment; cwd empty = inherited.
Process startProcess(const std::string& exe, const std::string& commandLine, const Environment& extra = {},
                     const std::string& cwd = "");
// The common case: "\"exe\" " + arguments.
Process startLauncher(const std::string& exe, const std::string& arguments = "", const Environment& extra = {},
                      const std::string& cwd = "");
// startProcess with the child's standard output and error written to these files (created anew;
// an empty name leaves that stream inherited). A hosted VM's own output lands there.
Process startProcessWithOutput(const std::string& exe, const std::string& commandLine,
                               const std::string& outputFile, const std::string& errorFile,
                               const Environment& extra = {}, const std::string& cwd = "");

std::vector<HWND> topLevelWindows(DWORD pid, bool visibleOnly = true);
// Polls every 20 ms for a top-level window of pid that matches; null on timeout or once pid has ended.
HWND waitForWindow(DWORD pid, const std::function<bool(HWND)>& match, DWORD timeoutMs = kSafetyNetMs);
// A dialog-class window (#32770) of pid, optionally with this caption.
HWND waitForDialog(DWORD pid, const char* caption = nullptr, DWORD timeoutMs = kSafetyNetMs);
// A message box: a #32770 window with the static text control 0xFFFF.
HWND waitForMessageBox(DWORD pid, DWORD timeoutMs = kSafetyNetMs);
// Waits until a window is gone; false on timeout.
bool waitForWindowGone(HWND window, DWORD timeoutMs = kSafetyNetMs);

std::string windowText(HWND window);
std::string className(HWND window);
std::string controlText(HWND dialog, int id);
HWND owner(HWND window);

struct MessageBoxInfo {
    std::string text;
    std::string caption;
    HWND owner = nullptr;
};
MessageBoxInfo readMessageBox(HWND box);
// Reads the box, presses OK and waits for it to close.
MessageBoxInfo dismissMessageBox(HWND box);

// Posts a button click into the window's (modal) loop.
void pressButton(HWND dialog, int id);
void closeWithCloseBox(HWND window);  // WM_SYSCOMMAND SC_CLOSE
void pressEscape(HWND dialog);        // the key, as the dialog manager gets it

// Tests of other programs run beside the desktop tests, and their windows may stand where a desktop
// test reads the screen: the window whose pixels it reads is put above them first.
void keepAboveOtherWindows(HWND window);

// Pixels of the real display: true when the window shows the red of the stop icon.
bool showsErrorIcon(HWND window);
COLORREF screenPixel(int x, int y);

// For diagnosis and the README's pictures: saves the screen, or the area of window, as
// <fixture root>\<name>.bmp.
void saveScreenshot(const std::string& name, HWND window = nullptr);
// The screen's pixels of a window (as drawn now, with what covers it) as a BMP file.
bool saveWindowPicture(HWND window, const std::string& path);

// Every message box of pid dismissed with OK until it ends; the texts seen, in order.
std::vector<std::string> dismissAllMessageBoxes(Process& process, DWORD timeoutMs = kSafetyNetMs);

}  // namespace uia

// In a test body: fails when the system does not have the code page its configuration asked for,
// and skips the test unless that is a double-byte code page.
#define LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE()                                                             \
    do {                                                                                              \
        if (::uia::requestedCodePage()) {                                                             \
            ASSERT_EQ(::uia::systemCodePage(), ::uia::requestedCodePage());                           \
        }                                                                                             \
        CPINFO lxInfo;                                                                                \
        if (!GetCPInfo(::uia::systemCodePage(), &lxInfo) || lxInfo.MaxCharSize != 2)                  \
            GTEST_SKIP() << "single-byte code page";                                                  \
    } while (0)
