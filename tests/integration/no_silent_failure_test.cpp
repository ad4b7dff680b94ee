// Every wrong setting and every failed start ends in a message that says what went wrong: the
// specified text first, then after an empty line an explanation that names the key, value, option
// or file at fault. And the diagnostic report that LXLAUNCHER_DIAGNOSTICS asks for. Against the
// stand-in runtime; tests/integration/real_jvm_test.cpp has the same for the real VM.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "app/util/text.h"
#include "bridge_jvm/bridge_runtime.h"
#include "integration/jre_not_found_dialog_fixtures.h"
#include "integration/text_checks.h"
#include "stub_jvm/stub_runtime.h"
#include "uia.h"

namespace {

const char kMain[] = "[Java Runtime Environment]\r\nMain Class=app.Main\r\n";
const char kClassPath[] = "[Class Path]\r\nClass Path=app.jar\r\n";
const char kCreateFailed[] = "JNI exception: failed to create the Java VM\nReason: ";

// A message's specified text: what stands before the empty line.
std::string head(const std::string& message) { return message.substr(0, message.find("\n\n")); }
std::string explanation(const std::string& message) {
    size_t gap = message.find("\n\n");
    return gap == std::string::npos ? std::string() : message.substr(gap + 2);
}

using textcheck::inFixture;

struct Row {
    const char* name;
    const char* ini;      // the whole INI file; null: none
    const char* control;  // the stand-in runtime's jvm.ini lines
    int exitCode;
    const char* head;     // the message's specified text, exact
    std::vector<const char*> named;  // what its explanation must name
};

class NoSilentFailure : public ::testing::TestWithParam<Row> {
protected:
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
};

TEST_P(NoSilentFailure, EndsInAMessageThatNamesWhatIsWrong) {
    const Row& row = GetParam();
    fixture.write("app.jar", "");
    if (row.ini) fixture.writeIni("app.exe", row.ini);
    stubjvm::installRuntime(fixture, "jre", row.control);
    uia::Process process = uia::startLauncher(exe, "", {}, fixture.dir());
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), row.exitCode);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(head(messages[0]), row.head) << messages[0];
    std::string told = explanation(messages[0]);
    for (const char* name : row.named)
        EXPECT_NE(told.find(inFixture(name, fixture)), std::string::npos) << name << " not in:\n" << messages[0];
}

const std::string kLongSystemPath = std::string(kMain) + "System Path=" + std::string(33000, 'p') + "\r\n" + kClassPath;

INSTANTIATE_TEST_SUITE_P(
    IssueRows, NoSilentFailure,
    ::testing::Values(
        // The VM gives up its start and ends the process; what it printed is shown.
        Row{"VmEndsTheProcess", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nVirtual Machine Parameters=-Xmx3g\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "vfprintf_lines=Error occurred during initialization of VM|Could not reserve enough space for 3145728KB object heap\r\ncreate_action=abort\r\n",
            -1, "JNI exception: failed to create the Java VM\nReason: the Java VM ended the process.",
            {"The Java VM reported:\nError occurred during initialization of VM\nCould not reserve enough space for 3145728KB object heap",
             "Virtual Machine Parameters: -Xmx3g", "Java runtime library: {dir}jre\\bin\\client\\jvm.dll"}},
        Row{"VmExitsTheProcess", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nVirtual Machine Parameters=-Xmx256\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "vfprintf_lines=Too small maximum heap\r\ncreate_action=exit\r\nexit_code=1\r\n", -1,
            "JNI exception: failed to create the Java VM\nReason: the Java VM ended the process.",
            {"It ended the process with exit code 1.", "Too small maximum heap", "-Xmx256"}},
        Row{"UnknownOption", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nVirtual Machine Parameters=-XX:+NoSuchOption\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "vfprintf_lines=Unrecognized VM option 'NoSuchOption'\r\ncreate_result=-6\r\n", -1,
            "JNI exception: failed to create the Java VM\nReason: invalid arguments.",
            {"Unrecognized VM option 'NoSuchOption'", "Virtual Machine Parameters: -XX:+NoSuchOption"}},
        Row{"ResultMinus7", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "create_result=-7\r\n", -1, "JNI exception: failed to create the Java VM\nReason: .",
            {"JNI_CreateJavaVM returned -7,"}},
        Row{"ResultOne", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "create_result=1\r\n", -1, "JNI exception: failed to create the Java VM\nReason: .",
            {"JNI_CreateJavaVM returned 1,"}},
        Row{"ResultLargest", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "create_result=2147483647\r\n", -1, "JNI exception: failed to create the Java VM\nReason: .",
            {"JNI_CreateJavaVM returned 2147483647,"}},
        // The process ends with the exception's code once the message is read.
        Row{"CrashInsideTheRuntimesStart", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "create_action=crash\r\n", static_cast<int>(0xC0000005),
            "JNI exception: failed to create the Java VM\nReason: the Java runtime crashed.",
            {"Exception 0xC0000005 (access violation) at address 0x", "in {dir}jre\\bin\\client\\jvm.dll.",
             "Java runtime library: {dir}jre\\bin\\client\\jvm.dll"}},
        // The system would cut the Path short of the runtime's own folder.
        Row{"PathTooLong", kLongSystemPath.c_str(), "", -1,
            "The Path for the Java runtime would be longer than the 32,766 characters an environment variable can hold.",
            {"Shorten \"System Path\" (33000 characters)"}},
        Row{"NoMain", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "main=error\r\n", -1, "No main method found in specified class.",
            {"app/Main", "java.lang.NoSuchMethodError: main"}},
        Row{"ClassPathMatchesNoFile", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=wrong\\app.jar;lib/*.jar\r\n",
            "", -1, "Java Class Path was not specified in INI file.",
            {"\n    wrong\\app.jar\n    lib/*.jar\n", "looked for in {dir})", "{dir}app.ini"}},
        Row{"NoIni", nullptr, "", -1, "Main class was not specified in INI file.",
            {"{dir}app.ini.\nThat file does not exist."}},
        Row{"MainClassKeyMisspelled", "[Java Runtime Environment]\r\nMainClass=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "", -1, "Main class was not specified in INI file.",
            {"{dir}app.ini", "has no value for \"Main Class\"", "does not know: MainClass."}},
        Row{"JvmSourceUnknown", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nJVM Source=only_jdkk\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "", -1, "Unknown value \"only_jdkk\" of the setting \"JVM Source\".",
            {"favor_JRE, favor_JDK, only_JRE, only_JDK", "[Java Runtime Environment] of {dir}app.ini"}},
        Row{"VmProviderUnknown", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nVM Provider=oracle\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "", -1, "Unknown value \"oracle\" of the setting \"VM Provider\".",
            {"jrockit, ibm, favor_sun, favor_jrockit, favor_ibm, any", "{dir}app.ini"}},
        Row{"ModernRuntimesUnknown", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nModern Runtimes=false\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "", -1, "Unknown value \"false\" of the setting \"Modern Runtimes\".", {"Yes, No", "{dir}app.ini"}},
        Row{"JvmTypeUnknown", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nJVM Type=hotspot\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "", -1, "Unknown value \"hotspot\" of the setting \"JVM Type\".", {"server, favor_server, client"}},
        Row{"MinimumVersionNoVersion", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nMinimum Version=abc\r\n[Class Path]\r\nClass Path=app.jar\r\n",
            "", -1, "Unknown value \"abc\" of the setting \"Minimum Version\".",
            {"a version such as 1.8", "\"any\"", "{dir}app.ini"}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// ---- Failure Check writes the trace to the Error File too

TEST(FailureCheck, WritesTheTraceToTheErrorFileAndShowsIt) {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    fixture.write("app.jar", "");
    fixture.writeIni("app.exe", std::string(kMain) + "[Application]\r\nFailure Check=Yes\r\nError File=" +
                                    fixture.path("logs\\err.txt") + "\r\n" + kClassPath);
    stubjvm::installRuntime(fixture, "jre", "main_action=throw\r\nthrow_trace=java.lang.IllegalStateException: lost|\tat app.Main.main(Main.java:3)\r\n");
    uia::Process process = uia::startLauncher(exe, "", {}, fixture.dir());
    HWND dialog = uia::waitForDialog(process.pid(), "Java Exception");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(uia::controlText(dialog, 208).find("java.lang.IllegalStateException: lost"), std::string::npos);
    uia::pressButton(dialog, IDOK);  // Ignore
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(uia::readFile(fixture.path("logs\\err.txt")),
              "java.lang.IllegalStateException: lost\r\n\tat app.Main.main(Main.java:3)\r\n");
}

// ---- the diagnostic report

std::vector<std::string> reportLines(const std::string& path) {
    return splitList(uia::readFile(path), "\r\n");
}

// Some line of the report holds every part, in any order: the test reads facts, not the layout.
::testing::AssertionResult HasLine(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return ::testing::AssertionSuccess();
    }
    std::string wanted, report;
    for (const std::string& part : parts) wanted += "[" + part + "] ";
    for (const std::string& line : lines) report += line + "\n";
    return ::testing::AssertionFailure() << "no line with " << wanted << "in:\n" << report;
}

const char kJreFamily[] = "Software\\JavaSoft\\Java Runtime Environment";
const char kJdkFamily[] = "Software\\JavaSoft\\Java Development Kit";

// A runtime registered under a JavaSoft key of the launcher's own view, for the life of the object.
class JavaSoftRegistration {
public:
    JavaSoftRegistration(const std::string& version, const std::string& home, const char* family = kJreFamily)
        : version_(version), family_(family) {
        UniqueKey key;
        std::string name = std::string(family) + "\\" + version;
        created_ = RegCreateKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0,
                                   KEY_WRITE | uia::launcherArchitecture().ownView, nullptr, key.put(),
                                   nullptr) == ERROR_SUCCESS &&
                   RegSetValueExA(key.get(), "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                                  DWORD(home.size() + 1)) == ERROR_SUCCESS;
    }
    ~JavaSoftRegistration() {
        UniqueKey family;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, family_, 0, KEY_ALL_ACCESS | uia::launcherArchitecture().ownView,
                          family.put()) == ERROR_SUCCESS)
            RegDeleteTreeA(family.get(), version_.c_str());
    }
    bool created() const { return created_; }

private:
    std::string version_;
    const char* family_;
    bool created_ = false;
};

// ---- words that now mean what the vendor meant: a JDK 17 registered, with a client and a server
// VM of its own, and no private runtime.

struct WordCase {
    const char* name;
    const char* jre;          // lines of [Java Runtime Environment]
    const char* application;  // lines of [Application]
    const char* vm;           // the VM folder whose library must run main
    const char* reportLine;   // a line the report must hold; "" for none
};

class RegistryWordsInAnyCase : public ::testing::TestWithParam<WordCase> {};

TEST_P(RegistryWordsInAnyCase, MeanWhatTheVendorMeant) {
    const WordCase& c = GetParam();
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string report = fixture.path("report.txt");
    fixture.write("app.jar", "");
    fixture.writeIni("app.exe", std::string(kMain) + c.jre + "[Application]\r\n" + c.application + kClassPath);
    std::string client = stubjvm::installRuntime(fixture, "Java\\jdk-17.0.2", "", "client");
    std::string server = stubjvm::installRuntime(fixture, "Java\\jdk-17.0.2", "", "server");
    fixture.write("Java\\jdk-17.0.2\\bin\\javac.exe", "");
    JavaSoftRegistration jdk("17.0.2", fixture.path("Java\\jdk-17.0.2"), kJdkFamily);
    ASSERT_TRUE(jdk.created());
    uia::Process process = uia::startLauncher(exe, "", {{"LXLAUNCHER_DIAGNOSTICS", report}}, fixture.dir());
    // A start that found no runtime shows the "JRE Not Found" dialog: the test cancels it.
    HWND notFound = nullptr;
    uia::waitUntil([&] {
        notFound = uia::waitForDialog(process.pid(), jretest::kDialogCaption, 0);
        return notFound || !process.running();
    });
    EXPECT_EQ(notFound, nullptr) << "JRE Not Found";
    if (notFound) uia::pressButton(notFound, IDCANCEL);
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(std::string(c.vm) == "server" ? server : client), "main returned"));
    if (*c.reportLine) {
        EXPECT_TRUE(HasLine(reportLines(report), {c.reportLine}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    IssueRows, RegistryWordsInAnyCase,
    ::testing::Values(WordCase{"JvmSource", "JVM Source=only_jdk\r\n", "", "client", ""},
                      WordCase{"JvmType", "JVM Type=Server\r\n", "", "server", ""},
                      WordCase{"SingleInstance", "", "Single Instance=Yes\r\n", "client",
                               "single instance: first instance"}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// Two registered runtimes: 1.6.0_45, refused for its version, and 17.0.2, taken. The INI also holds
// a "+" section, an unknown key and a word the launcher does not take.
class RegistryDiagnosticReport : public ::testing::Test {
protected:
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string report = fixture.path("report.txt");
    std::string oldHome = fixture.path("Java\\jre1.6.0_45\\");
    std::string newHome = fixture.path("Java\\jre-17.0.2\\");

    void SetUp() override { fixture.makeDir("appdata"); }
    void writeIni(const std::string& mainClass, const std::string& classPath) {
        fixture.writeIni("app.exe", "[Java Runtime Environment]\r\nMain Class=" + mainClass +
                                        "\r\nMinimum Version=17\r\n"
                                        "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xmx64m\r\n"
                                        "[Application]\r\nFailure Check=true\r\nSingel Instance=yes\r\n"
                                        "[Class Path]\r\nClass Path=" + classPath + "\r\n");
    }
    uia::Environment environment() const {
        return {{"APPDATA", fixture.path("appdata")}, {"LXLAUNCHER_DIAGNOSTICS", report}};
    }
    void checkReport(const std::string& mainClass, const std::string& classPath, const std::string& library,
                     int exitCode) {
        std::vector<std::string> lines = reportLines(report);
        EXPECT_TRUE(HasLine(lines, {"launcher: " + exe}));
        EXPECT_TRUE(HasLine(lines, {"settings file: " + fixture.path("app.ini")}));
        EXPECT_TRUE(HasLine(lines, {"per-user copy: " + fixture.path("appdata\\")}));
        EXPECT_TRUE(HasLine(lines, {"Main Class", "\"" + mainClass + "\"", "from [Java Runtime Environment]"}));
        EXPECT_TRUE(HasLine(lines, {"Minimum Version", "\"17\"", "in force: 17.0"}));
        EXPECT_TRUE(HasLine(lines, {"Virtual Machine Parameters", "-Xmx64m", "from [Java Runtime Environment+]"}));
        EXPECT_TRUE(HasLine(lines, {"JVM Type", "not set", "client VM first"}));
        EXPECT_TRUE(HasLine(lines, {"unknown value", "Failure Check", "\"true\"", "Yes, No", "off"}));
        EXPECT_TRUE(HasLine(lines, {"unknown key", "[Application]", "Singel Instance"}));
        EXPECT_TRUE(HasLine(lines, {"runtime candidate", "Java Runtime Environment\\1.6.0_45", "view", oldHome,
                                    "1.6.0.45", "JRE", "refused", "Minimum Version 17"}));
        EXPECT_TRUE(HasLine(lines, {"runtime candidate", "Java Runtime Environment\\17.0.2", "view", newHome,
                                    "17.0.2", "JRE", library, "offered"}));
        EXPECT_TRUE(HasLine(lines, {"runtime taken", newHome, "17.0.2", library}));
        EXPECT_TRUE(HasLine(lines, {"pair", "no Pair Product"}));
        EXPECT_TRUE(HasLine(lines, {"single instance: off"}));
        EXPECT_TRUE(HasLine(lines, {"jvm.dll loaded: " + library}));
        EXPECT_TRUE(HasLine(lines, {"VM option: -Djava.class.path=" + classPath}));
        EXPECT_TRUE(HasLine(lines, {"VM option: -Xmx64m"}));
        EXPECT_TRUE(HasLine(lines, {"class path: " + classPath}));
        for (const char* phase : {"settings", "runtime search", "jvm.dll loaded", "JNI_CreateJavaVM", "tear-down"})
            EXPECT_TRUE(HasLine(lines, {std::string("phase ") + phase + ": ", " ms"}));
        EXPECT_TRUE(HasLine(lines, {"exit code: " + std::to_string(exitCode)}));
    }
};

TEST_F(RegistryDiagnosticReport, TellsEveryFactOfAStartWithTheStandInRuntime) {
    writeIni("app.Main", "app.jar");
    fixture.write("app.jar", "");
    fixture.write("Java\\jre1.6.0_45\\bin\\client\\jvm.dll", "old");
    std::string library = stubjvm::installRuntime(fixture, "Java\\jre-17.0.2") + "jvm.dll";
    JavaSoftRegistration old("1.6.0_45", oldHome), taken("17.0.2", newHome);
    ASSERT_TRUE(old.created() && taken.created());
    uia::Process process = uia::startLauncher(exe, "", environment(), fixture.dir());
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(messages.empty());
    checkReport("app.Main", fixture.path("app.jar;"), library, 0);
}

TEST_F(RegistryDiagnosticReport, TellsEveryFactOfAStartWithTheRealRuntime) {
    writeIni("lx.probe.Probe", "lib\\*.jar");
    fixture.copyIn(bridge::jar("probe"), "lib\\probe.jar");
    fixture.write("Java\\jre1.6.0_45\\bin\\client\\jvm.dll", "old");
    bridge::installRuntime(fixture, "Java\\jre-17.0.2\\");
    JavaSoftRegistration old("1.6.0_45", oldHome), taken("17.0.2", newHome);
    ASSERT_TRUE(old.created() && taken.created());
    uia::Process process = uia::startProcessWithOutput(exe, "\"" + exe + "\"", fixture.path("out.txt"),
                                                       fixture.path("err.txt"), environment(), fixture.dir());
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process, 60000);
    EXPECT_EQ(process.exitCode(), 0) << uia::readFile(fixture.path("err.txt"));
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    EXPECT_NE(uia::readFile(fixture.path("out.txt")).find("java.version=17"), std::string::npos);
    std::string library = newHome + (uia::is64BitLauncher() ? "bin\\server\\jvm.dll" : "bin\\client\\jvm.dll");
    checkReport("lx.probe.Probe", fixture.path("lib\\probe.jar;"), library, 0);
}

TEST(DiagnosticReport, IsNotWrittenWithoutTheVariable) {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    fixture.write("app.jar", "");
    fixture.writeIni("app.exe", std::string(kMain) + kClassPath);
    std::string runtime = stubjvm::installRuntime(fixture, "jre");
    auto files = [&] {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(fixture.path("*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do names.push_back(found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    };
    std::vector<std::string> before = files();
    uia::Process process = uia::startLauncher(exe, "", {{"LXLAUNCHER_DIAGNOSTICS", ""}}, fixture.dir());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(runtime), "main returned"));
}

TEST(DiagnosticReport, NamesTheMessageAndTheExitCodeOfAFailedStart) {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string report = fixture.path("report.txt");
    fixture.writeIni("app.exe", std::string(kMain) + "JVM Source=only_jdkk\r\n");
    uia::Process process = uia::startLauncher(exe, "", {{"LXLAUNCHER_DIAGNOSTICS", report}}, fixture.dir());
    uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), -1);
    std::vector<std::string> lines = reportLines(report);
    EXPECT_TRUE(HasLine(lines, {"unknown value", "JVM Source", "only_jdkk", "the start stops"}));
    EXPECT_TRUE(HasLine(lines, {"message box: Unknown value \"only_jdkk\" of the setting \"JVM Source\"."}));
    EXPECT_TRUE(HasLine(lines, {"exit code: -1"}));
}

}  // namespace
