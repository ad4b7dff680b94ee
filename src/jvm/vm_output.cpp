#include "jvm/vm_output.h"

#include <windows.h>

#include <atomic>

#include "app/util/text.h"
#include "messages/error_reporter.h"

namespace {

// Enough for the VM's reason; the rest of a long output still goes to the stream.
const size_t kKeptLimit = 8192;

std::atomic<DWORD> keepingThread{0};
std::string kept;

using PrintFunction = int(__cdecl*)(FILE*, const char*, va_list);
using FormatFunction = int(__cdecl*)(char*, size_t, const char*, va_list);
// The C runtime of Visual Studio 2015 and later has the printf family inline, over these.
using CommonPrintFunction = int(__cdecl*)(unsigned long long, FILE*, const char*, void*, va_list);
using CommonFormatFunction = int(__cdecl*)(unsigned long long, char*, size_t, const char*, void*, va_list);

// The C runtime whose data holds the stream: the VM's own (its stdout and stderr lie in its
// runtime library). Null for a stream of no module.
HMODULE runtimeOf(FILE* stream) {
    HMODULE module = nullptr;
    if (!stream || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                       reinterpret_cast<LPCSTR>(stream), &module))
        return nullptr;
    return module;
}

template <typename Function>
Function entry(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The text as the VM's C runtime formats it (its own conversions), else as this process's does.
std::string formatted(HMODULE runtime, const char* format, va_list arguments) {
    char buffer[2048];
    int length = -1;
    va_list copy;
    va_copy(copy, arguments);
    if (auto format1 = entry<FormatFunction>(runtime, "_vsnprintf"))
        length = format1(buffer, sizeof buffer - 1, format, copy);
    else if (auto common = entry<CommonFormatFunction>(runtime, "__stdio_common_vsprintf"))
        length = common(0, buffer, sizeof buffer - 1, format, nullptr, copy);
    else
        length = _vsnprintf(buffer, sizeof buffer - 1, format, copy);
    va_end(copy);
    if (length < 0 || length > static_cast<int>(sizeof buffer - 1)) length = sizeof buffer - 1;
    return std::string(buffer, length);
}

// On to the stream the VM meant, through its own C runtime; a stream of no known runtime goes to
// the process's standard error.
int passOn(HMODULE runtime, FILE* stream, const char* format, va_list arguments) {
    if (auto print = entry<PrintFunction>(runtime, "vfprintf")) return print(stream, format, arguments);
    if (auto common = entry<CommonPrintFunction>(runtime, "__stdio_common_vfprintf"))
        return common(0, stream, format, nullptr, arguments);
    std::string text = formatted(runtime, format, arguments);
    DWORD written = 0;
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error && error != INVALID_HANDLE_VALUE) WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return static_cast<int>(text.size());
}

}  // namespace

jint JNICALL vmPrintHook(FILE* stream, const char* format, va_list arguments) {
    if (!format) return 0;
    HMODULE runtime = runtimeOf(stream);
    if (keepingThread.load() == GetCurrentThreadId() && kept.size() < kKeptLimit)
        kept += formatted(runtime, format, arguments);
    return passOn(runtime, stream, format, arguments);
}

void startKeepingVmOutput() {
    kept.clear();
    keepingThread.store(GetCurrentThreadId());
}

std::string takeVmOutput() {
    keepingThread.store(0);
    std::string text;
    text.swap(kept);
    return text;
}

std::string keptVmOutput() { return kept; }

std::string vmReportedText(const std::string& text) { return joinText({loadString(IDS_VM_REPORTED), "\n", text}); }
