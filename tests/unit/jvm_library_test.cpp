#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "app/util/paths.h"
#include "runtime/jvm_library.h"
#include "runtime_fixtures.h"
#include "uia.h"

namespace {

struct LocateCase {
    std::vector<const char*> vms;
    JvmType type;
    const char* found;  // relative to the home, empty for none
    // Compared only when a library is expected.
    bool serverVm;
};

class LocateJvmLibrary : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateJvmLibrary, TriesTheVmFoldersInTheOrderOfTheType) {
    const LocateCase& c = GetParam();
    uia::Fixture fixture;
    std::string home = makeRuntime(fixture, "home", c.vms);
    // Starts as the opposite of the expected value, so the check passes only if the function
    // really writes it.
    bool serverVm = !c.serverVm;
    std::string path = locateJvmLibrary(home, c.type, &serverVm);
    if (*c.found) {
        // The relative path is appended directly, so makeRuntime must return the home with a
        // trailing backslash.
        EXPECT_EQ(path, home + c.found);
        EXPECT_EQ(serverVm, c.serverVm);
    } else {
        EXPECT_EQ(path, "");
    }
}

// Default prefers client to server, server to jrockit and classic to hotspot. FavorServer puts
// server ahead of client but still accepts the others, with hotspot before jrockit. Server takes
// the server folder or nothing, so a runtime with only client or jrockit yields an empty path.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateJvmLibrary,
    ::testing::Values(LocateCase{{"server"}, JvmType::Default, "bin\\server\\jvm.dll", true},
                      LocateCase{{"server"}, JvmType::FavorServer, "bin\\server\\jvm.dll", true},
                      LocateCase{{"server"}, JvmType::Server, "bin\\server\\jvm.dll", true},
                      LocateCase{{"client", "server"}, JvmType::Default, "bin\\client\\jvm.dll", false},
                      LocateCase{{"client", "server"}, JvmType::FavorServer, "bin\\server\\jvm.dll", true},
                      LocateCase{{"client", "server"}, JvmType::Server, "bin\\server\\jvm.dll", true},
                      LocateCase{{"client"}, JvmType::Server, "", false},
                      LocateCase{{"client"}, JvmType::FavorServer, "bin\\client\\jvm.dll", false},
                      LocateCase{{"jrockit"}, JvmType::Default, "bin\\jrockit\\jvm.dll", false},
                      LocateCase{{"jrockit"}, JvmType::FavorServer, "bin\\jrockit\\jvm.dll", false},
                      LocateCase{{"jrockit"}, JvmType::Server, "", false},
                      LocateCase{{"hotspot", "classic"}, JvmType::Default, "bin\\classic\\jvm.dll", false},
                      LocateCase{{"jrockit", "hotspot"}, JvmType::FavorServer, "bin\\hotspot\\jvm.dll", false},
                      LocateCase{{"jrockit", "server"}, JvmType::Default, "bin\\server\\jvm.dll", true},
                      LocateCase{{}, JvmType::Default, "", false}));

TEST(LocateJvmLibrary, NeverLooksInTheCurrentDirectory) {
    uia::Fixture fixture;
    // Puts a matching tree into the current directory. With an empty home, a relative path such as
    // bin\client\jvm.dll would find it there.
    makeRuntime(fixture, "cwd", {"client", "server"});
    char previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(fixture.path("cwd").c_str()));
    std::string path = locateJvmLibrary("", JvmType::Default);
    // The directory belongs to the whole process, so it is put back before the check and before
    // the fixture goes away; Windows does not remove a folder that is a current directory.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(path, "");
}

struct PrivateCase {
    std::vector<const char*> files;
    const char* programFolder;  // relative, ending in a backslash
    bool found;
    const char* home;  // relative
};

class FindPrivateRuntime : public ::testing::TestWithParam<PrivateCase> {};

TEST_P(FindPrivateRuntime, RecognisesARuntimeByItsJavaLibrary) {
    const PrivateCase& c = GetParam();
    uia::Fixture fixture;
    for (const char* file : c.files) fixture.write(file, "x");
    std::string home = "unchanged";
    EXPECT_EQ(findPrivateRuntime(fixture.path(c.programFolder), home), c.found);
    EXPECT_EQ(home, c.found ? fixture.path(c.home) : std::string("unchanged"));
}

// The program folder itself wins over its jre subfolder when both hold a runtime. The search goes
// down from the given folder and never up, so "app\bin\" does not find the library lying directly
// in it. A jvm.dll without java.dll is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPrivateRuntime,
    ::testing::Values(PrivateCase{{"app\\bin\\java.dll"}, "app\\", true, "app\\"},
                      PrivateCase{{"app\\jre\\bin\\java.dll"}, "app\\", true, "app\\jre\\"},
                      PrivateCase{{"app\\bin\\java.dll", "app\\jre\\bin\\java.dll"}, "app\\", true, "app\\"},
                      PrivateCase{{"app\\bin\\java.dll"}, "app\\bin\\", false, ""},
                      PrivateCase{{"app\\jre\\bin\\client\\jvm.dll"}, "app\\", false, ""},
                      PrivateCase{{"app\\java.dll"}, "app\\", false, ""}));

TEST(WithTrailingBackslash, AppendsOnlyWhenMissing) {
    EXPECT_EQ(withTrailingBackslash("C:\\Java\\jre"), "C:\\Java\\jre\\");
    EXPECT_EQ(withTrailingBackslash("C:\\Java\\jre\\"), "C:\\Java\\jre\\");
    // An empty path gets the backslash as well and so becomes the root of the current drive.
    EXPECT_EQ(withTrailingBackslash(""), "\\");
}

// A PE file header behind a DOS header, machine as given, cut to size bytes when size is not 0.
std::string peImage(WORD machine, LONG lfanew = 0x80, size_t size = 0) {
    std::string bytes(0x200, '\0');
    IMAGE_DOS_HEADER dos{};
    dos.e_magic = IMAGE_DOS_SIGNATURE;
    dos.e_lfanew = lfanew;
    std::memcpy(&bytes[0], &dos, sizeof dos);
    // The headers need 24 bytes, 4 for the signature and 20 for the file header, and are written
    // only where they fit. The sign is tested first because -8 as an unsigned number plus 24 wraps
    // round to 16 and would pass the size test. For such offsets the file keeps just its DOS
    // header.
    if (lfanew >= 0 && size_t(lfanew) + 24 <= bytes.size()) {
        DWORD signature = IMAGE_NT_SIGNATURE;
        IMAGE_FILE_HEADER header{};
        header.Machine = machine;
        header.SizeOfOptionalHeader = 0xE0;
        header.Characteristics = IMAGE_FILE_DLL | IMAGE_FILE_EXECUTABLE_IMAGE;
        std::memcpy(&bytes[lfanew], &signature, sizeof signature);
        std::memcpy(&bytes[lfanew + 4], &header, sizeof header);
    }
    // Cutting comes last, so a header can end in the middle. At 0x82 half of the signature at 0x80
    // is left; at 0x90 the machine field is there, but the file header would run to 0x98.
    if (size) bytes.resize(size);
    return bytes;
}

struct ForeignCase {
    const char* name;
    std::string bytes;
    bool foreign;
};

class IsForeignJvmLibrary : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(IsForeignJvmLibrary, TellsImagesOfOtherMachinesApart) {
    uia::Fixture fixture;
    fixture.write("jvm.dll", GetParam().bytes);
    EXPECT_EQ(isForeignJvmLibrary(fixture.path("jvm.dll")), GetParam().foreign);
}

std::string withoutPeSignature() {
    std::string bytes = peImage(IMAGE_FILE_MACHINE_AMD64);
    // The default header offset is 0x80, so this damages the second byte of the signature and
    // leaves the machine field as it was.
    bytes[0x81] = 'X';
    return bytes;
}

// The offset 0x40 is the size of the DOS header, so there the PE header follows without a gap.
// Offsets past the end or below zero must be refused before anything is read through them.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsForeignJvmLibrary,
    ::testing::Values(ForeignCase{"x64", peImage(IMAGE_FILE_MACHINE_AMD64), true},
                      ForeignCase{"ia64", peImage(IMAGE_FILE_MACHINE_IA64), true},
                      ForeignCase{"x86", peImage(IMAGE_FILE_MACHINE_I386), false},
                      ForeignCase{"x64HeaderRightAfterDosHeader", peImage(IMAGE_FILE_MACHINE_AMD64, 0x40), true},
                      ForeignCase{"text", "This is not a library.\r\n", false}, ForeignCase{"empty", "", false},
                      ForeignCase{"onlyMz", "MZ", false},
                      ForeignCase{"cutInsideSignature", peImage(IMAGE_FILE_MACHINE_AMD64, 0x80, 0x82), false},
                      ForeignCase{"cutInsideFileHeader", peImage(IMAGE_FILE_MACHINE_AMD64, 0x80, 0x90), false},
                      ForeignCase{"lfanewPastTheEnd", peImage(IMAGE_FILE_MACHINE_AMD64, 0x7FFFFFF0), false},
                      ForeignCase{"lfanewNegative", peImage(IMAGE_FILE_MACHINE_AMD64, -8), false},
                      ForeignCase{"noPeSignature", withoutPeSignature(), false}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

TEST(IsForeignJvmLibrary, ReadsABuiltLibraryAndItsMachinePatched) {
    std::string built = uia::testBinDir() + "programs\\x86_library\\x86_library.dll";
    std::string bytes = uia::readFile(built);
    // Stops before bytes is indexed if the library could not be read.
    ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER)) << built;
    EXPECT_FALSE(isForeignJvmLibrary(built));

    LONG lfanew;
    std::memcpy(&lfanew, &bytes[offsetof(IMAGE_DOS_HEADER, e_lfanew)], sizeof lfanew);
    // The 6 bytes are the signature and the machine field behind it, the range that the patch
    // below relies on.
    ASSERT_LT(size_t(lfanew) + 6, bytes.size());
    WORD amd64 = IMAGE_FILE_MACHINE_AMD64;
    // Only the machine changes, so the different answer for the patched file can come from nothing
    // else in it.
    std::memcpy(&bytes[lfanew + 4], &amd64, sizeof amd64);
    uia::Fixture fixture;
    fixture.write("x64.dll", bytes);
    EXPECT_TRUE(isForeignJvmLibrary(fixture.path("x64.dll")));
}

TEST(IsForeignJvmLibrary, IsFalseForAMissingFile) {
    uia::Fixture fixture;
    EXPECT_FALSE(isForeignJvmLibrary(fixture.path("missing\\jvm.dll")));
}

}  // namespace
