// JVM hosting through the real executable against the stand-in runtime: exit codes, messages,
// the options and the environment the VM sees, the JVM thread's stack and the arguments of main.
#include <gtest/gtest.h>

#include <windows.h>

#include "integration/jre_not_found_dialog_fixtures.h"
#include "integration/jvm_hosting_fixture.h"
#include "integration/text_checks.h"
#include "stub_jvm/stub_runtime.h"
#include "uia.h"

namespace {

using hosting::JvmHosting;
using hosting::kClassPathIni;
using stubjvm::Outcome;

// ---- exit codes and messages of every hosting path

struct ExitCase {
    // The messages are compared as a whole list, so an empty one demands that no box appears at
    // all.
    const char* name;
    const char* control;
    const char* variant;
    const char* rest;  // sections after "Java Runtime Environment"
    int exitCode;
    std::vector<std::string> messages;
    const char* logLine;  // a line the stand-in must have logged ("" for none)
};

// JvmHosting already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class HostingExitCodes : public JvmHosting, public ::testing::WithParamInterface<ExitCase> {};

// A message of the table may hold "{dir}".
using textcheck::inFixture;

TEST_P(HostingExitCodes, EndWithTheirCodeAndMessage) {
    const ExitCase& c = GetParam();
    configure("", c.rest, c.control, c.variant);
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    std::vector<std::string> expected;
    for (const std::string& message : c.messages) expected.push_back(inFixture(message, fixture));
    EXPECT_EQ(outcome.messages, expected);
    if (*c.logLine) {
        EXPECT_TRUE(stubjvm::contains(outcome.log, c.logLine)) << c.logLine;
    }
    // Every path after the VM exists leaves it, or a runtime's DestroyJavaVM would wait forever.
    bool detachFails = std::string(c.control).find("detach_result") != std::string::npos;
    EXPECT_EQ(stubjvm::contains(outcome.log, "DestroyJavaVM: a thread ended without leaving the VM"), detachFails);
}

// Error 127 with the system's text as Wine gives it.
const char kNoCreate[] = "Windows exception: cannot find CreateJavaVM JNI (errno = 127).\n\nProcedure not found.";
const char kLibrary[] = "Java runtime library: {dir}jre\\bin\\client\\jvm.dll";

INSTANTIATE_TEST_SUITE_P(
    Paths, HostingExitCodes,
    ::testing::Values(
        ExitCase{"MainReturns", "", "", kClassPathIni, 0, {}, "DetachCurrentThread 0"},
        ExitCase{"SystemExit", "main_action=exit\r\nexit_code=5\r\n", "", kClassPathIni, 5, {}, "System.exit 5 hook"},
        ExitCase{"UncaughtExceptionWithoutDialog", "main_action=throw\r\n", "", kClassPathIni, 0, {},
                 "DetachCurrentThread 0 pending"},
        ExitCase{"DetachFails", "detach_result=-1\r\n", "", kClassPathIni, -1, {}, "main returned"},
        ExitCase{"NoCreateExport", "", "no_create", kClassPathIni, -1, {kNoCreate}, ""},
        ExitCase{"NoDefaultArgsExport", "", "no_default_args", kClassPathIni, -1, {kNoCreate}, ""},
        ExitCase{"VersionError", "create_result=-3\r\n", "", kClassPathIni, -1,
                 {std::string("JNI exception: failed to create the Java VM\nReason: JNI version error.\n\n") + kLibrary},
                 ""},
        ExitCase{"InvalidArguments", "create_result=-6\r\n", "", kClassPathIni, -1,
                 {std::string("JNI exception: failed to create the Java VM\nReason: invalid arguments.\n\n") + kLibrary},
                 ""},
        ExitCase{"UnnamedCreateError", "create_result=-7\r\n", "", kClassPathIni, -1,
                 {std::string("JNI exception: failed to create the Java VM\nReason: .\n\n"
                              "JNI_CreateJavaVM returned -7, which is none of the JNI error codes -1 to -6.\n") +
                  kLibrary},
                 ""},
        ExitCase{"MainClassMissing", "classes=other/Main\r\n", "", kClassPathIni, -1,
                 {"Could not find the main class app/Main.\n\nThe Java VM reported:\n"
                  "java.lang.NoClassDefFoundError: app/Main\nThe class path was: {dir}app.jar;"},
                 "ExceptionDescribe java.lang.NoClassDefFoundError: app/Main"},
        ExitCase{"NoMainMethod", "main=none\r\n", "", kClassPathIni, -1,
                 {"No main method found in specified class.\n\n"
                  "The class app/Main has no method \"public static void main(String[] args)\"."},
                 ""},
        ExitCase{"NoMainMethodWithException", "main=error\r\n", "", kClassPathIni, -1,
                 {"No main method found in specified class.\n\n"
                  "The class app/Main has no method \"public static void main(String[] args)\".\n"
                  "The Java VM reported:\njava.lang.NoSuchMethodError: main"},
                 "ExceptionDescribe java.lang.NoSuchMethodError: main"},
        ExitCase{"EmptyClassPath", "", "", "[Class Path]\r\nClass Path=missing.jar\r\n", -1,
                 {"Java Class Path was not specified in INI file.\n\nNo file matches these entries of \"Class Path\" "
                  "(a relative entry is looked for in {dir}):\n    missing.jar\n"
                  "The launcher read its settings from {dir}app.ini."},
                 ""}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(JvmHosting, UnloadableLibraryNamesItsPathAndError) {
    configure();
    std::string library = runtime + "jvm.dll";
    ASSERT_TRUE(uia::writeFile(library, "not a library"));
    SetLastError(0);
    ASSERT_EQ(LoadLibraryA(library.c_str()), nullptr);
    DWORD error = GetLastError();
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"Failed to load Java VM library: " + library + " (errno = " +
                                                         std::to_string(error) + ").\n\n" + uia::systemErrorText(error, library)});
}

// The extra thread outlives main by design of the control line, so the order of the last two log
// lines shows that DestroyJavaVM returned only after it had ended.
TEST_F(JvmHosting, TeardownWaitsForTheLastNonDaemonThread) {
    configure("", kClassPathIni, "non_daemon_ms=1500\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    // Takes the last two lines. The min keeps the iterator inside a shorter log, and the size
    // check below then stops the test before tail is indexed.
    std::vector<std::string> tail(outcome.log.end() - std::min<size_t>(outcome.log.size(), 2), outcome.log.end());
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0], "non-daemon thread ended");
    // rfind with position 0 tries the start of the string alone, which makes it a test for a
    // prefix.
    EXPECT_EQ(tail[1].rfind("DestroyJavaVM returned", 0), 0u);
}

// ---- the options as the VM receives them

TEST_F(JvmHosting, OptionsArriveInOrderWithTheHooksLast) {
    configure("Virtual Machine Parameters= -Dname=\"a b\"  -Xmx64m \"-Dq=x y\"\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(stubjvm::values(outcome.log, "option"),
              (std::vector<std::string>{"vfprintf", "-Djava.class.path=" + fixture.path("app.jar;"), "-Dname=a b",
                                        "-Xmx64m", "-Dq=x y", "-Dsun.java.command=app.Main",
                                        "-Dsun.java.launcher=lxlauncher", "abort", "exit"}));
    EXPECT_EQ(stubjvm::values(outcome.log, "extra"), (std::vector<std::string>{"vfprintf", "abort", "exit"}));
    EXPECT_TRUE(stubjvm::contains(outcome.log, "JNI_CreateJavaVM version=0x10002 nOptions=9 ignoreUnrecognized=0"));
}

TEST_F(JvmHosting, ClassPathIsBuiltFromTheEntries) {
    fixture.makeDir("lib");
    for (const char* jar : {"lib\\b.jar", "lib\\a.jar"}) fixture.write(jar, "");
    environment.push_back({"LX_TEST_LIBS", "D:\\libs"});
    configure("", "[Class Path]\r\nClass Path=lib\\a.jar;\\app.jar;%LX_TEST_LIBS%\\x.jar;;missing.jar;\r\n"
                  "[Application]\r\nEmbedded Jar=yes\r\n");
    Outcome outcome = run();
    // The first option is always the "vfprintf" hook.
    EXPECT_EQ(stubjvm::values(outcome.log, "option")[1], "-Djava.class.path=" + fixture.path("lib\\a.jar;") +
                                                             fixture.path("app.jar;") + "D:\\libs\\x.jar;" + exe);
}

// One stack setting and the reservation it must lead to. control sets the default size that the
// library reports, and asksForDefault tells whether the launcher has to ask for it.
struct StackCase {
    const char* name;
    const char* parameters;
    const char* control;
    DWORD reservation;  // 0: the executable's default
    bool asksForDefault;
    bool only32Bit = false;  // a 64-bit process can reserve any stack -Xss can name
};

// The calling thread's stack reservation: the regions of its allocation, walked upwards.
DWORD WINAPI measureStack(void* out) {
    MEMORY_BASIC_INFORMATION region = {};
    // The address of a local variable lies on the calling thread's stack, so AllocationBase is the
    // lowest address of that stack's reservation.
    VirtualQuery(&region, &region, sizeof region);
    char* base = static_cast<char*>(region.AllocationBase);
    // Reserved, guard and committed parts are separate regions with the same allocation base.
    // Adding their sizes until the base changes gives the whole reservation and not just the part
    // in use.
    char* end = base;
    while (VirtualQuery(end, &region, sizeof region) && region.AllocationBase == base) end += region.RegionSize;
    *static_cast<DWORD*>(out) = static_cast<DWORD>(end - base);
    return 0;
}

// The reservation a thread of this process gets when it asks for `size` (the platform may round it up).
DWORD reservationFor(DWORD size) {
    DWORD reserved = 0;
    // Without this flag the size would set the memory committed at the start and not the
    // reservation.
    HANDLE thread = CreateThread(nullptr, size, measureStack, &reserved, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    // The thread writes into the local variable reserved, so it must have ended before this
    // function returns.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return reserved;
}

class JvmThreadStack : public JvmHosting, public ::testing::WithParamInterface<StackCase> {};

TEST_P(JvmThreadStack, FollowsXssOrTheLibraryDefault) {
    const StackCase& c = GetParam();
    // A 64-bit process can reserve the stack of this case, so the failure to create the thread
    // would not occur.
    if (c.only32Bit && uia::is64BitLauncher()) GTEST_SKIP();
    environment.push_back({"STACK", "1536k"});
    configure(std::string("Virtual Machine Parameters=") + c.parameters + "\r\n", kClassPathIni, c.control);
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(stubjvm::contains(outcome.log, "main returned"));
    // The expected figure is measured on a real thread of this process, so rounding by the
    // platform affects both sides alike. With a reservation of 0 the figure is the executable's
    // own, as logged by the runtime.
    std::string expected = c.reservation ? std::to_string(reservationFor(c.reservation))
                                         : stubjvm::value(outcome.log, "exe_stack_reserve");
    EXPECT_EQ(stubjvm::value(outcome.log, "stack_reserved"), expected);
    // A stack size found in the parameters makes the question to the library needless, so the call
    // must then be missing from the log and not merely be ignored.
    EXPECT_EQ(stubjvm::values(outcome.log, "JNI_GetDefaultJavaVMInitArgs").size(), c.asksForDefault ? 1u : 0u);
}

// 512k is 512 * 1024 = 524288 bytes, and it wins over the 4194304 that the library offers. Without
// -Xss the library's 3145728 is used. A default of zero or below falls back to the executable's
// reservation.
INSTANTIATE_TEST_SUITE_P(
    Cases, JvmThreadStack,
    ::testing::Values(StackCase{"Xss512k", "-Xss512k", "stack_size=4194304\r\n", 524288, false},
                      StackCase{"Xss1536k", "-Xss1536k", "", 1572864, false},
                      StackCase{"LibraryDefault", "", "stack_size=3145728\r\n", 3145728, true},
                      StackCase{"ZeroDefault", "", "stack_size=0\r\n", 0, true},
                      StackCase{"NegativeDefault", "", "stack_size=-65536\r\n", 0, true},
                      // the value is read before expansion: no stack size, the VM default is asked for
                      StackCase{"ExpandedXss", "-Xss%STACK%", "stack_size=0\r\n", 0, true},
                      // a thread that cannot be created: main runs on the primary thread
                      StackCase{"ThreadNotCreated", "-Xss1900m", "", 0, false, true}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(JvmHosting, ExpandedXssStillReachesTheVm) {
    environment.push_back({"STACK", "1536k"});
    configure("Virtual Machine Parameters=-Xss%STACK%\r\n");
    Outcome outcome = run();
    EXPECT_EQ(stubjvm::values(outcome.log, "option")[2], "-Xss1536k");
}

TEST_F(JvmHosting, PercentMemoryOptionsBecomeKilobytes) {
    configure("Virtual Machine Parameters=-Xmx50P -Xms10:512P -Xmx20:900:500P -Xmx50:256:1024P\r\n");
    Outcome outcome = run();
    // The 32-bit launcher sees the figures a 32-bit process gets, the 64-bit one the machine's.
    MEMORYSTATUS status;
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    MEMORYSTATUSEX statusEx;
    statusEx.dwLength = sizeof statusEx;
    ASSERT_TRUE(GlobalMemoryStatusEx(&statusEx));
    unsigned long long kb = (uia::is64BitLauncher() ? statusEx.ullTotalPhys : status.dwTotalPhys) / 1024;
    auto clamp = [](unsigned long long size, unsigned long long low, unsigned long long high) {
        if (high && size > high) size = high;
        return size < low ? low : size;
    };
    EXPECT_EQ(stubjvm::values(outcome.log, "option"),
              (std::vector<std::string>{"vfprintf", "-Djava.class.path=" + fixture.path("app.jar;"),
                                        "-Xmx" + std::to_string(kb / 2) + "K",
                                        "-Xms" + std::to_string(clamp(kb / 10, 524288, 0)) + "K", "-Xmx921600K",
                                        "-Xmx" + std::to_string(clamp(kb / 2, 262144, 1048576)) + "K",
                                        "-Dsun.java.command=app.Main", "-Dsun.java.launcher=lxlauncher", "abort",
                                        "exit"}));
}

TEST_F(JvmHosting, NonAsciiMainClassReachesFindClassAsUtf8) {
    // The VM is asked for the name in its own UTF-8 form.
    fixture.writeIni("app.exe", std::string("[Java Runtime Environment]\r\nMain Class=app.Caf\xC3\xA9\r\n") +
                                    kClassPathIni);
    runtime = stubjvm::installRuntime(fixture, "jre", "classes=app/Caf\xC3\xA9\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(stubjvm::contains(outcome.log, "FindClass app/Caf\xC3\xA9 found"));
}

// ---- arguments of main

struct ArgumentCase {
    const char* name;
    const char* commandLine;
    const char* cmd;
    std::vector<std::string> arguments;
};

class MainArguments : public JvmHosting, public ::testing::WithParamInterface<ArgumentCase> {};

// Words of the command line come first and those of Cmd follow. Both are split at spaces outside
// quotes, so x -nosplash "y z" and a "b c" d make six arguments.
TEST_P(MainArguments, CommandLineThenCmdWords) {
    configure("", std::string(kClassPathIni) + "[Application]\r\nCmd=" + GetParam().cmd + "\r\n");
    Outcome outcome = run(GetParam().commandLine);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(stubjvm::value(outcome.log, "main"), std::to_string(GetParam().arguments.size()));
    EXPECT_EQ(stubjvm::values(outcome.log, "main_arg"), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainArguments,
    ::testing::Values(ArgumentCase{"None", "", "", {}},
                      ArgumentCase{"Both", "x -nosplash \"y z\"", "a \"b c\" d", {"x", "-nosplash", "y z", "a", "b c", "d"}},
                      ArgumentCase{"SlashSwitch", "/nosplash", "", {"/nosplash"}},
                      // Quotes in "Cmd" group words as on the command line.
                      ArgumentCase{"CmdQuotedWhole", "", "\"a b\"", {"a b"}},
                      ArgumentCase{"CmdTwoQuotedWords", "", "\"a b\" \"c d\"", {"a b", "c d"}},
                      // Each word of every script arrives as the same code points (the log holds main's
                      // strings in UTF-8): a character beyond U+FFFF as one, a letter of several bytes
                      // last on the command line whole.
                      ArgumentCase{"EveryScript",
                                   "Привет 日本語 中文 한국어 café Łódź 😀 👍🏽 e\u0301 مرحبا שלום \"two words\" voilà",
                                   "Привет 日本語 中文 한국어 café Łódź 😀 👍🏽 e\u0301 مرحبا שלום",
                                   {"Привет", "日本語", "中文", "한국어", "café", "Łódź", "😀", "👍🏽", "e\u0301", "مرحبا",
                                    "שלום", "two words", "voilà", "Привет", "日本語", "中文", "한국어", "café", "Łódź", "😀",
                                    "👍🏽", "e\u0301", "مرحبا", "שלום"}}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

// ---- process environment

TEST_F(JvmHosting, EnvironmentNamesTheRuntimeAndLibraryPathComesFirst) {
    environment.push_back({"Path", "C:\\windows"});
    environment.push_back({"LX_TEST_NATIVE", "C:\\expanded"});
    configure("Library Path=C:\\natives\r\nSystem Path=%LX_TEST_NATIVE%\\x;\r\n");
    Outcome outcome = run();
    std::string home = fixture.path("jre");
    EXPECT_EQ(stubjvm::values(outcome.log, "env"),
              (std::vector<std::string>{"LX_JVM_PATH=" + home + "\\bin\\client\\jvm.dll", "LX_JVM_HOME=" + home,
                                        "Path=C:\\expanded\\x;C:\\windows;" + home + "\\bin"}));
    std::vector<std::string> options = stubjvm::values(outcome.log, "option");
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[1], "-Djava.library.path=C:\\natives;" + fixture.dir() + ";.;C:\\windows;" + home + "\\lib");
    EXPECT_EQ(options[2].rfind("-Djava.class.path=", 0), 0u);
}

// The launcher of the legacy code page under a double-byte one: 表 and ソ end in the byte 0x5C, a
// backslash in other code pages. Its INI is in that code page; the VM gets its options and sees its
// environment in it too (the fixture's names, given to the file calls, are UTF-8).
TEST_F(JvmHosting, DoubleByteNamesAndValuesReachTheVmWhole) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    UINT codePage = uia::systemCodePage();
    auto local = [&](const std::string& utf8) { return uia::inCodePage(codePage, utf8); };
    fixture.makeDir("lib");
    fixture.makeDir("elsewhere");
    fixture.write("lib\\ソ.jar", "");
    configure(local("Virtual Machine Parameters=-Dn=日本語テスト\r\nLibrary Path=C:\\ソ\r\n"),
              local("[Class Path]\r\nClass Path=lib\\ソ.jar\r\n"
                    "[Application]\r\nOverride WorkingDir=Yes\r\nCmd=日本語\r\n"),
              "", "", "", "表.exe");
    exe = fixture.installLegacyLauncher("表.exe");
    environment.push_back({"Path", "C:\\日本語フォルダ"});
    Outcome outcome = run("\"表 ソ\"", fixture.path("elsewhere"));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(stubjvm::value(outcome.log, "acp"), std::to_string(codePage));
    EXPECT_EQ(stubjvm::values(outcome.log, "main_arg"), (std::vector<std::string>{"表 ソ", "日本語"}));
    EXPECT_EQ(stubjvm::value(outcome.log, "cwd"), fixture.dir().substr(0, fixture.dir().size() - 1));
    std::string home = fixture.path("jre");
    std::string path = local("C:\\日本語フォルダ");
    EXPECT_EQ(stubjvm::value(outcome.log, "env"), "LX_JVM_PATH=" + home + "\\bin\\client\\jvm.dll");
    EXPECT_TRUE(stubjvm::contains(outcome.log, "env Path=" + path + ";" + home + "\\bin"));
    EXPECT_EQ(stubjvm::values(outcome.log, "option"),
              (std::vector<std::string>{"vfprintf",
                                        "-Djava.library.path=" + local("C:\\ソ") + ";" + fixture.dir() + ";.;" + path +
                                            ";" + home + "\\lib",
                                        "-Djava.class.path=" + fixture.dir() + local("lib\\ソ.jar") + ";",
                                        local("-Dn=日本語テスト"),
                                        "-Dsun.java.command=app.Main " + local("表 ソ 日本語"),
                                        "-Dsun.java.launcher=lxlauncher", "abort", "exit"}));
}

TEST_F(JvmHosting, OverrideWorkingDirMovesToTheLauncherFolder) {
    fixture.makeDir("elsewhere");
    // Both rounds start from "elsewhere": with "no" the VM sees that folder, with "yes" the
    // launcher's own.
    for (bool override : {false, true}) {
        configure("", std::string(kClassPathIni) + "[Application]\r\nOverride WorkingDir=" + (override ? "yes" : "no") +
                          "\r\n");
        // The log of the first round lies in the same folder. Left there, it could answer for the
        // second round.
        DeleteFileA((runtime + "jvm.log").c_str());
        Outcome outcome = run("", fixture.path("elsewhere"));
        std::string folder = fixture.dir().substr(0, fixture.dir().size() - 1);
        EXPECT_EQ(stubjvm::value(outcome.log, "cwd"), override ? folder : fixture.path("elsewhere")) << override;
    }
}

TEST_F(JvmHosting, IbmProviderKeepsTheJvmThreadInTheVm) {
    configure("VM Provider=ibm\r\n");
    // run() is not used here, because it waits for an exit code and this launcher does not end by
    // itself.
    uia::Process process = uia::startLauncher(exe, "", environment, fixture.dir());
    // Waiting for main to return first makes the second below count from a point where another
    // launcher run would already be leaving the VM.
    ASSERT_TRUE(uia::waitUntil([&] { return stubjvm::contains(stubjvm::readLog(runtime), "main returned"); }));
    DWORD exitCode = 0;
    // False means that the process was still running when the second was over. Together with the
    // missing DetachCurrentThread line this shows the thread staying in the VM, and the process
    // has to be killed.
    EXPECT_FALSE(process.wait(1000, exitCode));
    EXPECT_TRUE(stubjvm::values(stubjvm::readLog(runtime), "DetachCurrentThread").empty());
    process.kill();
}

// ---- the runtime chosen by discovery is the one loaded

TEST_F(JvmHosting, SavedRuntimeWinsOverThePrivateOne) {
    // Two usable runtimes exist, this one and the private one that configure installs. outcome.log
    // belongs to the private one, so it must stay empty.
    std::string saved = stubjvm::installRuntime(fixture, "saved");
    configure("JRE Path=" + fixture.path("saved\\") + "\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(saved), "main returned"));
    EXPECT_TRUE(outcome.log.empty());
}

// A hosting test that owns the runtime keys of the registry: the JavaSoft keys of the launcher's
// view are removed after it.
class RegistryHosting : public JvmHosting {
protected:
    void TearDown() override {
        HKEY software = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | uia::launcherArchitecture().ownView,
                          &software) == ERROR_SUCCESS) {
            RegDeleteTreeA(software, "JavaSoft");
            RegCloseKey(software);
        }
    }

    // Value name of key (under HKEY_LOCAL_MACHINE, in the launcher's view) as text of type.
    void registerValue(const std::string& key, const char* name, DWORD type, const std::string& text) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                  KEY_WRITE | uia::launcherArchitecture().ownView, nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        LONG result = RegSetValueExA(handle, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                     DWORD(text.size() + 1));
        RegCloseKey(handle);
        ASSERT_EQ(result, ERROR_SUCCESS);
    }
};

struct RegisteredHomeCase {
    const char* name;
    const char* key;  // names the home 1.8 in the value JavaHome
    DWORD type;
    const char* home;  // relative to the working directory; %LX_TEST_PROGRAMS% is the folder "programs"
    bool expanded;     // the home expanded is taken; otherwise the registered 1.7
};

class RegistryRegisteredHome : public RegistryHosting, public ::testing::WithParamInterface<RegisteredHomeCase> {};

// A home written with %NAME% references (REG_EXPAND_SZ) is expanded; one that stays relative is
// never looked up in the working directory, where a document's folder may hold anything.
TEST_P(RegistryRegisteredHome, IsExpandedAndNeverTakenFromTheWorkingDirectory) {
    const RegisteredHomeCase& c = GetParam();
    environment.push_back({"LX_TEST_PROGRAMS", fixture.path("programs")});
    std::string expanded = stubjvm::installRuntime(fixture, "programs\\Java\\jre8");
    std::string planted = stubjvm::installRuntime(fixture, std::string("cwd\\") + c.home);
    std::string fallback = stubjvm::installRuntime(fixture, "jre7");
    registerValue(c.key, "JavaHome", c.type, c.home);
    registerValue("Software\\JavaSoft\\Java Runtime Environment\\1.7", "JavaHome", REG_SZ, fixture.path("jre7"));
    fixture.writeIni("app.exe", std::string("[Java Runtime Environment]\r\nMain Class=app.Main\r\n") + kClassPathIni);
    uia::Process process = uia::startLauncher(exe, "", environment, fixture.path("cwd"));
    EXPECT_TRUE(uia::dismissAllMessageBoxes(process).empty());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(stubjvm::readLog(planted).empty());
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(c.expanded ? expanded : fallback), "main returned"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryRegisteredHome,
    ::testing::Values(
        RegisteredHomeCase{"FamilyExpandable", "Software\\JavaSoft\\Java Runtime Environment\\1.8", REG_EXPAND_SZ,
                           "%LX_TEST_PROGRAMS%\\Java\\jre8", true},
        RegisteredHomeCase{"TodaysRootExpandable", "SOFTWARE\\JavaSoft\\JRE\\1.8", REG_EXPAND_SZ,
                           "%LX_TEST_PROGRAMS%\\Java\\jre8", true},
        RegisteredHomeCase{"FamilyUnsetVariable", "Software\\JavaSoft\\Java Runtime Environment\\1.8", REG_EXPAND_SZ,
                           "%LX_TEST_UNSET%\\Java\\jre8", false},
        RegisteredHomeCase{"FamilyRelative", "Software\\JavaSoft\\Java Runtime Environment\\1.8", REG_SZ,
                           "Java\\jre8", false},
        RegisteredHomeCase{"TodaysRootRelative", "SOFTWARE\\JavaSoft\\JRE\\1.8", REG_SZ, "Java\\jre8", false}),
    [](const ::testing::TestParamInfo<RegisteredHomeCase>& info) { return std::string(info.param.name); });

TEST_F(RegistryHosting, HighestRegisteredRuntimeIsLoaded) {
    const std::string family = "Software\\JavaSoft\\Java Runtime Environment\\";
    struct Entry {
        const char* version;
        const char* folder;
    };
    std::vector<std::string> libraries;
    // The highest version is neither the first nor the last one added, so a launcher that simply
    // took either of those would fail. The position in libraries follows this list.
    for (Entry entry : {Entry{"1.6.0_20", "jre16"}, Entry{"1.7.0_1", "jre17"}, Entry{"1.5.0", "jre15"}}) {
        libraries.push_back(stubjvm::installRuntime(fixture, entry.folder));
        HKEY key = nullptr;
        // ownView selects the registry view of the launcher's architecture, which can differ from
        // the one this test process would use by default.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (family + entry.version).c_str(), 0, nullptr, 0,
                                  KEY_WRITE | uia::launcherArchitecture().ownView, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        std::string home = fixture.path(entry.folder);
        // The size of a REG_SZ value counts the terminating null, hence the + 1.
        RegSetValueExA(key, "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()), DWORD(home.size() + 1));
        RegCloseKey(key);
    }
    // configure is left out because it would install a private runtime; the registered ones are
    // then the only candidates set up here.
    fixture.writeIni("app.exe", std::string("[Java Runtime Environment]\r\nMain Class=app.Main\r\n") + kClassPathIni);
    uia::Process process = uia::startLauncher(exe, "", environment, fixture.dir());
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process);
    int exitCode = process.exitCode();
    // The keys are machine-wide and would influence other tests, so they go as soon as the
    // launcher has ended. Just the three versions are deleted; the parent key stays.
    for (const char* version : {"1.6.0_20", "1.7.0_1", "1.5.0"}) {
        HKEY parent = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, family.c_str(), 0, KEY_ALL_ACCESS | uia::launcherArchitecture().ownView, &parent) ==
            ERROR_SUCCESS) {
            RegDeleteTreeA(parent, version);
            RegCloseKey(parent);
        }
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(messages.empty());
    // Index 1 is 1.7.0_1. The empty logs of the other two show that no further runtime was tried.
    EXPECT_TRUE(stubjvm::readLog(libraries[0]).empty());
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(libraries[1]), "main returned"));
    EXPECT_TRUE(stubjvm::readLog(libraries[2]).empty());
}

}  // namespace

// ---- the dialog and picture libraries: loaded only for what can show a window beside the VM, and for
// the own splash not before the VM: its thread brings them up while the VM is created

struct LibraryCase {
    const char* name;
    const char* jre;   // lines of section "Java Runtime Environment"
    const char* rest;  // further sections
    const char* atLoad;      // when the JVM library is loaded
    const char* atCreation;  // when JNI_CreateJavaVM is entered; null: either (the splash comes up beside)
};

class SystemLibrariesAtCreation : public JvmHosting, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(SystemLibrariesAtCreation, AreLoadedOnlyWhenAWindowMayShowBesideTheVm) {
    const LibraryCase& c = GetParam();
    std::string rest = std::string(kClassPathIni) + c.rest;
    size_t at = rest.find("PICTURE");
    if (at != std::string::npos) rest.replace(at, 7, uia::testBinDir() + "stub_splash\\pictures\\halves.bmp");
    configure(c.jre, rest);
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(stubjvm::value(outcome.log, "system_libraries_at_load"), c.atLoad);
    if (c.atCreation) {
        EXPECT_EQ(stubjvm::value(outcome.log, "system_libraries"), c.atCreation);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLibrariesAtCreation,
    ::testing::Values(LibraryCase{"PlainStart", "", "", "none", "none"},
                      LibraryCase{"DrawnSplash", "", "[Display]\r\nSplash Screen=PICTURE\r\n", "none", nullptr},
                      LibraryCase{"SingleInstance", "", "[Application]\r\nSingle Instance=yes\r\n", "comctl32.dll",
                                  "comctl32.dll"},
                      LibraryCase{"ExceptionDialog", "", "[Application]\r\nFailure Check=Yes\r\n", "none",
                                  "comctl32.dll"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });
