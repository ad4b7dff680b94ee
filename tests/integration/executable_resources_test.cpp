// What the shell reads from a built launcher: version information, manifest and icon group.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher_brandings.h"
#include "uia.h"

namespace {

struct Branding {
    const char* target;
    const char* exe;  // Unix paths, as the build knows them
    const char* icon;
    const char* name;
    const char* fileDescription;
    const char* productName;
    const char* companyName;
    const char* legalCopyright;
    const char* fileVersion;
    const char* productVersion;
    const char* fileVersionNumbers;  // "a,b,c,d"
    const char* productVersionNumbers;
};

// The macro's entries fill Branding by position, so the order of the fields above must match the
// order in which the build writes them. Each entry becomes one run of every test below.
const Branding kBrandings[] = {LX_LAUNCHER_BRANDINGS};

std::string utf8(const wchar_t* text) {
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

std::string numbers(DWORD high, DWORD low) {
    char text[32];
    // Each DWORD packs two 16-bit parts, the more significant first: 0x00010002 and 0x00030004
    // give "1,2,3,4". The longest result, four times 65535, takes 24 bytes with its terminator.
    std::snprintf(text, sizeof text, "%u,%u,%u,%u", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
    return text;
}

// The executable's resources, without running it.
class Image {
public:
    // Loaded as data, so no code of the launcher runs and its imports are not resolved; a launcher
    // of another architecture can be read as well.
    explicit Image(const std::string& path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Image() {
        if (module_) FreeLibrary(module_);
    }
    // Not copyable, since two copies would both free the same module.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool loaded() const { return module_ != nullptr; }
    // Gives a copy of the raw bytes, zero bytes included, that stays valid after the module is
    // freed. A resource that is not there gives an empty string, which the callers' size and text
    // checks then report.
    std::string resource(LPCSTR type, LPCSTR name) const {
        HRSRC found = FindResourceA(module_, name, type);
        if (!found) return {};
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
    }

private:
    HMODULE module_;
};

class LauncherResources : public testing::TestWithParam<Branding> {
protected:
    std::string exe() const { return uia::dosPath(GetParam().exe); }
};

TEST_P(LauncherResources, CarryTheVersionInformationTheyWereBuiltWith) {
    const Branding& b = GetParam();
    std::string shipped = std::string(b.name) + ".exe";
    ASSERT_GE(exe().size(), shipped.size());
    EXPECT_EQ(exe().substr(exe().size() - shipped.size()), shipped);

    std::wstring path = uia::wide(exe());
    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << GetLastError();
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));

    struct Field {
        const wchar_t* key;
        const char* expected;
    };
    const Field fields[] = {
        {L"CompanyName", b.companyName},         {L"FileDescription", b.fileDescription},
        {L"FileVersion", b.fileVersion},         {L"InternalName", b.name},
        {L"LegalCopyright", b.legalCopyright},   {L"OriginalFilename", shipped.c_str()},
        {L"ProductName", b.productName},         {L"ProductVersion", b.productVersion},
    };
    for (const Field& field : fields) {
        std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + field.key;
        wchar_t* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << utf8(field.key);
        EXPECT_EQ(utf8(value), field.expected) << utf8(field.key);
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS), b.fileVersionNumbers);
    EXPECT_EQ(numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS), b.productVersionNumbers);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_P(LauncherResources, DeclareTheWindowsVersionsDpiAndPathBehaviour) {
    Image image(exe());
    ASSERT_TRUE(image.loaded()) << GetLastError();
    // Type 24 is RT_MANIFEST, and 1 is the name under which an executable carries the manifest
    // used to start its process.
    std::string manifest = image.resource(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));
    const char* required[] = {
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
    };
    // A search for the exact text, so attribute order and spacing in the manifest count as well.
    for (const char* text : required) EXPECT_NE(manifest.find(text), std::string::npos) << text;
    size_t controls = manifest.find("Microsoft.Windows.Common-Controls");
    // Both searches start at the common controls entry. They meet only if the first architecture
    // named after it is "*"; with "x86" there, the second search would stop earlier than the
    // first.
    EXPECT_EQ(manifest.find("processorArchitecture=\"*\"", controls), manifest.find("processorArchitecture", controls));

    // The settings as the loader reads them from the executable's activation context.
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    // Kept in a variable because lpSource only points at the characters, and exe() returns a
    // temporary.
    std::string path = exe();
    context.lpSource = path.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE activation = CreateActCtxA(&context);
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << GetLastError();
    struct Setting {
        const wchar_t* space;
        const wchar_t* name;
        const char* expected;
    };
    const Setting settings[] = {
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", "true"},
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness", "PerMonitorV2, System"},
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"longPathAware", "true"},
    };
    for (const Setting& setting : settings) {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        // The buffer's size is given in wide characters, not bytes.
        EXPECT_TRUE(QueryActCtxSettingsW(0, activation, setting.space, setting.name, value, 64, &written))
            << utf8(setting.name) << " " << GetLastError();
        EXPECT_EQ(utf8(value), setting.expected) << utf8(setting.name);
    }
    ReleaseActCtx(activation);
}

#pragma pack(push, 2)
// One directory entry of an .ico file. It takes 16 bytes and says where in the file the image
// lies.
struct IconFileEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes, offset;
};
// The same entry inside the executable, where the offset is replaced by the id of an RT_ICON
// resource. Packed it takes 14 bytes; with default alignment it would be padded to 16 and every
// entry after the first would be read from the wrong place.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_P(LauncherResources, HoldEveryImageOfTheirIconFile) {
    std::string file = uia::readFile(uia::dosPath(GetParam().icon));
    ASSERT_GT(file.size(), 6u);
    Image image(exe());
    ASSERT_TRUE(image.loaded()) << GetLastError();
    std::string group = image.resource(RT_GROUP_ICON, MAKEINTRESOURCEA(1));
    ASSERT_GT(group.size(), 6u);
    // Both start with reserved, type 1 and the count of images.
    ASSERT_EQ(group.substr(0, 6), file.substr(0, 6));
    WORD count = *reinterpret_cast<const WORD*>(&file[4]);
    ASSERT_GT(count, 0);
    // The header takes 6 bytes and each entry 14, so a group of 3 images needs at least 48.
    ASSERT_GE(group.size(), 6 + count * sizeof(IconGroupEntry));
    for (WORD i = 0; i < count; ++i) {
        IconFileEntry fromFile;
        IconGroupEntry inGroup;
        // Copied out because the entries start 6 bytes in, where their DWORDs are not aligned.
        memcpy(&fromFile, &file[6 + i * sizeof fromFile], sizeof fromFile);
        memcpy(&inGroup, &group[6 + i * sizeof inGroup], sizeof inGroup);
        EXPECT_EQ(inGroup.width, fromFile.width) << i;
        EXPECT_EQ(inGroup.height, fromFile.height) << i;
        EXPECT_EQ(inGroup.bitCount, fromFile.bitCount) << i;
        EXPECT_EQ(inGroup.bytes, fromFile.bytes) << i;
        // The id leads to the image in the executable, the offset and length to the same image in
        // the file; they have to agree byte for byte.
        EXPECT_EQ(image.resource(RT_ICON, MAKEINTRESOURCEA(inGroup.id)), file.substr(fromFile.offset, fromFile.bytes))
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, LauncherResources, testing::ValuesIn(kBrandings),
                         [](const testing::TestParamInfo<Branding>& info) { return std::string(info.param.target); });

}  // namespace
