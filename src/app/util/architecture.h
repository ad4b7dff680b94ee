// What differs between the 32-bit and the 64-bit launcher: every other file is the same for both.
#pragma once
#include <windows.h>

#include <cstdint>

struct MemoryFigures {
    uint64_t totalPhysical;     // bytes
    uint64_t availableVirtual;  // bytes
};

#if defined(_WIN64)
// The machine this process can host a JVM library of.
constexpr WORD kNativeMachine = IMAGE_FILE_MACHINE_AMD64;
// How the messages and the report name this launcher's architecture.
inline constexpr char kArchitectureName[] = "64-bit (x64)";
inline constexpr char kOtherArchitectureName[] = "32-bit (x86)";
// The registry view of the other architecture (read only for a runtime the pair can host).
constexpr REGSAM kOtherRegistryView = KEY_WOW64_32KEY;

// The machine's real figures.
inline MemoryFigures machineMemoryFigures() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return MemoryFigures{0, 0};
    return MemoryFigures{status.ullTotalPhys, status.ullAvailVirtual};
}
#else
constexpr WORD kNativeMachine = IMAGE_FILE_MACHINE_I386;
inline constexpr char kArchitectureName[] = "32-bit (x86)";
inline constexpr char kOtherArchitectureName[] = "64-bit (x64)";
constexpr REGSAM kOtherRegistryView = KEY_WOW64_64KEY;

// The figures as a 32-bit process sees them: its VM cannot use more.
inline MemoryFigures machineMemoryFigures() {
    MEMORYSTATUS status;
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return MemoryFigures{status.dwTotalPhys, status.dwAvailVirtual};
}
#endif
