// The shipped executables: a 32-bit and a 64-bit GUI program that need nothing but Windows' own DLLs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "uia.h"

namespace {

// nt points into bytes, so it is valid only as long as that buffer lives. A copy of an Image would
// still point into the first one's bytes.
struct Image {
    std::string bytes;
    const IMAGE_NT_HEADERS32* nt = nullptr;  // the file header is the same for both; see optional()

    // Magic lies at the same offset in both header layouts, so it can be read through the 32-bit
    // type before the layout is known.
    bool is64() const { return nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC; }
    // Meaningful only when is64() holds, because the fields after the file header differ in size
    // and place.
    const IMAGE_NT_HEADERS64* nt64() const { return reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt); }
    WORD subsystem() const { return is64() ? nt64()->OptionalHeader.Subsystem : nt->OptionalHeader.Subsystem; }
    const IMAGE_DATA_DIRECTORY& directory(int entry) const {
        return is64() ? nt64()->OptionalHeader.DataDirectory[entry] : nt->OptionalHeader.DataDirectory[entry];
    }

    // File offset of a relative virtual address, or 0.
    size_t offsetOf(DWORD rva) const {
        // The macro skips the optional header by the size stored in the file header, so it finds
        // the section table of a 64-bit image through the 32-bit type too.
        const auto* section = IMAGE_FIRST_SECTION(nt);
        // The range is the part of a section that is stored in the file. With a section at address
        // 0x1000 and raw data at 0x400, address 0x1010 gives offset 0x410.
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
            if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData)
                return rva - section->VirtualAddress + section->PointerToRawData;
        // Offset 0 holds the DOS header and is never section data here, so callers can take 0 as
        // "not found".
        return 0;
    }
};

struct Launcher {
    const char* name;
    const char* exeEnv;  // variable with its Unix path
    WORD machine;
};

std::string launcherPath(const Launcher& launcher) { return uia::dosPath(uia::environmentVariable(launcher.exeEnv)); }

Image loadImage(const Launcher& launcher) {
    Image image;
    image.bytes = uia::readFile(launcherPath(launcher));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.bytes.data());
    // The size is tested before the DOS header is read, and the sign of e_lfanew before it is cast
    // to an unsigned type. The 64-bit headers are the larger kind, so room for them is room for
    // either. If a test fails, nt stays null and the callers' assertions stop the test.
    if (image.bytes.size() > sizeof(IMAGE_DOS_HEADER) && dos->e_magic == IMAGE_DOS_SIGNATURE &&
        dos->e_lfanew > 0 && size_t(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64) < image.bytes.size())
        image.nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.bytes.data() + dos->e_lfanew);
    return image;
}

class ExecutableImage : public ::testing::TestWithParam<Launcher> {};

TEST_P(ExecutableImage, IsAGuiProgramForItsMachine) {
    Image image = loadImage(GetParam());
    ASSERT_NE(image.nt, nullptr);
    EXPECT_EQ(image.nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(image.nt->FileHeader.Machine, GetParam().machine);
    EXPECT_EQ(image.is64(), GetParam().machine == IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(image.subsystem(), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_P(ExecutableImage, ImportsSystemLibrariesOnly) {
    // The window system, advapi32 and the dialog and picture libraries are loaded on first use.
    const char* system[] = {"kernel32.dll", "msvcrt.dll"};
    Image image = loadImage(GetParam());
    ASSERT_NE(image.nt, nullptr);
    const auto& directory = image.directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    // The directory gives a memory address, but bytes holds the file as stored, so the address is
    // turned into a file offset once and the table is walked from there.
    size_t at = image.offsetOf(directory.VirtualAddress);
    ASSERT_NE(at, 0u);
    int count = 0;
    for (;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        // Checked before each read, so a table without an end mark fails the test instead of
        // running past the buffer.
        ASSERT_LE(at + sizeof(IMAGE_IMPORT_DESCRIPTOR), image.bytes.size());
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.bytes.data() + at);
        // A descriptor without a name ends the import table.
        if (entry->Name == 0) break;
        size_t nameAt = image.offsetOf(entry->Name);
        ASSERT_NE(nameAt, 0u);
        std::string name(image.bytes.c_str() + nameAt);
        bool known = false;
        // Linkers write library names in varying case, so the comparison ignores it.
        for (const char* dll : system) known = known || lstrcmpiA(name.c_str(), dll) == 0;
        EXPECT_TRUE(known) << "imports " << name;
        ++count;
    }
    // Without this an empty import table would pass, since the loop would have checked nothing.
    EXPECT_GT(count, 0);
}

// EnumResourceNamesA calls this once for each icon picture; found carries the address of the
// caller's vector. The return value TRUE keeps the enumeration going, and a resource shorter than
// 8 bytes is left out, which shows up in the caller's count.
BOOL CALLBACK collectIcon(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    HRSRC resource = FindResourceA(module, name, type);
    const char* bytes = resource ? static_cast<const char*>(LockResource(LoadResource(module, resource))) : nullptr;
    if (bytes && SizeofResource(module, resource) >= 8)
        reinterpret_cast<std::vector<std::string>*>(found)->emplace_back(bytes, 8);
    return TRUE;
}

// Every size of the application icon is a PNG entry, and each size loads as an icon of that size.
TEST_P(ExecutableImage, IconIsPngAtEverySize) {
    // Mapping the program as data runs none of its code and lets a process read an executable
    // built for another machine.
    HMODULE exe = LoadLibraryExA(launcherPath(GetParam()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    std::vector<std::string> signatures;
    EnumResourceNamesA(exe, RT_ICON, collectIcon, reinterpret_cast<LONG_PTR>(&signatures));
    EXPECT_EQ(signatures.size(), 4u);
    for (const std::string& signature : signatures) EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(LoadImageA(exe, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        BITMAP bitmap = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // A monochrome icon has no colour bitmap, so its mask supplies the width.
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        // GetIconInfo creates both bitmaps for the caller, so they must be deleted separately from
        // the icon.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(exe);
}

INSTANTIATE_TEST_SUITE_P(Launchers, ExecutableImage,
                         ::testing::Values(Launcher{"lxlauncher", "LX_LAUNCHER_EXE", IMAGE_FILE_MACHINE_I386},
                                           Launcher{"lxlauncher64", "LX_LAUNCHER64_EXE", IMAGE_FILE_MACHINE_AMD64}),
                         [](const ::testing::TestParamInfo<Launcher>& info) { return std::string(info.param.name); });

}  // namespace
