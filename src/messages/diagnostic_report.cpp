#include "messages/diagnostic_report.h"

#include <windows.h>

#include "app/util/text.h"

#include <memory>

namespace {

const wchar_t kVariable[] = L"LXLAUNCHER_DIAGNOSTICS";

// Lines come from the main thread, the JVM thread and the VM's hooks: each is written whole.
HANDLE reportFile = INVALID_HANDLE_VALUE;
SRWLOCK reportLock = SRWLOCK_INIT;
LARGE_INTEGER frequency;
LARGE_INTEGER phaseStart;

void write(const std::string& text) {
    AcquireSRWLockExclusive(&reportLock);
    DWORD written = 0;
    WriteFile(reportFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ReleaseSRWLockExclusive(&reportLock);
}

// Milliseconds with one decimal (in floating point: a 32-bit process has no 64-bit division of its own).
std::string milliseconds(double ticks, double perSecond) {
    unsigned long tenths = static_cast<unsigned long>(ticks * 10000.0 / perSecond);
    return joinText({decimalText(tenths / 10), ".", decimalText(tenths % 10), " ms"});
}

// How long the process ran before the report was opened.
std::string sinceProcessStart() {
    FILETIME creation, exitTime, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user)) return "?";
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from{{creation.dwLowDateTime, creation.dwHighDateTime}};
    ULARGE_INTEGER to{{now.dwLowDateTime, now.dwHighDateTime}};
    return milliseconds(static_cast<double>(to.QuadPart - from.QuadPart), 1e7);  // 100-ns units
}

}  // namespace

void openDiagnosticReport() {
    // The one lookup a start without the variable pays for.
    wchar_t small[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(kVariable, small, MAX_PATH);
    if (length == 0) return;
    std::unique_ptr<wchar_t[]> large;
    const wchar_t* name = small;
    if (length >= MAX_PATH) {
        large.reset(new wchar_t[length]);
        if (GetEnvironmentVariableW(kVariable, large.get(), length) >= length) return;
        name = large.get();
    }
    reportFile = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (reportFile == INVALID_HANDLE_VALUE) return;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&phaseStart);
    reportLine("lxlauncher diagnostic report");
    reportLine(joinText({"report opened: ", sinceProcessStart(), " after the process started"}));
}

bool reportEnabled() { return reportFile != INVALID_HANDLE_VALUE; }

void reportLine(const std::string& line) {
    if (reportEnabled()) write(line + "\r\n");
}

void reportLine(const char* line) {
    if (reportEnabled()) write(std::string(line) + "\r\n");
}

void reportPhase(const char* name) {
    if (!reportEnabled()) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    std::string line = joinText({"phase ", name, ": ",
                                 milliseconds(static_cast<double>(now.QuadPart - phaseStart.QuadPart),
                                              static_cast<double>(frequency.QuadPart))});
    phaseStart = now;
    reportLine(line);
}
