#include <gtest/gtest.h>

#include <string>

#include "app/launcher.h"
#include "config/config_file.h"
#include "config/user_config.h"
#include "uia.h"

namespace {

// APPDATA pointed into a fixture for one test.
class AppData {
public:
    explicit AppData(const std::string& value) : saved_(uia::environmentVariable("APPDATA")) {
        SetEnvironmentVariableA("APPDATA", value.c_str());
    }
    ~AppData() { SetEnvironmentVariableA("APPDATA", saved_.empty() ? nullptr : saved_.c_str()); }

private:
    std::string saved_;
};

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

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

INSTANTIATE_TEST_SUITE_P(
    Cases, PerUserConfigPath,
    ::testing::Values(PathCase{"reservedCharactersDropped", "My App: Pro*", "X1", "C:\\Apps\\Tool.exe",
                               "\\My App Pro\\X1\\Tool.ini"},
                      PathCase{"allNineDropped", "a\\b?c\"d|e>f<g:h/i*j", "C", "x.exe", "\\abcdefghij\\C\\x.ini"},
                      PathCase{"lastDotOnly", "P", "C", "C:\\a.b\\tool.setup.exe", "\\P\\C\\tool.setup.ini"},
                      PathCase{"noExtension", "P", "C", "C:\\a.b\\tool", "\\P\\C\\tool.ini"},
                      PathCase{"emptyNameAndCode", "", "", "C:\\Tool.exe", "\\\\\\Tool.ini"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PerUserConfigPath, CreatesTheTwoFolderLevelsOnlyWhenAsked) {
    uia::Fixture fixture;
    AppData scope(fixture.path("appdata"));
    fixture.makeDir("appdata");
    Launcher launcher;
    launcher.productName = "Product";
    launcher.productCode = "Code";
    std::string path = perUserConfigPath("C:\\Tool.exe", launcher, false);
    EXPECT_FALSE(uia::fileExists(fixture.path("appdata\\Product")));
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", launcher, true), path);
    EXPECT_TRUE(uia::fileExists(fixture.path("appdata\\Product\\Code")));
    EXPECT_FALSE(uia::fileExists(path));
}

TEST(PerUserConfigPath, IsEmptyForAnAppDataThatDoesNotFitAPath) {
    AppData scope("C:\\" + std::string(257, 'a'));
    Launcher launcher;
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", launcher, true), "");
    AppData unset("");
    EXPECT_EQ(perUserConfigPath("C:\\Tool.exe", launcher, false), "\\\\\\Tool.ini");
}

TEST(PairUserConfigPath, IsNamedAfterThePairProduct) {
    uia::Fixture fixture;
    AppData scope(fixture.path("appdata"));
    fixture.makeDir("appdata");
    Launcher launcher;
    launcher.productName = "P";
    launcher.productCode = "C";
    EXPECT_EQ(pairUserConfigPath(launcher), "");
    launcher.pairProduct = "D:\\x64\\App64.exe";
    EXPECT_EQ(pairUserConfigPath(launcher), fixture.path("appdata\\P\\C\\App64.ini"));
    EXPECT_TRUE(uia::fileExists(fixture.path("appdata\\P\\C")));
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
    uia::Fixture fixture;
    AppData scope(fixture.path("appdata"));
    fixture.write("app.ini",
                  "[Java Runtime Environment+]\nJRE Path=C:\\FromIni\\\n");
    if (GetParam().perUserCopy)
        fixture.write("appdata\\P\\C\\" + moduleBaseName() + ".ini", GetParam().perUserCopy);
    Launcher launcher;
    launcher.productName = "P";
    launcher.productCode = "C";
    launcher.isService = GetParam().service;
    LayeredConfigFile config(fixture.path("app.ini"));
    EXPECT_EQ(readJrePath(launcher, config), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadJrePath,
    ::testing::Values(ReadCase{"noCopy", nullptr, false, " C:\\FromIni\\"},
                      ReadCase{"copyWithValue", "[Java Runtime Environment]\nJRE Path=C:\\Saved\\\n", false,
                               "C:\\Saved\\"},
                      ReadCase{"copyWithoutValueHidesTheIni", "[Other]\nx=1\n", false, ""},
                      ReadCase{"copyHasNoPlusSection", "[Java Runtime Environment+]\nJRE Path=C:\\Plus\\\n", false,
                               ""},
                      ReadCase{"serviceIgnoresTheCopy", "[Java Runtime Environment]\nJRE Path=C:\\Saved\\\n", true,
                               " C:\\FromIni\\"}),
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
    uia::Fixture fixture;
    AppData scope(fixture.path("appdata"));
    fixture.makeDir("appdata");
    fixture.makeDir("pair");
    Launcher launcher;
    launcher.productName = "P";
    launcher.productCode = "C";
    launcher.isService = c.service;
    std::string pair = c.pairProduct;
    if (!pair.empty()) launcher.pairProduct = pair[1] == ':' ? pair : fixture.path(pair);
    saveJrePath(launcher, "C:\\Runtime\\");

    auto savedIn = [](const std::string& path) {
        return ConfigFile(path).getValue(L"Java Runtime Environment", L"JRE Path");
    };
    std::string own = fixture.path("appdata\\P\\C\\" + moduleBaseName() + ".ini");
    EXPECT_EQ(savedIn(own), c.ownCopy ? "C:\\Runtime\\" : "");
    EXPECT_EQ(savedIn(fixture.path("appdata\\P\\C\\App64.ini")), c.pairCopy ? "C:\\Runtime\\" : "");
    EXPECT_EQ(savedIn(fixture.path("pair\\App64.ini")), c.pairIni ? "C:\\Runtime\\" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveJrePath,
    ::testing::Values(SaveCase{"noPairStillKeepsTheOwnCopy", "", false, true, false, false},
                      SaveCase{"pairGetsItsCopyToo", "pair\\App64.exe", false, true, true, false},
                      SaveCase{"pairWithoutDotGetsNothing", "C:\\pair\\App64", false, true, false, false},
                      SaveCase{"serviceWritesThePairConfiguration", "pair\\App64.exe", true, false, false, true},
                      SaveCase{"serviceWithoutPairWritesNothing", "", true, false, false, false}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
