#include "runtime/jvm_library.h"

#include <windows.h>

#include <cstring>

#include "app/util/architecture.h"
#include "app/util/owned_resource.h"
#include "app/util/paths.h"

namespace {

const char kServerLibrary[] = "bin\\server\\jvm.dll";

// Reads the machine field of a PE image's file header, every offset checked against size.
bool readPeMachine(const unsigned char* image, size_t size, WORD& machine) {
    IMAGE_DOS_HEADER dos;
    if (size < sizeof dos) return false;
    std::memcpy(&dos, image, sizeof dos);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) return false;
    size_t offset = static_cast<size_t>(dos.e_lfanew);
    const size_t headerSize = sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
    if (offset > size || size - offset < headerSize) return false;
    DWORD signature;
    std::memcpy(&signature, image + offset, sizeof signature);
    if (signature != IMAGE_NT_SIGNATURE) return false;
    IMAGE_FILE_HEADER fileHeader;
    std::memcpy(&fileHeader, image + offset + sizeof signature, sizeof fileHeader);
    machine = fileHeader.Machine;
    return true;
}

}  // namespace

std::string locateJvmLibrary(const std::string& home, JvmType type, bool* serverVm) {
    struct Library {
        const char* path;
        bool server;
    };
    static const Library kLibraries[] = {
        {"bin\\client\\jvm.dll", false}, {"bin\\classic\\jvm.dll", false}, {"bin\\hotspot\\jvm.dll", false},
        {kServerLibrary, true},          {"bin\\jrockit\\jvm.dll", false},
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
    if (!file) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.HighPart != 0) return false;
    UniqueHandle mapping(CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return false;
    UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return false;
    WORD machine = 0;
    if (!readPeMachine(static_cast<const unsigned char*>(view.get()), size.LowPart, machine)) return false;
    return machine != kNativeMachine;
}
