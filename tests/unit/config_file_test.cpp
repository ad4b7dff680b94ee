#include <gtest/gtest.h>
#include <windows.h>

#include "app/util/text.h"
#include "config/config_file.h"
#include "config/settings.h"
#include "uia.h"

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    uia::Fixture fixture;
    std::string ini = fixture.path("app.ini");
};

TEST_F(ConfigFileTest, ReadsLongValuesWhole) {
    // 300 and 65536 characters: a value must come back whole whatever its length, so a fixed
    // buffer in the reader would fail here.
    std::string longValue(300, 'x'), hugeValue(64 * 1024, 'y');
    fixture.write("app.ini", "[Application]\nCmd=" + longValue + "\nHuge=" + hugeValue + "\n");
    ConfigFile config(ini);
    EXPECT_EQ(config.getValue(L"Application", L"Cmd"), longValue);
    EXPECT_EQ(config.getValue(L"Application", L"Huge"), hugeValue);
    EXPECT_EQ(config.getValue(L"Application", L"Missing"), "");
}

TEST_F(ConfigFileTest, PlusSectionSuppliesMissingOrEmptyKeys) {
    // JRE Path is present but empty in the base section, which counts as missing, while the filled
    // Main Class wins over the plus section.
    fixture.write("app.ini",
                  "[Java Runtime Environment]\nMain Class=a.B\nJRE Path=\n"
                  "[Java Runtime Environment+]\nVirtual Machine Parameters=-Xmx512m\nJRE Path= C:\\jre\n"
                  "Main Class=ignored\n");
    LayeredConfigFile layered(ini);
    // getValue puts one space before a value taken from the plus section, so that it can be
    // appended to a list. The space after "JRE Path=" in the file is not the one seen below: the
    // profile rules strip it.
    EXPECT_EQ(layered.getValue(L"Java Runtime Environment", L"Virtual Machine Parameters"), " -Xmx512m");
    EXPECT_EQ(layered.getValue(L"Java Runtime Environment", L"JRE Path"), " C:\\jre");
    EXPECT_EQ(layered.getValue(L"Java Runtime Environment", L"Main Class"), "a.B");
    EXPECT_EQ(layered.getValue(L"Java Runtime Environment", L"Cmd"), "");
    ConfigFile plain(ini);
    EXPECT_EQ(plain.getValue(L"Java Runtime Environment", L"Virtual Machine Parameters"), "");
}

// Each section is read whole; a key reads as GetPrivateProfileStringA reads it.
TEST_F(ConfigFileTest, SectionReadGivesWhatTheProfileFunctionGives) {
    fixture.write("app.ini",
                  "[Application]\n"
                  "  Spaced Key   =   spaced value  \n"
                  "Quoted=\"  inside quotes \"\n"
                  "Single='single'\n"
                  "Unbalanced=\"open\n"
                  "Lone=\"\n"
                  "Inner=a \"b\" c\n"
                  "Equals=a=b=c\n"
                  "Empty=\n"
                  "Bare\n"
                  "; Commented=no\n"
                  "Twice=first\n"
                  "TWICE=second\n"
                  "Tab=\tvalue\t\n"
                  "Semi;colon=kept\n"
                  "   ; Indented=comment\n"
                  "[Not closed=value\n"
                  "Mixed = \"quoted' \n"
                  "[application]\n"
                  "Other Case=merged or not\n");
    const wchar_t* keys[] = {L"Spaced Key", L"spaced key", L"Quoted", L"Single", L"Unbalanced", L"Lone", L"Inner",
                             L"Equals", L"Empty", L"Bare", L"Commented", L"Twice", L"Tab", L"Semi;colon",
                             L"Indented", L"[Not closed", L"Mixed", L"Other Case", L"Missing"};
    ConfigFile config(ini);
    for (const wchar_t* key : keys) {
        std::string name = narrowName(key);
        char expected[256] = {};
        GetPrivateProfileStringA("Application", name.c_str(), "", expected, sizeof expected, ini.c_str());
        EXPECT_EQ(config.getValue(L"Application", key), expected) << name;
    }
}

// The settings pass over one reader, for a launcher of another folder than the test's.
Settings settingsOf(const std::string& ini) {
    LayeredConfigFile config(ini);
    Settings settings;
    EXPECT_TRUE(readSettings(config, "C:\\Apps\\app.exe", settings));
    return settings;
}

// Quotes group the words of "Cmd" and "Virtual Machine Parameters" as on the command line: those two
// keep them; a value in quotes of its own loses them, as the profile functions read it.
TEST_F(ConfigFileTest, WordListsKeepTheirQuotes) {
    fixture.write("app.ini",
                  "[Java Runtime Environment]\nMain Class=\"com.example.Main\"\n"
                  "Virtual Machine Parameters=\"-Dx=a b\"\n"
                  "[Application]\nCmd=\"a b\" \"c d\"\nOutput File='out.txt'\n");
    Settings settings = settingsOf(ini);
    EXPECT_EQ(settings.mainClass, "com/example/Main");
    EXPECT_EQ(settings.vmParameters, "\"-Dx=a b\"");
    EXPECT_EQ(settings.commandArguments, "\"a b\" \"c d\"");
    EXPECT_EQ(settings.outputFile, "out.txt");
    fixture.write("app.ini", "[Java Runtime Environment]\nMain Class=M\n[Application+]\nCmd=\"a b\"\n");
    EXPECT_EQ(settingsOf(ini).commandArguments, " \"a b\"");
}

TEST_F(ConfigFileTest, ScalarsFromThePlusSectionGetNoSpace) {
    fixture.write("app.ini",
                  "[Java Runtime Environment+]\nMain Class=com.example.Main\nJRE Path=C:\\jre\n"
                  "Library Path=lib\nSystem Path=C:\\sys\nVirtual Machine Parameters=-Xmx1m\n"
                  "[Application+]\nPair Product=C:\\App64.exe\nOutput File=out.txt\nCmd=word\n");
    Settings settings = settingsOf(ini);
    EXPECT_EQ(settings.mainClass, "com/example/Main");
    EXPECT_EQ(settings.jrePath, "C:\\jre");
    EXPECT_EQ(settings.libraryPath, "lib");
    EXPECT_EQ(settings.systemPath, "C:\\sys");
    EXPECT_EQ(settings.pairProduct, "C:\\App64.exe");
    EXPECT_EQ(settings.outputFile, "out.txt");
    // Lists are appended to: they keep the space.
    EXPECT_EQ(settings.vmParameters, " -Xmx1m");
    EXPECT_EQ(settings.commandArguments, " word");
}

TEST_F(ConfigFileTest, AReaderReadsEachSectionOnceAndSeesItsOwnWrites) {
    fixture.write("app.ini", "[Application]\nCmd=before\n");
    ConfigFile config(ini);
    EXPECT_EQ(config.getValue(L"Application", L"Cmd"), "before");
    // The change is made behind the reader's back: config still answers from the section it read
    // earlier, and only a new reader sees "after".
    fixture.write("app.ini", "[Application]\nCmd=after\n");
    EXPECT_EQ(config.getValue(L"Application", L"Cmd"), "before");
    EXPECT_EQ(ConfigFile(ini).getValue(L"Application", L"Cmd"), "after");
    config.setValue(L"Application", L"Cmd", "written");
    EXPECT_EQ(config.getValue(L"Application", L"Cmd"), "written");
}

using uia::Encoding;

struct WriteCase {
    const char* name;
    Encoding encoding;  // a legacy file is in the process's code page
    std::wstring before;
    std::wstring after;
};

class SetValue : public ConfigFileTest, public ::testing::WithParamInterface<WriteCase> {};

// The one write ("JRE Path") keeps every other line and the file's encoding, and reads back.
TEST_P(SetValue, KeepsTheRestOfTheFileAndItsEncoding) {
    const WriteCase& c = GetParam();
    fixture.write("app.ini", uia::iniBytes(c.before, c.encoding, CP_ACP));
    ConfigFile config(ini);
    config.setValue(L"Java Runtime Environment", L"JRE Path", "C:\\new\\");
    EXPECT_EQ(uia::readFile(ini), uia::iniBytes(c.after, c.encoding, CP_ACP));
    EXPECT_EQ(config.getValue(L"Java Runtime Environment", L"JRE Path"), "C:\\new\\");
    EXPECT_EQ(ConfigFile(ini).getValue(L"Java Runtime Environment", L"JRE Path"), "C:\\new\\");
}

// Characters of the process's code page, beyond ASCII.
const std::wstring kLocal = GetACP() == 932 ? L"\u8868\u30bd" : L"Caf\u00e9";

INSTANTIATE_TEST_SUITE_P(
    Cases, SetValue,
    ::testing::Values(
        WriteCase{"replacedInPlace", Encoding::Utf16,
                  L"[A]\r\n; \u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600\r\nx=1\r\n[java runtime environment]\r\n"
                  L"  jre path = old\r\nMain Class=M\r\n",
                  L"[A]\r\n; \u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600\r\nx=1\r\n[java runtime environment]\r\n"
                  L"  JRE Path=C:\\new\\\r\nMain Class=M\r\n"},
        WriteCase{"addedToItsSection", Encoding::Utf8WithBom,
                  L"[Java Runtime Environment]\r\nMain Class=M\r\n\r\n[B]\r\ny=2\r\n",
                  L"[Java Runtime Environment]\r\nMain Class=M\r\nJRE Path=C:\\new\\\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"sectionAddedWithTheFilesLineBreak", Encoding::Utf8, L"[B]\ny=\u00e9\u4e2d",
                  L"[B]\ny=\u00e9\u4e2d\n[Java Runtime Environment]\nJRE Path=C:\\new\\\n"},
        WriteCase{"keyWithoutValue", Encoding::Legacy,
                  L"; " + kLocal + L"\r\n[Java Runtime Environment]\r\nJRE Path\r\n",
                  L"; " + kLocal + L"\r\n[Java Runtime Environment]\r\nJRE Path=C:\\new\\\r\n"},
        WriteCase{"firstSectionOfTheName", Encoding::Legacy,
                  L"[Java Runtime Environment]\r\nx=" + kLocal + L"\r\n[Java Runtime Environment]\r\nJRE Path=later\r\n",
                  L"[Java Runtime Environment]\r\nx=" + kLocal +
                      L"\r\nJRE Path=C:\\new\\\r\n[Java Runtime Environment]\r\nJRE Path=later\r\n"},
        WriteCase{"newFile", Encoding::Utf8, L"", L"[Java Runtime Environment]\r\nJRE Path=C:\\new\\\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, ListsSectionNamesAndWritesValues) {
    fixture.write("app.ini", "[One]\na=1\n[Two]\n[x=y]\nb=2\n");
    ConfigFile config(ini);
    config.setValue(L"Three", L"JRE Path", "C:\\jre\\");
    // Names come in file order, the empty section Two included. Writing to the unknown section
    // Three created it at the end.
    EXPECT_EQ(config.getSectionNames(), (std::vector<std::string>{"One", "Two", "x=y", "Three"}));
    EXPECT_EQ(config.getValue(L"Three", L"JRE Path"), "C:\\jre\\");
    // A name is listed whole, so a section whose name holds '=' is read.
    EXPECT_EQ(config.getValue(L"x=y", L"b"), "2");
}

TEST_F(ConfigFileTest, SettingsPassMatchesWordsInAnyCase) {
    fixture.write("app.ini",
                  "[Product Information]\nProduct Name=My App\nProduct Code=X1\n"
                  "[Java Runtime Environment]\nMain Class=com.example.Main\nSystem Path=C:\\sys\n"
                  "[Application]\nFailure Check=YES\nOverride WorkingDir=yes\nPair Return Code=no\n"
                  "Application Type=Service\nPair Product=C:\\App64.exe\nEmbedded Jar=yES\n"
                  "[Java Runtime Environment+]\nLibrary Path=lib\n");
    Settings settings = settingsOf(ini);
    EXPECT_EQ(settings.mainClass, "com/example/Main");
    EXPECT_EQ(settings.productName, "My App");
    EXPECT_EQ(settings.productCode, "X1");
    EXPECT_TRUE(settings.showExceptionDialog);
    EXPECT_TRUE(settings.overrideWorkingDir);
    EXPECT_FALSE(settings.pairReturnCode);
    EXPECT_TRUE(settings.isService);
    EXPECT_TRUE(settings.embeddedJar);
    EXPECT_EQ(settings.systemPath, "C:\\sys");
    EXPECT_EQ(settings.libraryPath, "lib");
    EXPECT_EQ(settings.pairProduct, "C:\\App64.exe");
}

TEST_F(ConfigFileTest, WordsFromAPlusSectionAreTakenAsWritten) {
    fixture.write("app.ini", "[Java Runtime Environment]\nMain Class=M\n[Application+]\nFailure Check=Yes\n"
                             "[Java Runtime Environment+]\nJVM Type=server\n");
    Settings settings = settingsOf(ini);
    EXPECT_TRUE(settings.showExceptionDialog);
    EXPECT_EQ(settings.policy.jvmType, JvmType::Server);
}

struct DisplayCase {
    const char* lines;  // of section "Display"
    bool shadow;
    bool preferNative;
};

class DisplaySettings : public ConfigFileTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplaySettings, ShadowIsTrueAndNativeIsYesInAnyCase) {
    fixture.write("app.ini", std::string("[Java Runtime Environment]\nMain Class=M\n[Display]\nSplash Screen=s.bmp\n") +
                                 GetParam().lines);
    Settings settings = settingsOf(ini);
    EXPECT_EQ(settings.splash.image, "s.bmp");
    EXPECT_EQ(settings.splash.shadow, GetParam().shadow);
    EXPECT_EQ(settings.splash.preferNative, GetParam().preferNative);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DisplaySettings,
    ::testing::Values(DisplayCase{"Splash Screen Shadow=true\nPreffer Native Splash Screen=YES\n", true, true},
                      DisplayCase{"Splash Screen Shadow=True\nPreffer Native Splash Screen=yes\n", true, true},
                      DisplayCase{"Splash Screen Shadow=TRUE\nPreffer Native Splash Screen=true\n", true, false},
                      DisplayCase{"Splash Screen Shadow=yes\n", false, false}, DisplayCase{"", false, false}));

// One INI line and whether the modern sources stay on. Only "no" in some mix of case turns them
// off; an absent key, an empty value and "None" leave them on.
struct ModernRuntimesCase {
    const char* line;  // of section "Java Runtime Environment"
    bool searched;
};

// ConfigFileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ModernRuntimesSetting : public ConfigFileTest, public ::testing::WithParamInterface<ModernRuntimesCase> {};

TEST_P(ModernRuntimesSetting, OnlyNoInAnyCaseTurnsTheModernSourcesOff) {
    fixture.write("app.ini", std::string("[Java Runtime Environment]\nMain Class=M\n") + GetParam().line + "\n");
    Settings settings = settingsOf(ini);
    EXPECT_EQ(settings.policy.modernRuntimes, GetParam().searched);
}

INSTANTIATE_TEST_SUITE_P(Values, ModernRuntimesSetting,
                         ::testing::Values(ModernRuntimesCase{"", true}, ModernRuntimesCase{"Modern Runtimes=No", false},
                                           ModernRuntimesCase{"Modern Runtimes=nO", false},
                                           ModernRuntimesCase{"Modern Runtimes=Yes", true},
                                           ModernRuntimesCase{"Modern Runtimes=", true}));

struct ConfigPathCase {
    const char* program;
    const char* expected;  // null: no configuration path
};

class ConfigPathFor : public ::testing::TestWithParam<ConfigPathCase> {};

TEST_P(ConfigPathFor, ReplacesTheTextAfterTheLastDot) {
    std::string path;
    bool found = configPathFor(GetParam().program, path);
    // An ASSERT, so that a path found where none is expected ends the test before the null pointer
    // is compared with a string.
    ASSERT_EQ(found, GetParam().expected != nullptr);
    if (found) {
        EXPECT_EQ(path, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigPathFor,
                         ::testing::Values(ConfigPathCase{"C:\\Apps\\MyApp.exe", "C:\\Apps\\MyApp.ini"},
                                           ConfigPathCase{"C:\\Apps\\my.settings.exe", "C:\\Apps\\my.settings.ini"},
                                           ConfigPathCase{"C:\\dir.d\\app", "C:\\dir.ini"},
                                           ConfigPathCase{"C:\\Apps\\app", nullptr}));

// text is a std::string and not a char pointer, so that a case can hold NUL characters.
struct SplitListCase {
    std::string text;
    std::vector<std::string> items;
};

class SplitList : public ::testing::TestWithParam<SplitListCase> {};

TEST_P(SplitList, KeepsInnerEmptyItemsButNoTrailingOne) {
    EXPECT_EQ(splitList(GetParam().text, ";"), GetParam().items);
}

// A separator ends an item, and the rest after the last one counts only when it is not empty: ";"
// gives one empty item, "" gives none. In the last case the 5 characters split into "a", NUL, "b"
// and a single NUL, so NUL is neither an end nor a separator.
INSTANTIATE_TEST_SUITE_P(Cases, SplitList,
                         ::testing::Values(SplitListCase{"", {}}, SplitListCase{"a", {"a"}},
                                           SplitListCase{"a;;b", {"a", "", "b"}}, SplitListCase{"a;", {"a"}},
                                           SplitListCase{";a", {"", "a"}}, SplitListCase{";", {""}},
                                           SplitListCase{"1.6;1.5;", {"1.6", "1.5"}},
                                           SplitListCase{std::string("a\0b;\0", 5), {std::string("a\0b", 3), std::string(1, '\0')}}));

}  // namespace
