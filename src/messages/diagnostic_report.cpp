#include "messages/diagnostic_report.h"

#include <windows.h>

#include "app/util/text.h"

#include <cstdarg>
#include <memory>

namespace {

const wchar_t kVariable[] = L"LXLAUNCHER_DIAGNOSTICS";

// Lines come from the main thread, the JVM thread and the VM's hooks: each is written whole.
HANDLE reportFile = nullptr;  // while no report is written
SRWLOCK reportLock = SRWLOCK_INIT;
LARGE_INTEGER frequency;
LARGE_INTEGER phaseStart;

void write(const std::string& text) {
    AcquireSRWLockExclusive(&reportLock);
    DWORD written = 0;
    WriteFile(reportFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ReleaseSRWLockExclusive(&reportLock);
}

// Tenths of milliseconds (in floating point: a 32-bit process has no 64-bit division of its own).
unsigned tenthsOfMilliseconds(double ticks, double perSecond) {
    return static_cast<unsigned>(ticks * 10000.0 / perSecond);
}

// How long the process ran before the report was opened.
void reportSinceProcessStart() {
    FILETIME creation, exitTime, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user)) {
        reportLine("report opened: ? after the process started");
        return;
    }
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from{{creation.dwLowDateTime, creation.dwHighDateTime}};
    ULARGE_INTEGER to{{now.dwLowDateTime, now.dwHighDateTime}};
    unsigned tenths = tenthsOfMilliseconds(static_cast<double>(to.QuadPart - from.QuadPart), 1e7);  // 100-ns units
    reportLine("report opened: %u.%u ms after the process started", tenths / 10, tenths % 10);
}

}  // namespace

void openDiagnosticReport() {
    // The one lookup a start without the variable pays for: the length of its value.
    DWORD length = GetEnvironmentVariableW(kVariable, nullptr, 0);
    if (length == 0) return;
    std::unique_ptr<wchar_t[]> name(new wchar_t[length]);
    if (GetEnvironmentVariableW(kVariable, name.get(), length) >= length) return;
    HANDLE file = CreateFileW(name.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    reportFile = file;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&phaseStart);
    reportLine("lxlauncher diagnostic report");
    reportSinceProcessStart();
}

bool reportEnabled() { return reportFile != nullptr; }

void reportLine(const char* format, ...) {
    if (!reportEnabled()) return;
    va_list args;
    va_start(args, format);
    std::string line;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            line += *p;
        else if (*++p == 's')
            line += va_arg(args, const char*);
        else if (*p == 'S') {
            const wchar_t* text = va_arg(args, const wchar_t*);
            line += narrowText(text, lstrlenW(text));
        } else {
            unsigned value = va_arg(args, unsigned);
            if (*p == 'd' && static_cast<int>(value) < 0) {
                line += '-';
                value = 0 - value;
            }
            line += decimalText(value);
        }
    }
    va_end(args);
    line += "\r\n";
    write(line);
}

void reportPhase(const char* name) {
    if (!reportEnabled()) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    unsigned tenths = tenthsOfMilliseconds(static_cast<double>(now.QuadPart - phaseStart.QuadPart),
                                           static_cast<double>(frequency.QuadPart));
    phaseStart = now;
    reportLine("phase %s: %u.%u ms", name, tenths / 10, tenths % 10);
}
