#include "uia.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace uia {

namespace {

// Offset of the last backslash of its own (not a double-byte character's trail byte), or npos.
size_t lastBackslash(const std::string& path) {
    // CharNextA steps by whole characters, so under code page 932 a trail byte with the value of a
    // backslash is passed over. For C:\a\b the result is 4.
    size_t found = std::string::npos;
    for (const char* p = path.c_str(); *p; p = CharNextA(p))
        if (*p == '\\') found = static_cast<size_t>(p - path.c_str());
    return found;
}

std::string withBackslash(std::string path) {
    if (!path.empty() && lastBackslash(path) != path.size() - 1) path += '\\';
    return path;
}

std::string narrow(const wchar_t* text) {
    int count = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(count > 1 ? count - 1 : 0, '\0');
    if (count > 1) WideCharToMultiByte(CP_ACP, 0, text, -1, &result[0], count, nullptr, nullptr);
    return result;
}

// The result has no closing backslash: C:\a\b gives C:\a. A bare file name gives an empty string,
// which makeDirectories accepts as nothing to do.
std::string parentOf(const std::string& path) {
    size_t slash = lastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

struct WindowSearch {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && (!search->visibleOnly || IsWindowVisible(window))) search->found.push_back(window);
    return TRUE;
}

// The environment block of this process with extra entries added or replaced.
std::vector<char> environmentBlock(const Environment& extra) {
    std::vector<std::string> entries;
    char* block = GetEnvironmentStringsA();
    for (const char* p = block; *p; p += std::strlen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsA(block);
    for (const auto& [name, value] : extra) {
        for (auto it = entries.begin(); it != entries.end();) {
            // The = must follow the name directly, so LANG replaces LANG=C but leaves LANGUAGE=en
            // alone. Case is ignored, as Windows does for variable names: PATH replaces Path.
            bool same = it->size() > name.size() && (*it)[name.size()] == '=' &&
                        lstrcmpiA(it->substr(0, name.size()).c_str(), name.c_str()) == 0;
            it = same ? entries.erase(it) : it + 1;
        }
        entries.push_back(name + "=" + value);
    }
    std::vector<char> result;
    for (const auto& entry : entries) {
        result.insert(result.end(), entry.begin(), entry.end());
        result.push_back('\0');
    }
    result.push_back('\0');
    return result;
}

}  // namespace

// A path inside the prefix's drive_c becomes a C: path, any other a Z: path, Wine's usual drive
// for the Unix root. With the prefix /w, /w/drive_c/t gives C:\t and /home/t gives Z:\home\t. An
// empty path gives Z:, not an empty string.
std::string dosPath(const std::string& unixPath) {
    std::string driveC = environmentVariable("WINEPREFIX") + "/drive_c";
    // The match must end at a slash or at the end of the path, or /w/drive_c2 would pass for a
    // folder on C:.
    bool onC = unixPath.compare(0, driveC.size(), driveC) == 0 &&
               (unixPath.size() == driveC.size() || unixPath[driveC.size()] == '/');
    std::string path = onC ? "C:" + unixPath.substr(driveC.size()) : "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Reverses dosPath. The first two characters are dropped as the drive, so the path must start with
// one; a drive other than C is read as the Unix root.
std::string unixPath(const std::string& dosPath) {
    bool onC = dosPath.size() >= 2 && (dosPath[0] == 'C' || dosPath[0] == 'c') && dosPath[1] == ':';
    std::string path = (onC ? environmentVariable("WINEPREFIX") + "/drive_c" : std::string()) + dosPath.substr(2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string systemErrorText(DWORD code, const std::string& subject) {
    char buffer[1024];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                  sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    size_t insert = text.find("%1");
    if (insert != std::string::npos) text.replace(insert, 2, subject);
    return text;
}

std::string environmentVariable(const char* name) {
    char buffer[32768];
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // Unset, empty and too long all give an empty string. When the buffer is too small the call
    // returns the size needed, which the second test catches.
    return length && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name), saved_(environmentVariable(name)) {
    SetLastError(ERROR_SUCCESS);
    char probe[1];
    wasSet_ = GetEnvironmentVariableA(name, probe, 1) > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    SetEnvironmentVariableA(name, value);
}

ScopedVariable::~ScopedVariable() { SetEnvironmentVariableA(name_.c_str(), wasSet_ ? saved_.c_str() : nullptr); }

std::string ansi(const char* utf8) {
    int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (count <= 0) return {};
    // A process in UTF-8 has every character (and the conversion takes no lossy flag for it).
    if (GetACP() == CP_UTF8) return utf8;
    std::wstring wide(count, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], count);
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (length <= 0 || lossy) return {};
    std::string text(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &text[0], length, nullptr, nullptr);
    text.resize(length - 1);
    return text;
}

// Every file call here is wide, so that paths of any length (and, in a UTF-8 process, of any
// script) work.
std::wstring wide(const std::string& text, UINT codePage) {
    int count = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(count > 0 ? count : 0, L'\0');
    if (count > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0], count);
    return result;
}

namespace {
std::string exactlyIn(UINT codePage, const std::wstring& text) {
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, &lossy);
    if (size <= 0 || lossy) return std::string();
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                        nullptr, &lossy);
    return lossy ? std::string() : bytes;
}
}  // namespace

std::string inCodePage(UINT codePage, const std::string& utf8) { return exactlyIn(codePage, wide(utf8, CP_UTF8)); }

std::string iniBytes(const std::wstring& text, Encoding encoding, UINT legacyCodePage) {
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8WithBom: {
        int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
        std::string bytes(size > 0 ? size : 0, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr,
                                nullptr);
        return (encoding == Encoding::Utf8WithBom ? "\xEF\xBB\xBF" : "") + bytes;
    }
    case Encoding::Utf16: {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes;
    }
    case Encoding::Legacy: return exactlyIn(legacyCodePage, text);
    }
    return std::string();
}

UINT systemCodePage() {
    DWORD codePage = 0;
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                   reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
    return codePage ? codePage : GetACP();
}

// Wine takes the ANSI code page from LANG; the test configuration sets ja_JP for 932.
UINT requestedCodePage() { return environmentVariable("LANG").compare(0, 5, "ja_JP") == 0 ? 932 : 0; }


namespace {
// The order matters: launcherArchitecture and otherArchitecture take index 0 for x86 and 1 for
// x64. In each row the architecture's own machine type and registry view come before those of the
// other one.
const LauncherArchitecture kArchitectures[] = {
    {"x86", IMAGE_FILE_MACHINE_I386, IMAGE_FILE_MACHINE_AMD64, KEY_WOW64_32KEY, KEY_WOW64_64KEY, "LX_LAUNCHER_EXE",
     "LX_TEST_BIN"},
    {"x64", IMAGE_FILE_MACHINE_AMD64, IMAGE_FILE_MACHINE_I386, KEY_WOW64_64KEY, KEY_WOW64_32KEY, "LX_LAUNCHER64_EXE",
     "LX_TEST_BIN64"},
};
}  // namespace

bool is64BitLauncher() { return environmentVariable("LX_LAUNCHER_ARCH") == "x64"; }
const LauncherArchitecture& launcherArchitecture() { return kArchitectures[is64BitLauncher() ? 1 : 0]; }
const LauncherArchitecture& otherArchitecture() { return kArchitectures[is64BitLauncher() ? 0 : 1]; }
std::string launcherExe(const LauncherArchitecture& architecture) {
    return dosPath(environmentVariable(architecture.exeEnv));
}
std::string legacyLauncherExe(const LauncherArchitecture& architecture) {
    return runtimeBinDir(architecture) + "programs\\legacy_code_page\\lxlauncher_legacy_code_page.exe";
}
std::string testBinDir() { return withBackslash(dosPath(environmentVariable("LX_TEST_BIN"))); }
std::string runtimeBinDir(const LauncherArchitecture& architecture) {
    return withBackslash(dosPath(environmentVariable(architecture.binEnv)));
}
std::string sourceDir() { return withBackslash(dosPath(environmentVariable("LX_SOURCE_DIR"))); }

// Makes the name usable in a path: parameterised tests have slashes in theirs, so
// Modes/Start.Runs/0 becomes Modes_Start.Runs_0.
std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no_test";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    return name;
}

std::string readFile(const std::string& path) {
    std::string content;
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) content.append(buffer, count);
    CloseHandle(file);
    return content;
}

bool writeFile(const std::string& path, const std::string& content) {
    makeDirectories(parentOf(path));
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
              written == content.size();
    return CloseHandle(file) && ok;
}

bool fileExists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool makeDirectories(const std::string& path) {
    if (path.empty()) return true;
    // Each level in turn; levels that exist (or are a drive or prefix) fail harmlessly.
    for (const char* p = CharNextA(path.c_str()); *p; p = CharNextA(p))
        if (*p == '\\') CreateDirectoryW(wide(std::string(path.c_str(), p)).c_str(), nullptr);
    CreateDirectoryW(wide(path).c_str(), nullptr);
    DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void removeTree(const std::string& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(wide(path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = wide(path) + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(narrow(child.c_str()));
            } else {
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(wide(path).c_str());
}

Fixture::Fixture(const std::string& name) {
    std::string root = dosPath(environmentVariable("LX_FIXTURE_ROOT"));
    // The runs of the two launchers, and the code-page runs, keep apart.
    dir_ = withBackslash(root + "\\" + name + (is64BitLauncher() ? ".x64" : "") +
                         (requestedCodePage() ? ".cp" + std::to_string(requestedCodePage()) : ""));
    // Clears what an earlier failed run left behind. The closing backslash of dir_ is cut because
    // removeTree adds its own.
    removeTree(dir_.substr(0, dir_.size() - 1));
    makeDirectories(dir_.substr(0, dir_.size() - 1));
}

Fixture::~Fixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder of a failed test stays for inspection, and so does one destroyed outside a test,
    // where there is no result to ask.
    if (info && !info->result()->Failed()) removeTree(dir_.substr(0, dir_.size() - 1));
}

// ASSERT_TRUE leaves only this function: the failure is recorded, but the calling test runs on
// unless it checks for it. The same holds for makeDir and copyIn.
void Fixture::write(const std::string& relative, const std::string& content) const {
    ASSERT_TRUE(writeFile(path(relative), content)) << path(relative);
}

void Fixture::makeDir(const std::string& relative) const { ASSERT_TRUE(makeDirectories(path(relative))); }

void Fixture::copyIn(const std::string& from, const std::string& relative) const {
    makeDirectories(parentOf(path(relative)));
    ASSERT_TRUE(CopyFileW(wide(from).c_str(), wide(path(relative)).c_str(), FALSE))
        << from << " -> " << path(relative) << " error " << GetLastError();
}

std::string Fixture::installLauncher(const std::string& exeName) const {
    copyIn(launcherExe(), exeName);
    return path(exeName);
}

std::string Fixture::installLegacyLauncher(const std::string& exeName) const {
    copyIn(legacyLauncherExe(), exeName);
    return path(exeName);
}

void Fixture::writeIni(const std::string& exeName, const std::string& content) const {
    size_t dot = exeName.find_last_of('.');
    write((dot == std::string::npos ? exeName + "." : exeName.substr(0, dot + 1)) + "ini", content);
}

Process::~Process() {
    // A process still running is ended along with its object. An empty or moved-from Process has a
    // null handle and is skipped.
    if (process_) {
        if (running()) TerminateProcess(process_, 999);
        CloseHandle(process_);
    }
}

// The source gives up its handle, or both destructors would close it.
Process::Process(Process&& other) noexcept : process_(other.process_), pid_(other.pid_) {
    other.process_ = nullptr;
    other.pid_ = 0;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        this->~Process();
        process_ = other.process_;
        pid_ = other.pid_;
        other.process_ = nullptr;
        other.pid_ = 0;
    }
    return *this;
}

bool Process::running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool Process::wait(DWORD timeoutMs, DWORD& exitCode) const {
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_, &exitCode) != 0;
}

// On a timeout the test fails and the process is killed, so a hung launcher cannot hold up the
// run. The result -999 differs from 999, the code that kill gives the process.
int Process::exitCode(DWORD timeoutMs) {
    DWORD code = 0;
    if (wait(timeoutMs, code)) return static_cast<int>(code);
    ADD_FAILURE() << "process " << pid_ << " still running after " << timeoutMs << " ms; killed";
    kill();
    return -999;
}

void Process::kill() {
    if (running()) {
        TerminateProcess(process_, 999);
        // TerminateProcess returns before the process is gone. The wait, at most five seconds,
        // lets it release its files before the caller goes on.
        WaitForSingleObject(process_, 5000);
    }
}

static Process createProcess(const std::string& exe, const std::string& commandLine, const Environment& extra,
                             const std::string& cwd, STARTUPINFOW& startup, BOOL inheritHandles) {
    PROCESS_INFORMATION info = {};
    std::wstring line = wide(commandLine);
    std::vector<char> environment = environmentBlock(extra);
    if (!CreateProcessW(wide(exe).c_str(), &line[0], nullptr, nullptr, inheritHandles, 0, environment.data(),
                        cwd.empty() ? nullptr : wide(cwd).c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << exe << ": error " << GetLastError();
        return Process();
    }
    CloseHandle(info.hThread);
    return Process(info.hProcess, info.dwProcessId);
}

Process startProcess(const std::string& exe, const std::string& commandLine, const Environment& extra,
                     const std::string& cwd) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return createProcess(exe, commandLine, extra, cwd, startup, FALSE);
}

static HANDLE inheritableFile(const std::string& name, DWORD standardHandle) {
    if (name.empty()) return GetStdHandle(standardHandle);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) ADD_FAILURE() << "cannot create " << name << ": error " << GetLastError();
    return file;
}

Process startProcessWithOutput(const std::string& exe, const std::string& commandLine,
                               const std::string& outputFile, const std::string& errorFile,
                               const Environment& extra, const std::string& cwd) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritableFile(outputFile, STD_OUTPUT_HANDLE);
    startup.hStdError = inheritableFile(errorFile, STD_ERROR_HANDLE);
    Process process = createProcess(exe, commandLine, extra, cwd, startup, TRUE);
    if (!outputFile.empty() && startup.hStdOutput != INVALID_HANDLE_VALUE) CloseHandle(startup.hStdOutput);
    if (!errorFile.empty() && startup.hStdError != INVALID_HANDLE_VALUE) CloseHandle(startup.hStdError);
    return process;
}

Process startLauncher(const std::string& exe, const std::string& arguments, const Environment& extra,
                      const std::string& cwd) {
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    return startProcess(exe, commandLine, extra, cwd);
}

std::vector<HWND> topLevelWindows(DWORD pid, bool visibleOnly) {
    WindowSearch search{pid, visibleOnly, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The condition is checked before the clock, so it runs at least once even with a timeout of 0.
// The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
// present count of 0x10 give 32 ms.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    for (DWORD start = GetTickCount(); !condition(); Sleep(20))
        if (GetTickCount() - start >= timeoutMs) return false;
    return true;
}

HWND waitForWindow(DWORD pid, const std::function<bool(HWND)>& match, DWORD timeoutMs) {
    // Once the process has ended, no window of it can come.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    HWND found = nullptr;
    bool ended = false;
    waitUntil(
        [&] {
            for (HWND window : topLevelWindows(pid))
                if (match(window)) return (found = window) != nullptr;
            // Ends the wait with found still null, so a launcher that quit does not cost the whole
            // timeout.
            if (ended) return true;
            ended = process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;  // one more look, then stop
            return false;
        },
        timeoutMs);
    if (process) CloseHandle(process);
    return found;
}

HWND waitForDialog(DWORD pid, const char* caption, DWORD timeoutMs) {
    return waitForWindow(
        pid,
        [caption](HWND window) {
            return className(window) == "#32770" && (!caption || windowText(window) == caption);
        },
        timeoutMs);
}

// A message box is told from other dialogs by a control with id 0xFFFF, the one whose text
// readMessageBox takes.
HWND waitForMessageBox(DWORD pid, DWORD timeoutMs) {
    return waitForWindow(
        pid, [](HWND window) { return className(window) == "#32770" && GetDlgItem(window, 0xFFFF) != nullptr; },
        timeoutMs);
}

bool waitForWindowGone(HWND window, DWORD timeoutMs) {
    return waitUntil([window] { return !IsWindow(window); }, timeoutMs);
}

// Read wide: the text of another process's window in any script.
std::string windowText(HWND window) {
    DWORD_PTR length = 0;
    // A process starved by a busy machine may look hung for seconds: wait for its answer.
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSafetyNetMs, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, kSafetyNetMs,
                        &copied);
    text.resize(copied);
    return narrow(text.c_str());
}

std::string className(HWND window) {
    char name[256];
    int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

std::string controlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? windowText(control) : std::string();
}

HWND owner(HWND window) { return GetWindow(window, GW_OWNER); }

MessageBoxInfo readMessageBox(HWND box) {
    MessageBoxInfo info;
    info.text = controlText(box, 0xFFFF);
    info.caption = windowText(box);
    info.owner = owner(box);
    return info;
}

// The box is read before OK is pressed, since its text goes with the window. If it stays open the
// failure is recorded and the text still returned.
MessageBoxInfo dismissMessageBox(HWND box) {
    MessageBoxInfo info = readMessageBox(box);
    pressButton(box, IDOK);
    EXPECT_TRUE(waitForWindowGone(box)) << "message box did not close: " << info.text;
    return info;
}

// Posted, not sent: the caller goes on at once even if the handler opens another dialog. Whoever
// needs the effect must wait for it, as dismissMessageBox does.
void pressButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void closeWithCloseBox(HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void pressEscape(HWND dialog) {
    // The dialog manager turns Esc into IDCANCEL; posted key messages reach its IsDialogMessage.
    HWND target = GetFocus() ? GetFocus() : dialog;
    PostMessageA(target == dialog ? dialog : target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(target == dialog ? dialog : target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

// Pixel checks read the screen, so a window covered by others would give wrong colours. It is
// raised without being activated.
void keepAboveOtherWindows(HWND window) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

COLORREF screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return color;
}

// Looks for a strongly red pixel within the window's rectangle on the screen: RGB 200,40,40
// counts, 255,100,100 does not. Red from a window lying over it counts too, so the window should
// be in front.
bool showsErrorIcon(HWND window) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) return false;
    HDC screen = GetDC(nullptr);
    bool found = false;
    for (int y = rect.top; y < rect.bottom && !found; y += 2)
        for (int x = rect.left; x < rect.right && !found; x += 2) {
            COLORREF c = GetPixel(screen, x, y);
            found = c != CLR_INVALID && GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90;
        }
    ReleaseDC(nullptr, screen);
    return found;
}

namespace {

// A part of the screen as the bytes of a 24-bit BMP file.
std::string screenBitmap(const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    DWORD stride = (width * 3 + 3) & ~3u;
    std::string pixels(stride * height, '\0');
    GetDIBits(memory, bitmap, 0, height, &pixels[0], reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string content(reinterpret_cast<const char*>(&file), sizeof file);
    content.append(reinterpret_cast<const char*>(&header), sizeof header);
    return content + pixels;
}

}  // namespace

void saveScreenshot(const std::string& name, HWND window) {
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (window) GetWindowRect(window, &area);
    writeFile(dosPath(environmentVariable("LX_FIXTURE_ROOT")) + "\\" + name + ".bmp", screenBitmap(area));
}

bool saveWindowPicture(HWND window, const std::string& path) {
    RECT rect;
    return GetWindowRect(window, &rect) && writeFile(path, screenBitmap(rect));
}

// Works until the process ends or the time is up, and returns the texts in the order the boxes
// were closed. A process still running then is left alone. The short waits of 100 ms let the loop
// notice its end soon.
std::vector<std::string> dismissAllMessageBoxes(Process& process, DWORD timeoutMs) {
    std::vector<std::string> texts;
    DWORD start = GetTickCount();
    while (process.running() && GetTickCount() - start < timeoutMs) {
        HWND box = waitForMessageBox(process.pid(), 100);
        if (box) texts.push_back(dismissMessageBox(box).text);
    }
    return texts;
}

}  // namespace uia
