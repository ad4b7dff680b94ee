// Languages and paths through the real executable: the launcher, its runtime, its jars and its
// per-user copy in folders of any script and beyond 260 characters, the INI in each encoding, and in
// the legacy code page the names it cannot represent (arguments of every script: MainArguments of
// jvm_hosting_test.cpp). The test program runs in UTF-8 (utf8_process.manifest): every text here is
// UTF-8.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bridge_jvm/bridge_runtime.h"
#include "integration/jvm_hosting_fixture.h"
#include "integration/text_checks.h"
#include "stub_jvm/stub_runtime.h"
#include "uia.h"

namespace {

using Lines = std::vector<std::string>;

const char kExplanation[] =
    "\n\nWhere Windows runs the program in UTF-8 (Windows 10 version 1903 and later, unless the program was "
    "built for the legacy code page), every name and text can be used. Here, use only characters of this code page.";

using hosting::JvmHosting;
using hosting::kClassPathIni;
using stubjvm::Outcome;

// The VM was given this option (the options also hold what the launcher adds of its own).
::testing::AssertionResult hasOption(const Outcome& outcome, const std::string& option) {
    for (const std::string& given : stubjvm::values(outcome.log, "option"))
        if (given == option) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no option " << option;
}

// The application folder of jvm_hosting_fixture.h, under the names by which the tests of this file
// run once more under code page 932 (tests/CMakeLists.txt).
using NamesJvmHosting = JvmHosting;

// ---- the launcher, its runtime and its jars in a folder of any script

struct Script {
    const char* name;
    const char* folder;  // below the fixture
    const char* exe;
    const char* jar;
};

class FolderNamesJvmHosting : public JvmHosting, public ::testing::WithParamInterface<Script> {};

TEST_P(FolderNamesJvmHosting, LauncherRuntimeAndJarsAreFound) {
    const Script& s = GetParam();
    std::string folder = std::string(s.folder) + "\\";
    configure("Virtual Machine Parameters=\"-Dapp.folder=" + fixture.path(s.folder) + "\"\r\n",
              std::string("[Class Path]\r\nClass Path=lib\\*.jar\r\n[Application]\r\nCmd=") + s.jar + "\r\n", "", "",
              folder, s.exe);
    fixture.write(folder + "lib\\" + s.jar, "");
    Outcome outcome = run("\"" + fixture.path(s.folder) + "\" " + s.jar);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages[0];
    // The manifest is in force: the process runs in UTF-8.
    EXPECT_EQ(stubjvm::value(outcome.log, "acp"), "65001");
    EXPECT_EQ(stubjvm::value(outcome.log, "loaded"), runtime + "jvm.dll");
    EXPECT_EQ(stubjvm::value(outcome.log, "env"), "LX_JVM_PATH=" + runtime + "jvm.dll");
    EXPECT_TRUE(hasOption(outcome, "-Djava.class.path=" + fixture.path(folder + "lib\\" + s.jar) + ";"));
    EXPECT_TRUE(hasOption(outcome, "-Dapp.folder=" + fixture.path(s.folder)));
    EXPECT_EQ(stubjvm::values(outcome.log, "main_arg"), (Lines{fixture.path(s.folder), s.jar, s.jar}));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FolderNamesJvmHosting,
    ::testing::Values(Script{"Cyrillic", "Пользователи\\Дмитрий\\Приложение", "Программа.exe", "Данные.jar"},
                      Script{"Chinese", "用户\\应用", "应用.exe", "应用.jar"},
                      Script{"Polish", "Łukasz\\Zażółć gęślą jaźń", "Łódź.exe", "Łódź.jar"},
                      Script{"Emoji", "😀 apps\\🚀", "😀.exe", "😀🚀.jar"},
                      // 表 and ソ, which end in the byte 0x5C in code page 932: this launcher takes them in
                      // UTF-8 even there (the DoubleByte tests give them to the legacy one in that code page).
                      Script{"Japanese", "表示\\ソフト", "表.exe", "ソ.jar"}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

// A message names a folder of any script as it is (its text in UTF-8 through the "A" calls).
TEST_F(NamesJvmHosting, MessagesNameAFolderOfAnyScript) {
    configure("", kClassPathIni, "", "", "Дмитрий 应用 😀\\");
    std::string library = runtime + "jvm.dll";
    ASSERT_TRUE(uia::writeFile(library, "not a library"));
    SetLastError(0);
    ASSERT_EQ(LoadLibraryW(uia::wide(library).c_str()), nullptr);
    DWORD error = GetLastError();
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, -1);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].rfind("Failed to load Java VM library: " + library + " (errno = " +
                                            std::to_string(error) + ").\n",
                                        0),
              0u)
        << outcome.messages[0];
}

TEST_F(NamesJvmHosting, PerUserCopyUnderAnAppDataOfAnyScriptIsRead) {
    std::string user = "Users\\田中 Дмитрий 😀\\";
    configure("", "[Product Information]\r\nProduct Name=Lx Тест\r\nProduct Code=T1\r\n"
                  "[Class Path]\r\nClass Path=app.jar\r\n");
    std::string saved = stubjvm::installRuntime(fixture, user + "jdks\\jdk-17");
    environment = {{"APPDATA", fixture.path(user + "AppData\\Roaming")}};
    fixture.write(user + "AppData\\Roaming\\Lx Тест\\T1\\app.ini",
                  "[Java Runtime Environment]\r\nJRE Path=" + fixture.path(user + "jdks\\jdk-17\\") + "\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(saved), "main returned"));
    EXPECT_TRUE(outcome.log.empty());  // the private runtime comes only after the saved one
}

// Beyond 260 characters: the private runtime's jvm.dll of a launcher at 250 (Wine starts no program
// deeper than 259; readModulePath's growing buffer is tested on its own) and a class path folder of
// 300 characters.
TEST_F(NamesJvmHosting, RuntimeAndClassPathBeyond260Characters) {
    std::string folder;  // 243 characters with the fixture's: app.exe at 250
    while (fixture.path(folder).size() + 12 < 243) folder += std::string(10, 'l') + "\\";
    folder += std::string(242 - fixture.path(folder).size(), 'p') + "\\";
    std::string deep = "lib\\";
    while (fixture.path(folder + deep).size() < 300) deep += std::string(40, 'd') + "\\";
    configure("", "[Class Path]\r\nClass Path=" + deep + "*.jar\r\n", "", "", folder);
    fixture.write(folder + deep + "app.jar", "");
    ASSERT_LT(exe.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_GT((runtime + "jvm.dll").size(), static_cast<size_t>(MAX_PATH));
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages[0];
    EXPECT_EQ(stubjvm::value(outcome.log, "env"), "LX_JVM_PATH=" + runtime + "jvm.dll");
    EXPECT_TRUE(hasOption(outcome, "-Djava.class.path=" + fixture.path(folder + deep + "app.jar") + ";"));
    EXPECT_TRUE(stubjvm::contains(outcome.log, "main returned"));
}

// ---- the INI in each encoding gives the same values

using uia::Encoding;

struct EncodingCase {
    const char* name;
    Encoding encoding;
    bool anyScript;  // else text of the system's legacy code page
};

class IniEncodingJvmHosting : public JvmHosting, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(IniEncodingJvmHosting, GivesTheSameValues) {
    std::string text = "Привет 😀 Łódź 中文";
    if (!GetParam().anyScript) {
        UINT codePage = uia::systemCodePage();
        if (codePage != 1252 && codePage != 932) GTEST_SKIP() << "no text for code page " << codePage;
        text = codePage == 1252 ? "Café Œuvre déjà-vu" : "日本語 表示 ｶﾅ ソフト";
    }
    std::string ini = "[Java Runtime Environment]\r\nMain Class=app.Main\r\nVirtual Machine Parameters=\"-Dtext=" +
                      text + "\"\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nCmd=" + text + "\r\n";
    configure();
    fixture.write("app.ini", uia::iniBytes(uia::wide(ini, CP_UTF8), GetParam().encoding, uia::systemCodePage()));
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(hasOption(outcome, "-Djava.class.path=" + fixture.path("app.jar") + ";"));
    EXPECT_TRUE(hasOption(outcome, "-Dtext=" + text));
    EXPECT_EQ(stubjvm::values(outcome.log, "main_arg"), splitList(text, " "));
}

INSTANTIATE_TEST_SUITE_P(Encodings, IniEncodingJvmHosting,
                         ::testing::Values(EncodingCase{"Utf8", Encoding::Utf8, false},
                                           EncodingCase{"Utf8WithBom", Encoding::Utf8WithBom, false},
                                           EncodingCase{"Utf16", Encoding::Utf16, false},
                                           EncodingCase{"LegacyCodePage", Encoding::Legacy, false},
                                           EncodingCase{"Utf8AnyScript", Encoding::Utf8, true},
                                           EncodingCase{"Utf8WithBomAnyScript", Encoding::Utf8WithBom, true},
                                           EncodingCase{"Utf16AnyScript", Encoding::Utf16, true}),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- no per-user copy without a per-user folder

struct AppDataCase {
    const char* name;
    const char* value;  // null: not set
    const char* plantedAt;  // where the old rule looked: "" the current drive's root, else below the fixture
};

class PerUserFolderJvmHosting : public JvmHosting, public ::testing::WithParamInterface<AppDataCase> {};

// A copy planted where an empty, missing or relative APPDATA would point (any user can make folders at
// the root of C:) names a runtime of its own; the launcher never reads it.
TEST_P(PerUserFolderJvmHosting, IsNeverReadWithoutOne) {
    std::string product = "LxPlanted" + std::string(GetParam().name) + (uia::is64BitLauncher() ? "64" : "") +
                          (uia::requestedCodePage() ? "cp" : "");
    configure("", "[Product Information]\r\nProduct Name=" + product +
                      "\r\nProduct Code=P1\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    std::string planted = stubjvm::installRuntime(fixture, "planted");
    std::string root = *GetParam().plantedAt ? fixture.path(GetParam().plantedAt) : "C:\\";
    std::string copy = root + product + "\\P1\\app.ini";
    ASSERT_TRUE(uia::writeFile(copy, "[Java Runtime Environment]\r\nJRE Path=" + fixture.path("planted\\") + "\r\n"));
    uia::ScopedVariable inherited("APPDATA", nullptr);  // the launcher's APPDATA is the one given here
    environment.clear();
    if (GetParam().value) environment.push_back({"APPDATA", GetParam().value});
    Outcome outcome = run();
    uia::removeTree(root + product);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(stubjvm::contains(outcome.log, "main returned"));
    EXPECT_TRUE(stubjvm::readLog(planted).empty());
}

INSTANTIATE_TEST_SUITE_P(AppData, PerUserFolderJvmHosting,
                         ::testing::Values(AppDataCase{"Unset", nullptr, ""}, AppDataCase{"Empty", "", ""},
                                           AppDataCase{"Relative", "appdata", "appdata\\"}),
                         [](const ::testing::TestParamInfo<AppDataCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- a runtime that JAVA_HOME names in a folder of any script

// A runtime of the registry would come first: the name gives the test the registry's lock.
using RegistryNamesJvmHosting = JvmHosting;

TEST_F(RegistryNamesJvmHosting, JavaHomeOfAnyScriptIsFound) {
    configure();
    uia::removeTree(fixture.path("jre"));  // no private runtime to find first
    std::string home = stubjvm::installRuntime(fixture, "Users\\Дмитрий\\jdks\\jdk-17 😀");
    environment.push_back({"JAVA_HOME", fixture.path("Users\\Дмитрий\\jdks\\jdk-17 😀")});
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(home), "main returned"));
}

// ---- the legacy code page: a name it cannot represent is never replaced by a look-alike

struct LegacyCase {
    const char* name;
    bool legacyLauncher;     // built with LX_LEGACY_CODE_PAGE
    const char* folder;      // of the launcher, below the fixture
    const char* lookAlike;   // what best fit makes of it in code pages 1252 and 932, planted with its own runtime
    const char* arguments;
};

class LookAlikeFolders : public JvmHosting, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LookAlikeFolders, AreNeverRead) {
    const LegacyCase& c = GetParam();
    std::string other;
    if (c.lookAlike) {
        configure("", kClassPathIni, "", "", std::string(c.lookAlike) + "\\App\\");
        other = runtime;
    }
    std::string folder = std::string(c.folder) + "\\App\\";
    configure("", kClassPathIni, "", "", folder);
    if (c.legacyLauncher) exe = fixture.installLegacyLauncher(folder + "app.exe");
    Outcome outcome = run(c.arguments);
    if (!other.empty()) {
        EXPECT_TRUE(stubjvm::readLog(other).empty()) << "the look-alike folder was read";
    }

    UINT codePage = uia::systemCodePage();
    std::string shown = std::to_string(codePage);
    bool folderFits = !uia::inCodePage(codePage, fixture.path(folder)).empty();
    bool argumentsFit = !uia::inCodePage(codePage, c.arguments).empty() || !*c.arguments;
    if (!c.legacyLauncher || (folderFits && argumentsFit)) {
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.messages.empty()) << outcome.messages[0];
        EXPECT_TRUE(stubjvm::contains(outcome.log, "main returned"));
        EXPECT_EQ(stubjvm::value(outcome.log, "acp"), c.legacyLauncher ? shown : "65001");
        return;
    }
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_TRUE(outcome.log.empty());
    std::string message = argumentsFit ? "The folder or file " + fixture.path(folder) + " has a name that code page " +
                                             shown + " of this system cannot represent, so the program cannot use it."
                                       : "The command line holds characters that code page " + shown +
                                             " of this system cannot represent:\n\"" + exe + "\" " + c.arguments;
    EXPECT_EQ(outcome.messages, Lines{message + kExplanation});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookAlikeFolders,
    ::testing::Values(LegacyCase{"Utf8Launcher", false, "Łukasz", "Lukasz", ""},
                      LegacyCase{"LegacyLauncher", true, "Łukasz", "Lukasz", ""},
                      LegacyCase{"LegacyLauncherInAFolderOf1252", true, "Café", nullptr, ""},
                      LegacyCase{"LegacyLauncherInAFolderOf932", true, "表示ソ", nullptr, ""},
                      LegacyCase{"LegacyLauncherWithArgumentsBeyondItsCodePage", true, "App", nullptr, "Привет 😀"}),
    [](const ::testing::TestParamInfo<LegacyCase>& info) { return std::string(info.param.name); });

using LegacyCodePage = JvmHosting;

// A value of the INI that the legacy code page cannot hold is reported and read as empty; the start
// goes on.
TEST_F(LegacyCodePage, ReportsAValueItCannotHold) {
    configure("", "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nCmd=Привет 😀\r\n");
    fixture.installLegacyLauncher("app.exe");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.messages, Lines{"The value of \"Cmd\" in " + fixture.path("app.ini") +
                                      " holds characters that code page " + std::to_string(uia::systemCodePage()) +
                                      " of this system cannot represent; it is taken as empty." + kExplanation});
    EXPECT_TRUE(stubjvm::values(outcome.log, "main_arg").empty());
}

// ---- the real runtime in such a folder

using textcheck::Contains;

// The runtime's class path holds no character beyond U+FFFF: Java 17 turns each jar into a URL whose
// percent-encoded surrogates it then cannot decode (a Windows runtime the same). Arguments may.
TEST(RealJvmNames, RuntimeJarsAndArgumentsOfAnyScript) {
    uia::Fixture fixture;
    std::string folder = "Дмитрий 应用 Łódź\\";
    std::string exe = fixture.installLauncher(folder + "app.exe");
    bridge::installRuntime(fixture, folder + "jre\\");
    fixture.copyIn(bridge::jar("probe"), folder + "lib\\Данные 应用.jar");
    fixture.copyIn(bridge::jar("probe_extra"), folder + "lib\\Łódź.jar");
    fixture.writeIni(folder + "app.exe", "[Java Runtime Environment]\r\nMain Class=lx.probe.Probe\r\n"
                                         "Virtual Machine Parameters=-Xmx256m -Dprobe=extra -Dprobe.codepoints=true\r\n"
                                         "[Class Path]\r\nClass Path=lib\\*.jar\r\n"
                                         "[Application]\r\nCmd=日本語 \"😀 x\"\r\n");
    uia::Process process = uia::startProcessWithOutput(exe, "\"" + exe + "\" Привет café 😀", fixture.path("out.txt"),
                                                       fixture.path("err.txt"), {}, fixture.dir());
    Lines boxes = uia::dismissAllMessageBoxes(process, 60000);
    int exitCode = process.exitCode();
    std::string out = uia::readFile(fixture.path("out.txt"));
    std::string err = uia::readFile(fixture.path("err.txt"));
    EXPECT_EQ(exitCode, 0) << err;
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Contains(out, "args=5\n")) << err;
    EXPECT_TRUE(Contains(out, "codepoints0=41f 440 438 432 435 442\ncodepoints1=63 61 66 e9\ncodepoints2=1f600\n"
                              "codepoints3=65e5 672c 8a9e\ncodepoints4=1f600 20 78\n"));
    EXPECT_TRUE(Contains(out, "extra=extra jar loaded"));
}

}  // namespace
