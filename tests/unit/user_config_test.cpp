#include <gtest/gtest.h>

#include <string>

#include "config/config_file.h"
#include "config/settings.h"
#include "config/user_config.h"
#include "uia.h"

namespace {

// A fixture folder as APPDATA and the settings of product "P" with code "C", for the launcher
// C:\Apps\Tool.exe.
struct UserCopyFolder {
    uia::Fixture fixture;
    uia::ScopedVariable appData{"APPDATA", fixture.path("appdata").c_str()};
    Settings settings;
    const std::string modulePath = "C:\\Apps\\Tool.exe";

    UserCopyFolder() {
        fixture.makeDir("appdata");
        settings.productName = "P";
        settings.productCode = "C";
    }
    std::string copy(const std::string& name) const { return fixture.path("appdata\\P\\C\\" + name); }
};

TEST(UsesPerUserCopy, IsTrueOnTheNtFamily) { EXPECT_TRUE(usesPerUserCopy()); }

struct PathCase {
    const char* name;
    const char* productName;
    const char* productCode;
    const char* program;
    const char* expected;  // below APPDATA
};

class PerUserConfigPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(PerUserConfigPath, FollowsTheNamingRule) {
    uia::Fixture fixture;
    std::string appData = fixture.path("appdata");
    uia::ScopedVariable scope("APPDATA", appData.c_str());
    EXPECT_EQ(perUserConfigPath(GetParam().program, GetParam().productName, GetParam().productCode, false),
              appData + GetParam().expected);
}

// The extension is cut at the last dot of the file name: "tool.setup.exe" becomes
// "tool.setup.ini", and the dot in the folder "a.b" is left alone when the program has no
// extension. Empty names still keep their separators, which gives three backslashes in a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, PerUserConfigPath,
    ::testing::Values(PathCase{"reservedCharactersDropped", "My App: Pro*", "X1", "C:\\Apps\\Tool.exe",
                               "\\My App Pro\\X1\\Tool.ini"},
                      PathCase{"allNineDropped", "a\\b?c\"d|e>f<g:h/i*j", "C", "x.exe", "\\abcdefghij\\C\\x.ini"},
                      PathCase{"lastDotOnly", "P", "C", "C:\\a.b\\tool.setup.exe", "\\P\\C\\tool.setup.ini"},
                      PathCase{"noExtension", "P", "C", "C:\\a.b\\tool", "\\P\\C\\tool.ini"},
                      PathCase{"emptyNameAndCode", "", "", "C:\\Tool.exe", "\\\\\\Tool.ini"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PerUserConfigPath, KeepsDoubleByteProductNamesWhole) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    uia::Fixture fixture;
    std::string appData = fixture.path("appdata");
    uia::ScopedVariable scope("APPDATA", appData.c_str());
    EXPECT_EQ(perUserConfigPath(uia::ansi(u8"C:\\表\\表.exe"), uia::ansi(u8"ソフト:表"), "C", false),
              appData + uia::ansi(u8"\\ソフト表\\C\\表.ini"));
}

TEST(PerUserConfigPath, CreatesTheTwoFolderLevelsOnlyWhenAsked) {
    UserCopyFolder folder;
    std::string path = perUserConfigPath("C:\\Tool.exe", "P", "C", false);
    EXPECT_FALSE(uia::fileExists(folder.fixture.path("appdata\\P")));
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", "P", "C", true), path);
    EXPECT_TRUE(uia::fileExists(folder.fixture.path("appdata\\P\\C")));
    EXPECT_FALSE(uia::fileExists(path));
}

TEST(PerUserConfigPath, TakesAnAppDataOfAnyLength) {
    std::string appData = "C:\\" + std::string(300, 'a');
    uia::ScopedVariable scope("APPDATA", appData.c_str());
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", "P", "C", false), appData + "\\P\\C\\Tool.ini");
}

// Without a per-user folder there is no per-user copy: not one at the root of the current drive, nor
// one under the current folder.
TEST(PerUserConfigPath, IsEmptyWithoutAFullAppDataFolder) {
    for (const char* value : {"", "relative\\appdata", "C:relative", "\\rooted"}) {
        uia::ScopedVariable scope("APPDATA", value);
        EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", "P", "C", false), "") << value;
    }
    uia::ScopedVariable unset("APPDATA", nullptr);
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", "P", "C", false), "");
}

// The configuration beside a program and the per-user copy of the launcher.
struct ReadCase {
    const char* name;
    const char* perUserCopy;  // null: no copy
    bool service;
    const char* expected;
};

class ReadJrePath : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadJrePath, PrefersAnExistingPerUserCopy) {
    UserCopyFolder folder;
    folder.fixture.write("app.ini", "[Java Runtime Environment+]\nJRE Path=C:\\FromIni\\\n");
    if (GetParam().perUserCopy) {
        ASSERT_TRUE(uia::writeFile(folder.copy("Tool.ini"), GetParam().perUserCopy));
    }
    folder.settings.isService = GetParam().service;
    LayeredConfigFile config(folder.fixture.path("app.ini"));
    EXPECT_EQ(readJrePath(config, folder.modulePath, folder.settings), GetParam().expected);
}

// The existence of the copy decides, not its content: a copy without the value gives an empty path
// instead of falling back to the configuration beside the program. The section with the plus sign
// counts in that configuration but not in the copy, and a service does not look at the copy at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadJrePath,
    ::testing::Values(ReadCase{"noCopy", nullptr, false, "C:\\FromIni\\"},
                      ReadCase{"copyWithValue", "[Java Runtime Environment]\nJRE Path=C:\\Saved\\\n", false,
                               "C:\\Saved\\"},
                      ReadCase{"copyWithoutValueHidesTheIni", "[Other]\nx=1\n", false, ""},
                      ReadCase{"copyHasNoPlusSection", "[Java Runtime Environment+]\nJRE Path=C:\\Plus\\\n", false,
                               ""},
                      ReadCase{"serviceIgnoresTheCopy", "[Java Runtime Environment]\nJRE Path=C:\\Saved\\\n", true,
                               "C:\\FromIni\\"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct SaveCase {
    const char* name;
    const char* pairProduct;  // relative to the fixture unless it has a drive; empty for none
    bool service;
    bool ownCopy;   // the launcher's per-user copy is written
    bool pairCopy;  // the pair's per-user copy
    bool pairIni;   // the pair's configuration beside it
};

class SaveJrePath : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveJrePath, WritesThePerUserCopiesOrThePairConfiguration) {
    const SaveCase& c = GetParam();
    UserCopyFolder folder;
    folder.fixture.makeDir("pair");
    folder.settings.isService = c.service;
    std::string pair = c.pairProduct;
    if (!pair.empty()) folder.settings.pairProduct = pair[1] == ':' ? pair : folder.fixture.path(pair);
    saveJrePath(folder.settings, folder.modulePath, "C:\\Runtime\\");

    auto savedIn = [](const std::string& path) {
        return ConfigFile(path).getValue(L"Java Runtime Environment", L"JRE Path");
    };
    EXPECT_EQ(savedIn(folder.copy("Tool.ini")), c.ownCopy ? "C:\\Runtime\\" : "");
    EXPECT_EQ(savedIn(folder.copy("App64.ini")), c.pairCopy ? "C:\\Runtime\\" : "");
    EXPECT_EQ(savedIn(folder.fixture.path("pair\\App64.ini")), c.pairIni ? "C:\\Runtime\\" : "");
}

// A normal launcher writes its own copy and, for a pair, a second copy under the pair's name. A
// service writes no per-user copy, just the configuration beside the pair, and without a pair it
// saves nothing. A pair path without an extension is skipped, but the launcher's own copy is still
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveJrePath,
    ::testing::Values(SaveCase{"noPairStillKeepsTheOwnCopy", "", false, true, false, false},
                      SaveCase{"pairGetsItsCopyToo", "pair\\App64.exe", false, true, true, false},
                      SaveCase{"pairWithoutDotGetsNothing", "C:\\pair\\App64", false, true, false, false},
                      SaveCase{"serviceWritesThePairConfiguration", "pair\\App64.exe", true, false, false, true},
                      SaveCase{"serviceWithoutPairWritesNothing", "", true, false, false, false}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
