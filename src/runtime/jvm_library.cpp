#include "runtime/jvm_library.h"

#include <windows.h>

#include <cstring>

#include "app/util/architecture.h"
#include "app/util/owned_resource.h"
#include "app/util/paths.h"

namespace {

const char kServerLibrary[] = "bin\\server\\jvm.dll";

// Reads the machine field of a PE image's file header: the DOS header at the start names where the
// PE header begins, mostly within the first read; every offset is checked against what was read.
bool readPeMachine(HANDLE file, WORD& machine) {
    unsigned char start[512];
    DWORD read = 0;
    IMAGE_DOS_HEADER dos;
    if (!ReadFile(file, start, sizeof start, &read, nullptr) || read < sizeof dos) return false;
    std::memcpy(&dos, start, sizeof dos);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) return false;
    DWORD offset = static_cast<DWORD>(dos.e_lfanew);
    unsigned char further[sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER)];
    const unsigned char* header = further;
    if (offset <= read && read - offset >= sizeof further) {
        header = start + offset;
    } else {
        OVERLAPPED at = {};
        at.Offset = offset;
        if (!ReadFile(file, further, sizeof further, &read, &at) || read != sizeof further) return false;
    }
    DWORD signature;
    std::memcpy(&signature, header, sizeof signature);
    if (signature != IMAGE_NT_SIGNATURE) return false;
    IMAGE_FILE_HEADER fileHeader;
    std::memcpy(&fileHeader, header + sizeof signature, sizeof fileHeader);
    machine = fileHeader.Machine;
    return true;
}

}  // namespace

std::string locateJvmLibrary(const std::string& home, JvmType type, bool* serverVm, bool olderVms) {
    struct Library {
        const char* path;
        bool server;
        bool older;  // only in runtimes before 1.5
    };
    static const Library kLibraries[] = {
        {"bin\\client\\jvm.dll", false, false}, {"bin\\classic\\jvm.dll", false, true},
        {"bin\\hotspot\\jvm.dll", false, true}, {kServerLibrary, true, false},
        {"bin\\jrockit\\jvm.dll", false, false},
    };
    if (serverVm) *serverVm = false;
    if (home.empty()) return std::string();

    if (type == JvmType::Server || type == JvmType::FavorServer) {
        std::string path = home + kServerLibrary;
        if (entryExists(path)) {
            if (serverVm) *serverVm = true;
            return path;
        }
        if (type == JvmType::Server) return std::string();
    }
    for (const Library& library : kLibraries) {
        if (library.older && !olderVms) continue;
        std::string path = home + library.path;
        if (entryExists(path)) {
            if (serverVm) *serverVm = library.server;
            return path;
        }
    }
    return std::string();
}

bool findPrivateRuntime(const std::string& folder, std::string& home) {
    if (entryExists(folder + "bin\\java.dll")) {
        home = folder;
        return true;
    }
    std::string sub = folder + "jre\\";
    if (entryExists(sub + "bin\\java.dll")) {
        home = sub;
        return true;
    }
    return false;
}

bool isForeignJvmLibrary(const std::string& path) {
    UniqueFile file(CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    WORD machine = 0;
    return file && readPeMachine(file.get(), machine) && machine != kNativeMachine;
}
