// The shipped executable: a 32-bit GUI program that needs nothing but Windows' own DLLs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "uia.h"

namespace {

struct Image {
    std::string bytes;
    const IMAGE_NT_HEADERS32* nt = nullptr;

    // File offset of a relative virtual address, or 0.
    size_t offsetOf(DWORD rva) const {
        const auto* section = IMAGE_FIRST_SECTION(nt);
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
            if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData)
                return rva - section->VirtualAddress + section->PointerToRawData;
        return 0;
    }
};

Image loadImage() {
    Image image;
    image.bytes = uia::readFile(uia::launcherExe());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.bytes.data());
    if (image.bytes.size() > sizeof(IMAGE_DOS_HEADER) && dos->e_magic == IMAGE_DOS_SIGNATURE &&
        dos->e_lfanew > 0 && size_t(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) < image.bytes.size())
        image.nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.bytes.data() + dos->e_lfanew);
    return image;
}

TEST(ExecutableImage, IsA32BitGuiProgram) {
    Image image = loadImage();
    ASSERT_NE(image.nt, nullptr);
    EXPECT_EQ(image.nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(image.nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(image.nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(ExecutableImage, ImportsSystemLibrariesOnly) {
    // The dialog and picture libraries are loaded on first use, never imported.
    const char* system[] = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll"};
    Image image = loadImage();
    ASSERT_NE(image.nt, nullptr);
    const auto& directory = image.nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    size_t at = image.offsetOf(directory.VirtualAddress);
    ASSERT_NE(at, 0u);
    int count = 0;
    for (;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        ASSERT_LE(at + sizeof(IMAGE_IMPORT_DESCRIPTOR), image.bytes.size());
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.bytes.data() + at);
        if (entry->Name == 0) break;
        size_t nameAt = image.offsetOf(entry->Name);
        ASSERT_NE(nameAt, 0u);
        std::string name(image.bytes.c_str() + nameAt);
        bool known = false;
        for (const char* dll : system) known = known || lstrcmpiA(name.c_str(), dll) == 0;
        EXPECT_TRUE(known) << "imports " << name;
        ++count;
    }
    EXPECT_GT(count, 0);
}

BOOL CALLBACK collectIcon(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    HRSRC resource = FindResourceA(module, name, type);
    const char* bytes = resource ? static_cast<const char*>(LockResource(LoadResource(module, resource))) : nullptr;
    if (bytes && SizeofResource(module, resource) >= 8)
        reinterpret_cast<std::vector<std::string>*>(found)->emplace_back(bytes, 8);
    return TRUE;
}

// Every size of the application icon is a PNG entry, and each size loads as an icon of that size.
TEST(ExecutableImage, IconIsPngAtEverySize) {
    HMODULE exe = LoadLibraryExA(uia::launcherExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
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
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(exe);
}

}  // namespace
