// System.out and System.err to files, and the dialog for an exception escaping main, through the
// real executable: the stand-in runtime for what the host looks up, the bridged OpenJDK end to end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge_jvm/bridge_runtime.h"
#include "integration/text_checks.h"
#include "resources/java_exception_dialog_ids.h"
#include "stub_jvm/stub_runtime.h"
#include "stub_splash/splash_app.h"
#include "uia.h"

namespace {

using textcheck::Contains;

// Log lines often end in details such as a path or a signature, so only their beginning is
// compared. A line shorter than the prefix does not match.
bool hasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// ---- the stand-in runtime: what is looked up and what a failure leaves behind

const std::string classPath = "[Class Path]\nClass Path=C:\\app.jar\n";  // absolute: taken as written

struct StubCase {
    const char* name;
    std::string control;      // extra lines of the stand-in's [jvm] section
    bool outputFile;          // "Output File" set
    bool errorFile;           // "Error File" set
    std::vector<std::string> expected;  // log line prefixes that must be there
    std::vector<std::string> absent;    // and that must not
};

class StubRedirection : public ::testing::TestWithParam<StubCase> {};

// Whatever goes wrong while a stream is redirected, main must still run to its end, with exit code
// 0 and no message box. The log then shows how far the redirection got.
TEST_P(StubRedirection, NeverStopsTheLaunch) {
    const StubCase& c = GetParam();
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string jvm = stubjvm::installRuntime(fixture, "jre", c.control);
    // The section header comes first and the optional keys are appended to it. classPath opens a
    // section of its own, so it has to come last.
    std::string application = "[Application]\n";
    if (c.outputFile) application += "Output File=" + fixture.path("out.txt") + "\n";
    if (c.errorFile) application += "Error File=" + fixture.path("err.txt") + "\n";
    fixture.writeIni("app.exe", "[Java Runtime Environment]\nMain Class=app.Main\n" + application + classPath);

    uia::Process process = uia::startLauncher(exe);
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    std::vector<std::string> log = stubjvm::readLog(jvm);
    EXPECT_TRUE(stubjvm::contains(log, "main returned"));
    for (const std::string& prefix : c.expected) EXPECT_TRUE(hasPrefix(log, prefix)) << prefix;
    for (const std::string& prefix : c.absent) EXPECT_FALSE(hasPrefix(log, prefix)) << prefix;
    // These lines would record misuse of JNI, such as a call made while an exception is pending.
    // They are checked in each case because the error paths are where such a call slips in easily.
    for (const char* misuse : {"bad reference", "bad method id", "call with an exception pending", "unexpected slot"})
        EXPECT_FALSE(hasPrefix(log, misuse)) << misuse;
}

// A missing class ends the work before PrintStream is looked up, while a missing setErr leaves the
// finished setOut in place. In SetOutThrows the exception is described and System.err is still
// redirected. Prefixes count from the start of a line, so "setErr" under absent does not match the
// line "GetStaticMethodID java/lang/System.setErr...".
INSTANTIATE_TEST_SUITE_P(
    Cases, StubRedirection,
    ::testing::Values(
        StubCase{"NoNames", "", false, false, {}, {"FindClass java/io/", "GetStaticMethodID java/lang/System.set", "setOut", "setErr"}},
        StubCase{"OutputOnly", "", true, false, {"setOut "}, {"setErr", "ExceptionDescribe"}},
        StubCase{"NoFileStreamClass", "missing_classes=java/io/FileOutputStream\n", true, true,
                 {"FindClass java/io/FileOutputStream missing"}, {"setOut", "setErr", "FindClass java/io/PrintStream"}},
        StubCase{"NoSetErr", "missing_methods=java/lang/System.setErr\n", true, true,
                 {"setOut ", "GetStaticMethodID java/lang/System.setErr(Ljava/io/PrintStream;)V missing", "ExceptionDescribe"},
                 {"setErr"}},
        StubCase{"SetOutThrows", "throwing_methods=java/lang/System.setOut\n", true, true,
                 {"ExceptionDescribe java.lang.IllegalStateException: scripted failure of setOut", "setErr "}, {}}),
    [](const ::testing::TestParamInfo<StubCase>& info) { return std::string(info.param.name); });

TEST(StubRedirection, FolderThatCannotBeMadeLeavesTheStreamWhereItWas) {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string jvm = stubjvm::installRuntime(fixture, "jre", "stdout_lines=still here\n");
    // A file of this name makes it impossible to create blocker\sub, so opening the target has to
    // fail.
    fixture.write("blocker", "a file where a folder would have to be");
    std::string target = fixture.path("blocker\\sub\\out.txt");
    fixture.writeIni("app.exe", "[Java Runtime Environment]\nMain Class=app.Main\n[Application]\nOutput File=" + target +
                                    "\n" + classPath);
    // The process's own output goes to files here, which lets the test see that the text printed
    // by main still arrives at the original stream.
    uia::Process process =
        uia::startProcessWithOutput(exe, "\"" + exe + "\"", fixture.path("stdout.txt"), fixture.path("stderr.txt"));
    EXPECT_EQ(process.exitCode(), 0);
    std::vector<std::string> log = stubjvm::readLog(jvm);
    EXPECT_TRUE(hasPrefix(log, "FileOutputStream " + target + " failed"));
    EXPECT_TRUE(hasPrefix(log, "ExceptionDescribe java.io.FileNotFoundException"));
    EXPECT_FALSE(hasPrefix(log, "setOut"));
    EXPECT_TRUE(stubjvm::contains(log, "main returned"));
    EXPECT_FALSE(uia::fileExists(fixture.path("blocker\\sub")));
    EXPECT_TRUE(Contains(uia::readFile(fixture.path("stdout.txt")), "still here"));
}

// ---- the stand-in runtime: the dialog's text, its failure path and the splash before it

const char stubTrace[] = "java.lang.NullPointerException: boom|\tat app.Main.inner(Main.java:9)|\tat app.Main.main(Main.java:4)";

// The members are initialised in the order of declaration, and exe needs fixture, so fixture must
// stay first. jvm is set in the constructor's body, since installing the runtime needs the control
// text.
struct StubApp {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string jvm;
    StubApp(const std::string& control, const std::string& application) {
        // The script makes main throw with stubTrace. The caller's control lines follow it and can
        // make single classes or methods fail.
        jvm = stubjvm::installRuntime(fixture, "jre", "main_action=throw\nthrow_trace=" + std::string(stubTrace) + "\n" + control);
        fixture.writeIni("app.exe", "[Java Runtime Environment]\nMain Class=app.Main\n[Application]\n" + application + classPath);
    }
};

TEST(StubExceptionDialog, ShowsWhatPrintStackTracePrintsAndStopExits) {
    StubApp app("", "Failure Check=Yes\n");
    uia::Process process = uia::startLauncher(app.exe);
    HWND dialog = uia::waitForDialog(process.pid(), "Java Exception");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(uia::controlText(dialog, IDC_EXCEPTION_TEXT),
              "java.lang.NullPointerException: boom\r\n\tat app.Main.inner(Main.java:9)\r\n\tat app.Main.main(Main.java:4)\r\n");
    EXPECT_EQ(uia::owner(dialog), nullptr);
    uia::pressButton(dialog, IDCANCEL);
    EXPECT_EQ(process.exitCode(), -1);
    std::vector<std::string> log = stubjvm::readLog(app.jvm);
    // Printed to System.err (which clears it) before the dialog shows it.
    EXPECT_TRUE(stubjvm::contains(log, "ExceptionDescribe java.lang.NullPointerException: boom"));
    EXPECT_TRUE(stubjvm::contains(log, "System.exit -1 hook"));
}

struct NoTextCase {
    const char* name;
    std::string control;
    std::string expected;  // log line prefix
};

class StubNoTraceText : public ::testing::TestWithParam<NoTextCase> {};

// Without a trace there is nothing to show, so the launcher skips the dialog and ends as if
// Failure Check were off: exit code 0 and no System.exit.
TEST_P(StubNoTraceText, MeansNoDialogAndTheLaunchGoesOn) {
    StubApp app(GetParam().control, "Failure Check=Yes\n");
    uia::Process process = uia::startLauncher(app.exe);
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(boxes.empty());
    std::vector<std::string> log = stubjvm::readLog(app.jvm);
    EXPECT_TRUE(hasPrefix(log, GetParam().expected)) << GetParam().expected;
    EXPECT_FALSE(hasPrefix(log, "System.exit"));
    // A failed lookup raises an exception of its own, which must be dealt with before the next JNI
    // call.
    EXPECT_FALSE(hasPrefix(log, "call with an exception pending"));
}

// The text can be lost at three points: finding the class, finding toString, and the call of
// printStackTrace itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, StubNoTraceText,
    ::testing::Values(NoTextCase{"NoByteStream", "missing_classes=java/io/ByteArrayOutputStream\n",
                                 "FindClass java/io/ByteArrayOutputStream missing"},
                      NoTextCase{"NoToString", "missing_methods=java/io/ByteArrayOutputStream.toString\n",
                                 "GetMethodID java/io/ByteArrayOutputStream.toString()Ljava/lang/String; missing"},
                      NoTextCase{"PrintStackTraceThrows", "throwing_methods=java/lang/RuntimeException.printStackTrace\n",
                                 "ExceptionDescribe java.lang.IllegalStateException: scripted failure of printStackTrace"}),
    [](const ::testing::TestParamInfo<NoTextCase>& info) { return std::string(info.param.name); });

TEST(StubExceptionDialog, SplashIsClosedBeforeTheDialogAppears) {
    splashapp::App app(splashapp::splashSetting("halves.bmp"),
                       std::string(splashapp::kHoldMain) + "main_action=throw\nthrow_trace=" + stubTrace + "\n");
    // Replaces the INI that App wrote, because Failure Check has to be in it along with the splash
    // setting.
    app.fixture.writeIni("app.exe", "[Java Runtime Environment]\nMain Class=app.Main\n[Application]\nFailure Check=Yes\n"
                                    "[Display]\n" + splashapp::splashSetting("halves.bmp") + classPath);
    uia::Process process = uia::startLauncher(app.exe);
    // The splash must be seen first, while main is held; otherwise its absence beside the dialog
    // would prove nothing.
    ASSERT_TRUE(uia::waitForWindow(process.pid(), splashapp::isSplash));
    app.releaseMain();
    HWND dialog = uia::waitForDialog(process.pid(), "Java Exception");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(splashapp::splashWindows(process.pid()).empty());
    uia::pressButton(dialog, IDOK);
    EXPECT_EQ(process.exitCode(), 0);
}

// ---- the bridged OpenJDK, end to end

class RealStreams : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = fixture_.installLauncher("app.exe");
        bridge::installRuntime(fixture_);
        // The jar goes to the lib folder, where the class path entry lib\*.jar has to find it.
        fixture_.copyIn(bridge::jar("streams"), "lib\\streams.jar");
    }
    // Java prints CR LF on Windows; the bridged VM is told to do the same.
    void configure(const std::string& application) {
        // A line of an INI file cannot contain a line break, so CR LF is passed in through an
        // environment variable that start() defines and the launcher expands.
        fixture_.writeIni("app.exe",
                          "[Java Runtime Environment]\nMain Class=lx.streams.StreamsProbe\n"
                          "Virtual Machine Parameters=-Xmx256m -Dline.separator=%LX_TEST_CRLF%\n"
                          "[Application]\n" + application + "\n[Class Path]\nClass Path=lib\\*.jar\n");
    }
    // Runs the launcher with its output and error streams sent to two files in the fixture, which
    // stdoutText and stderrText read back. Text that escapes a redirection shows up there.
    uia::Process start(const std::string& arguments, const uia::Environment& extra = {}) {
        uia::Environment environment = extra;
        environment.emplace_back("LX_TEST_CRLF", "\r\n");
        return uia::startProcessWithOutput(exe_, "\"" + exe_ + "\" " + arguments, fixture_.path("stdout.txt"),
                                           fixture_.path("stderr.txt"), environment);
    }
    std::string stdoutText() const { return uia::readFile(fixture_.path("stdout.txt")); }
    std::string stderrText() const { return uia::readFile(fixture_.path("stderr.txt")); }

    uia::Fixture fixture_;
    std::string exe_;
};

TEST_F(RealStreams, FilesReceiveWhatMainPrints) {
    // Two missing levels under a name with an environment reference; the error file exists already.
    fixture_.write("old-err.txt", "earlier content that must go\r\n");
    configure("Output File=%LX_TEST_LOGS%\\two\\levels\\out.txt\nError File=" + fixture_.path("old-err.txt"));
    uia::Process process = start("print", {{"LX_TEST_LOGS", fixture_.path("logs")}});
    EXPECT_EQ(process.exitCode(60000), 0) << stderrText();
    EXPECT_EQ(uia::readFile(fixture_.path("logs\\two\\levels\\out.txt")), "to out\r\n");
    // Only the new text may remain, so the existing file is emptied and not appended to.
    EXPECT_EQ(uia::readFile(fixture_.path("old-err.txt")), "to err\r\n");
    EXPECT_EQ(stdoutText(), "");
}

TEST_F(RealStreams, OneFileForBothIsOpenedTwice) {
    configure("Output File=" + fixture_.path("both.txt") + "\nError File=" + fixture_.path("both.txt"));
    uia::Process process = start("overlap");
    // ERR covers the first three bytes and PUT-LINE-LONG remains from the longer output. Appending
    // would have left both texts complete, one after the other.
    EXPECT_EQ(process.exitCode(60000), 0) << stderrText();
    // Each stream writes from the start of the file: the error text lies over the output's first bytes.
    EXPECT_EQ(uia::readFile(fixture_.path("both.txt")), "ERRPUT-LINE-LONG");
}

TEST_F(RealStreams, FileThatCannotBeOpenedLeavesTheStreamWhereItWas) {
    // A folder exists under the name of the output file, so opening it for writing fails.
    fixture_.makeDir("a folder");
    configure("Output File=" + fixture_.path("a folder") + "\nError File=" + fixture_.path("err.txt"));
    uia::Process process = start("print");
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(process, 60000);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(boxes.empty());
    // The failure concerns System.out alone: its text stays on the original stream while
    // System.err still goes to its file.
    EXPECT_EQ(stdoutText(), "to out\r\n");
    // Printed before System.err is redirected, so it goes where the VM started writing.
    EXPECT_TRUE(Contains(stderrText(), "java.io.FileNotFoundException"));
    EXPECT_EQ(uia::readFile(fixture_.path("err.txt")), "to err\r\n");
}

// One way of leaving the dialog, with the Failure Check spelling used for that run. An exit code
// of 0 also marks the case as Ignore, which decides whether the worker is released.
struct EndCase {
    const char* name;
    const char* failureCheck;
    std::function<void(HWND)> close;
    int exitCode;
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the one from RealStreams.
class RealExceptionDialog : public RealStreams, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RealExceptionDialog, ShowsTheStackTraceAndEndsAsChosen) {
    configure(std::string("Failure Check=") + GetParam().failureCheck);
    // The worker waits for this file: Ignore must wait for the worker, Stop must end it unreleased.
    std::string release = fixture_.path("release");
    uia::Process process = start("npe \"" + uia::unixPath(release) + "\"");
    HWND dialog = uia::waitForDialog(process.pid(), "Java Exception", 60000);
    ASSERT_TRUE(dialog) << stderrText();
    // The program prints the same trace to its output and ends it with a marker. The dialog is
    // compared with that text, so the test needs no fixed line numbers or frames.
    std::string out = stdoutText();
    size_t end = out.find("--end of trace--");
    ASSERT_NE(end, std::string::npos) << out;
    std::string trace = out.substr(0, end);
    HWND edit = GetDlgItem(dialog, IDC_EXCEPTION_TEXT);
    EXPECT_EQ(uia::windowText(edit), trace);
    // Two empty texts would also be equal, so the trace has to name the exception.
    EXPECT_TRUE(Contains(trace, "java.lang.NullPointerException"));
    // One line per frame: the message, three frames, and the empty line after the last break.
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 5);
    GetParam().close(dialog);
    bool ignore = GetParam().exitCode == 0;
    // The file is written only for Ignore. In the other cases the worker is still waiting, so an
    // exit within the time limit shows that Stop does not wait for it.
    if (ignore) fixture_.write("release", "");
    EXPECT_EQ(process.exitCode(60000), GetParam().exitCode) << stderrText();
    // Ignore lets the application's last thread finish; Stop ends it at once.
    EXPECT_EQ(stdoutText().find("worker done") != std::string::npos, ignore);
}

// Escape and the close box count as Stop, so only the explicit Ignore button continues. The
// spellings Yes, yes and YES show that the setting ignores case.
INSTANTIATE_TEST_SUITE_P(
    Ways, RealExceptionDialog,
    ::testing::Values(EndCase{"Ignore", "Yes", [](HWND d) { uia::pressButton(d, IDOK); }, 0},
                      EndCase{"Stop", "yes", [](HWND d) { uia::pressButton(d, IDCANCEL); }, -1},
                      EndCase{"Escape", "YES", [](HWND d) { uia::pressEscape(d); }, -1},
                      EndCase{"CloseBox", "Yes", [](HWND d) { uia::closeWithCloseBox(d); }, -1}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// An exception that escapes main does not change the exit code by itself; the worker still
// finishes and the process returns 0.
TEST_F(RealStreams, WithoutFailureCheckNoDialogAndExitZero) {
    configure("");
    uia::Process process = start("npe");
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(process, 60000);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Contains(stdoutText(), "worker done"));
}

}  // namespace
