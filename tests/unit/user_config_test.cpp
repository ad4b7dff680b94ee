/*
 * Checks where the per-user configuration copy lives, when it is read in place of the
 * configuration beside the program, and where a chosen runtime path is saved. The tests point
 * APPDATA at a fixture folder through AppData, which puts the old value back at the end, so the
 * user's real folder stays out of it. The path tests compare plain strings, and the read and save
 * tests then work on files under those paths. Being a service or having a pair product changes
 * which files are used.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/launcher.h"
#include "config/config_file.h"
#include "config/user_config.h"
#include "uia.h"

namespace {

// APPDATA set (or, when empty, removed) for one test.
class AppData {
public:
    // The old value is read in the initialiser, before the body replaces it. Passing a null value
    // to SetEnvironmentVariableA removes the variable instead of setting it to an empty text.
    explicit AppData(const std::string& value) : saved_(uia::environmentVariable("APPDATA")) {
        SetEnvironmentVariableA("APPDATA", value.empty() ? nullptr : value.c_str());
    }
    ~AppData() { SetEnvironmentVariableA("APPDATA", saved_.empty() ? nullptr : saved_.c_str()); }

private:
    std::string saved_;
};

// A fixture folder as APPDATA and a launcher of product "P" with code "C".
struct UserCopyFolder {
    // The order of these members matters. appData asks the fixture for its path, so the fixture
    // has to be built first, and on the way out APPDATA is restored before the fixture goes.
    uia::Fixture fixture;
    AppData appData{fixture.path("appdata")};
    Launcher launcher;

    UserCopyFolder() {
        // Just the top folder is made here. The levels P and C are left out so that tests can see
        // whether the code under test creates them.
        fixture.makeDir("appdata");
        launcher.productName = "P";
        launcher.productCode = "C";
    }
    std::string copy(const std::string& name) const { return fixture.path("appdata\\P\\C\\" + name); }
};

// With no backslash, find_last_of returns npos, and adding 1 wraps to 0, so the whole text is
// returned.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// The per-user copy is named after the running program, which here is the test program, so its
// name has to be looked up.
std::string moduleBaseName() {
    std::string path;
    EXPECT_TRUE(getModulePath(path));
    std::string name = fileName(path);
    return name.substr(0, name.find_last_of('.'));
}

TEST(UsesPerUserCopy, IsTrueOnTheNtFamily) {
    Launcher launcher;
    EXPECT_TRUE(usesPerUserCopy(launcher));
}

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
    AppData scope(appData);
    Launcher launcher;
    launcher.productName = GetParam().productName;
    launcher.productCode = GetParam().productCode;
    EXPECT_EQ(perUserConfigPath(GetParam().program, launcher, false), appData + GetParam().expected);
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
    AppData scope(appData);
    Launcher launcher;
    // In code page 932 both ソ and 表 end in a byte equal to a backslash. Dropping reserved
    // characters byte by byte would cut them in half, while the real colon between them must go.
    launcher.productName = uia::ansi(u8"ソフト:表");
    launcher.productCode = "C";
    EXPECT_EQ(perUserConfigPath(uia::ansi(u8"C:\\表\\表.exe"), launcher, false),
              appData + uia::ansi(u8"\\ソフト表\\C\\表.ini"));
}

TEST(PerUserConfigPath, CreatesTheTwoFolderLevelsOnlyWhenAsked) {
    UserCopyFolder folder;
    std::string path = perUserConfigPath("C:\\Tool.exe", folder.launcher, false);
    EXPECT_FALSE(uia::fileExists(folder.fixture.path("appdata\\P")));
    // Asking for the folders must not change the path. The file itself is not created, as the last
    // check shows.
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", folder.launcher, true), path);
    EXPECT_TRUE(uia::fileExists(folder.fixture.path("appdata\\P\\C")));
    EXPECT_FALSE(uia::fileExists(path));
}

TEST(PerUserConfigPath, IsEmptyForAnAppDataThatDoesNotFitAPath) {
    // Three characters plus 257 make 260, which leaves no room for the terminator in a MAX_PATH
    // buffer of 260.
    AppData scope("C:\\" + std::string(257, 'a'));
    Launcher launcher;
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", launcher, true), "");
    // This nested object is destroyed first and puts the long value back, then scope restores the
    // original. With APPDATA removed, the path simply starts at the separators.
    AppData unset("");
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", launcher, false), "\\\\\\Tool.ini");
}

TEST(PairUserConfigPath, IsNamedAfterThePairProduct) {
    UserCopyFolder folder;
    // Without a pair product there is nothing to name the file after, so the path is empty.
    EXPECT_EQ(pairUserConfigPath(folder.launcher), "");
    folder.launcher.pairProduct = "D:\\x64\\App64.exe";
    EXPECT_EQ(pairUserConfigPath(folder.launcher), folder.copy("App64.ini"));
    EXPECT_TRUE(uia::fileExists(folder.fixture.path("appdata\\P\\C")));
}

// The configuration beside a program and the per-user copy of the running test program.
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
        ASSERT_TRUE(uia::writeFile(folder.copy(moduleBaseName() + ".ini"), GetParam().perUserCopy));
    }
    folder.launcher.isService = GetParam().service;
    LayeredConfigFile config(folder.fixture.path("app.ini"));
    EXPECT_EQ(readJrePath(folder.launcher, config), GetParam().expected);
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
    // The pair's folder must exist beforehand so that a configuration file can be written beside
    // the pair.
    folder.fixture.makeDir("pair");
    folder.launcher.isService = c.service;
    std::string pair = c.pairProduct;
    // A colon in second place marks a path with a drive, which is used as it stands. Other names
    // are placed inside the fixture.
    if (!pair.empty()) folder.launcher.pairProduct = pair[1] == ':' ? pair : folder.fixture.path(pair);
    saveJrePath(folder.launcher, "C:\\Runtime\\");

    auto savedIn = [](const std::string& path) {
        return ConfigFile(path).getValue(L"Java Runtime Environment", L"JRE Path");
    };
    // All three places are checked for every row, so a value written to the wrong file fails the
    // test as surely as a missing one. A file that does not exist reads as an empty value.
    EXPECT_EQ(savedIn(folder.copy(moduleBaseName() + ".ini")), c.ownCopy ? "C:\\Runtime\\" : "");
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
