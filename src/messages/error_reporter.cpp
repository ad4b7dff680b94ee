#include "messages/error_reporter.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

#include "messages/diagnostic_report.h"

namespace {

std::atomic<HWND> ownerWindow{nullptr};
// Set (manual reset) once the owner is known; none while no splash window was expected.
std::atomic<HANDLE> ownerKnown{nullptr};
std::atomic<DWORD> ownerThread{0};

// RT_STRING blocks hold 16 length-prefixed UTF-16 entries each; null when the entry is missing.
const WCHAR* findStringEntry(HMODULE module, UINT id) {
    // Id 209 lies in block 14 (209 / 16 + 1) at index 1 (209 % 16).
    HRSRC block = FindResourceExA(module, RT_STRING, MAKEINTRESOURCEA(id / 16 + 1),
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (!block) return nullptr;
    const auto* entry = static_cast<const WCHAR*>(LockResource(LoadResource(module, block)));
    if (!entry) return nullptr;
    const WCHAR* end = entry + SizeofResource(module, block) / sizeof(WCHAR);
    for (UINT index = 0; index < id % 16; ++index) {
        if (entry >= end) return nullptr;
        // Steps over the length unit and its characters; an unused entry is a lone zero, so it
        // advances by one.
        entry += 1 + *entry;
    }
    // Rejects an empty entry and one whose length runs past the block's end.
    if (entry >= end || *entry == 0 || entry + 1 + *entry > end) return nullptr;
    return entry;
}

// Loads a string id with LoadStringA, doubling the buffer while it may be cut.
bool loadWithGrowingBuffer(UINT id, std::string& buffer) {
    for (size_t size = 256;; size *= 2) {
        buffer.assign(size, '\0');
        int length = LoadStringA(GetModuleHandleA(nullptr), id, &buffer[0], static_cast<int>(size));
        // A result of size - 1 may mean a cut text, so only a shorter one is accepted. A missing
        // id gives 0 and ends at once with an empty text.
        if (length < static_cast<int>(size) - 1) return true;
    }
}

// A null pointer passes this test too, as id 0, so showMessage checks the caption for null first.
bool isResourceId(const char* text) { return reinterpret_cast<ULONG_PTR>(text) <= 0xFFFF; }

}  // namespace

// In the process's code page, which the message boxes read: in UTF-8 mode that is not the code
// page of the thread's locale.
std::string loadString(UINT id) {
    const WCHAR* entry = findStringEntry(GetModuleHandleA(nullptr), id);
    if (!entry) return {};
    int length = WideCharToMultiByte(CP_ACP, 0, entry + 1, *entry, nullptr, 0, nullptr, nullptr);
    std::string text(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, entry + 1, *entry, &text[0], length, nullptr, nullptr);
    return text;
}

std::string formatStringV(const char* format, va_list args) {
    // wvsprintfA writes at most 1024 bytes, its terminator included.
    char scratch[1028] = {};
    // The arguments must match the format's placeholders in number and type; nothing checks them.
    // Floating-point placeholders are not supported by wvsprintfA.
    wvsprintfA(scratch, format, args);
    return std::string(scratch, strnlen(scratch, 1024));
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

std::string formatResourceString(UINT id, ...) {
    std::string format = loadString(id);
    va_list args;
    va_start(args, id);
    std::string text = formatStringV(format.c_str(), args);
    va_end(args);
    return text;
}

void setMessageOwner(HWND owner) {
    ownerWindow.store(owner);
    if (HANDLE known = ownerKnown.load()) SetEvent(known);
}

HWND messageOwner() {
    if (HANDLE known = ownerKnown.load()) WaitForSingleObject(known, INFINITE);
    return ownerWindow.load();
}

void setMessageOwnerThread(DWORD threadId) { ownerThread.store(threadId); }

bool isMessageOwnerThread() { return ownerThread.load() == GetCurrentThreadId(); }

void expectMessageOwner() {
    // One event for the process, left to its end: a message may be shown until then.
    HANDLE known = ownerKnown.load();
    if (!known) {
        known = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ownerKnown.store(known);
    } else {
        ResetEvent(known);
    }
}

int showMessage(HWND owner, const char* text, const char* caption, UINT type) {
    // Declared outside the branches because text and caption may point into them until MessageBoxA
    // returns.
    std::string textBuffer, captionBuffer;
    if (isResourceId(text)) {
        loadWithGrowingBuffer(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), textBuffer);
        text = textBuffer.c_str();
    }
    if (caption && isResourceId(caption)) {
        loadWithGrowingBuffer(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(caption)), captionBuffer);
        caption = captionBuffer.c_str();
    }
    return MessageBoxA(owner, text, caption, type);
}

void showError(const char* text) {
    if (reportEnabled()) {
        std::string line;
        for (const char* p = text; *p; ++p) *p == '\n' ? line += " | " : line += *p;
        reportLine("message box: %s", line.c_str());
    }
    showMessage(messageOwner(), text, nullptr, MB_ICONERROR);
}

void showErrorFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    showError(text.c_str());
}

void showCodePageError(UINT textId, ...) {
    HMODULE module = GetModuleHandleA(nullptr);
    const WCHAR* format = findStringEntry(module, textId);
    const WCHAR* explanation = findStringEntry(module, IDS_CODE_PAGE_EXPLANATION);
    if (!format || !explanation) return;
    WCHAR formatText[512];
    lstrcpynW(formatText, format + 1, *format + 1 < 512 ? *format + 1 : 512);
    // wvsprintfW writes at most 1024 characters, its terminator included.
    WCHAR text[1025 + 2 + 1024];
    va_list args;
    va_start(args, textId);
    int length = wvsprintfW(text, formatText, args);
    va_end(args);
    if (length < 0) length = 0;
    text[length++] = L'\n';
    text[length++] = L'\n';
    lstrcpynW(text + length, explanation + 1, *explanation + 1 < 1024 ? *explanation + 1 : 1024);
    MessageBoxW(messageOwner(), text, nullptr, MB_ICONERROR);
}

void showWindowsError(UINT textId, DWORD errorCode) {
    std::string inserted = loadString(textId);
    showExplainedError(formatResourceString(IDS_WINDOWS_EXCEPTION, inserted.c_str(), static_cast<int>(errorCode)),
                       systemErrorText(errorCode));
}

std::string systemErrorText(DWORD errorCode, const std::string& subject) {
    char* buffer = nullptr;
    // Language 0: the user's language first, then the system's, then English.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, errorCode, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text(buffer ? buffer : "", buffer ? length : 0);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    size_t insert = text.find("%1");
    if (insert != std::string::npos) text.replace(insert, 2, subject.empty() ? std::string("the file") : subject);
    return text;
}

std::string withExplanation(const std::string& text, const std::string& explanation) {
    if (explanation.empty()) return text;
    return text + (!text.empty() && text.back() == '\n' ? "\n" : "\n\n") + explanation;
}

void showExplainedError(const std::string& text, const std::string& explanation) {
    showError(withExplanation(text, explanation).c_str());
}

void addLine(std::string& explanation, const std::string& line) {
    if (line.empty()) return;
    if (!explanation.empty()) explanation += '\n';
    explanation += line;
}
