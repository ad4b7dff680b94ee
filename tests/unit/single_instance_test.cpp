#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "single_instance/argument_area.h"
#include "single_instance/channel_pipe.h"
#include "single_instance/single_instance.h"
#include "uia.h"

namespace {

using Arguments = std::vector<std::string>;

struct AreaCase {
    const char* name;
    Arguments sent;
    Arguments received;
};

class ArgumentArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ArgumentArea, ArrivesAsTheFormatAllows) {
    char area[kArgumentAreaSize];
    std::memset(area, 'x', sizeof area);  // what an earlier, longer request left behind
    ASSERT_TRUE(writeArgumentArea(GetParam().sent, area));
    EXPECT_EQ(readArgumentArea(area), GetParam().received);
}

// Each string costs its length plus a terminator, so the last row takes 500 + 1 + 537 + 1 = 1039
// bytes. An empty string after the first position reads as the end of the list, which is why "b"
// is lost in the middle case, while a leading empty one is kept if more follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentArea,
    ::testing::Values(AreaCase{"InOrder", {"a", "b c", "C:\\x y\\z.txt"}, {"a", "b c", "C:\\x y\\z.txt"}},
                      AreaCase{"NoneIsNone", {}, {}}, AreaCase{"OneEmptyIsNone", {""}, {}},
                      AreaCase{"EmptyInTheMiddleEndsTheList", {"a", "", "b"}, {"a"}},
                      AreaCase{"LeadingEmptyKeptBeforeMore", {"", "b"}, {"", "b"}},
                      AreaCase{"AnsiBytesUnchanged", {"\xe9t\xe9", "\xff"}, {"\xe9t\xe9", "\xff"}},
                      AreaCase{"Exactly1039Bytes", {std::string(500, 'p'), std::string(537, 'q')},
                               {std::string(500, 'p'), std::string(537, 'q')}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(ArgumentArea, RefusesOneByteMoreThan1039) {
    char area[kArgumentAreaSize];
    // The terminators decide: 500 + 1 + 538 + 1 is 1040 and is refused, as is a single string of
    // 1039 + 1. The string of 1038 characters takes exactly 1039 bytes and fits.
    EXPECT_FALSE(writeArgumentArea({std::string(500, 'p'), std::string(538, 'q')}, area));
    EXPECT_FALSE(writeArgumentArea({std::string(1039, 'p')}, area));
    EXPECT_TRUE(writeArgumentArea({std::string(1038, 'p')}, area));
}

// The area is shared memory another process wrote: the reader stays inside it and drops
// a string that is not terminated within it.
TEST(ArgumentArea, ReaderStaysInsideAnUnterminatedArea) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const DWORD page = system.dwPageSize;
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    // The area ends right where the inaccessible page begins, so reading a single byte too far
    // faults instead of passing unnoticed.
    char* area = pages + page - kArgumentAreaSize;

    std::memset(area, 'x', kArgumentAreaSize);
    area[kArgumentAreaSize - 1] = 0;  // the last byte only ever follows the list
    EXPECT_EQ(readArgumentArea(area), Arguments{});
    // Now "xxx" is terminated and is returned. The bytes after it run on to the final byte without
    // a terminator of their own, so they yield no second entry.
    area[3] = 0;
    EXPECT_EQ(readArgumentArea(area), Arguments{"xxx"});

    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(ChannelName, ReplacesEveryBackslash) {
    EXPECT_EQ(channelName("C:\\Apps\\Tool\\run.exe"), "C:_Apps_Tool_run.exe");
    EXPECT_EQ(channelName("\\\\server\\share\\a.exe"), "__server_share_a.exe");
}

TEST(ChannelName, KeepsDoubleByteCharactersWhole) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    // In code page 932 the second byte of both characters is 0x5C, the value of a backslash. A
    // replacement that went byte by byte would turn it into an underscore and spoil the character.
    EXPECT_EQ(channelName(uia::ansi(u8"C:\\表\\ソ.exe")), uia::ansi(u8"C:_表_ソ.exe"));
}

struct Sid {
    explicit Sid(const char* text) { ConvertStringSidToSidA(text, &sid); }
    ~Sid() { LocalFree(sid); }
    PSID sid = nullptr;
};

TEST(PipeName, OneForEachUserSessionAndExecutable) {
    Sid alice("S-1-5-21-1-2-3-1001"), bob("S-1-5-21-1-2-3-1002");
    ASSERT_TRUE(alice.sid && bob.sid);
    std::string channel = channelName("C:\\Apps\\Tool\\run.exe");
    std::string name = pipeName(channel, 1, alice.sid);
    EXPECT_EQ(name.compare(0, 9, "\\\\.\\pipe\\"), 0) << name;
    EXPECT_EQ(name, pipeName(channel, 1, alice.sid));
    std::set<std::string> names{name, pipeName(channel, 2, alice.sid), pipeName(channel, 1, bob.sid),
                                pipeName(channelName("C:\\Apps\\Tool\\Run.exe"), 1, alice.sid)};
    EXPECT_EQ(names.size(), 4u);
}

// A pipe name may have 256 characters, and none of them a backslash after the prefix.
TEST(PipeName, TheLongestModulePathGivesANameThePipeSystemTakes) {
    Sid user("S-1-5-21-4294967295-4294967295-4294967295-4294967295");
    ASSERT_TRUE(user.sid);
    std::string name = pipeName(channelName("C:\\" + std::string(MAX_PATH - 4, 'x')), 0xFFFFFFFF, user.sid);
    EXPECT_LE(name.size(), 256u);
    EXPECT_EQ(name.find('\\', 9), std::string::npos);
}

}  // namespace
