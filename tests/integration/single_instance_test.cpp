// Single-instance mode through the real executable: a later start of the same launcher hands its
// arguments to the running one and ends with its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/owned_resource.h"
#include "bridge_jvm/bridge_runtime.h"
#include "single_instance/single_instance.h"
#include "stub_jvm/stub_runtime.h"
#include "uia.h"

namespace {

using Lines = std::vector<std::string>;
using Arguments = std::vector<std::string>;

// String.hashCode's rule over every argument followed by a line feed (ASCII arguments).
int javaHash(const Arguments& arguments) {
    unsigned hash = 0;
    for (const std::string& argument : arguments) {
        for (char c : argument) hash = hash * 31 + static_cast<unsigned char>(c);
        hash = hash * 31 + '\n';
    }
    return static_cast<int>(hash);
}

std::string quoted(const Arguments& arguments) {
    std::string line;
    for (const std::string& argument : arguments) line += (line.empty() ? "\"" : " \"") + argument + "\"";
    return line;
}

bool mainStarted(const Lines& lines) {
    for (const std::string& line : lines)
        if (line.size() > 5 && line.compare(0, 5, "main ") == 0 && isdigit(static_cast<unsigned char>(line[5])))
            return true;
    return false;
}

std::ptrdiff_t indexOf(const Lines& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Whole lines, whichever line ends the VM writes.
bool hasLine(const std::string& text, const std::string& line) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string found = text.substr(start, end - start);
        if (!found.empty() && found.back() == '\r') found.pop_back();
        if (found == line) return true;
        start = end + 1;
    }
    return false;
}

bool waitFor(const std::function<bool()>& condition) { return uia::waitUntil(condition); }

// A launcher app.exe in single-instance mode with the stand-in runtime beside it.
class SingleInstance : public ::testing::Test {
protected:
    struct App {
        std::string exe;
        std::string jvmFolder;
        Lines log() const { return stubjvm::readLog(jvmFolder); }
    };

    App install(const std::string& control, const std::string& application = "Single Instance=yes\r\n",
                const std::string& dir = "") {
        App app;
        if (!dir.empty()) fixture_.makeDir(dir);
        app.exe = fixture_.installLauncher(dir + "app.exe");
        app.jvmFolder = stubjvm::installRuntime(fixture_, dir + "jre", control);
        fixture_.write(dir + "app.jar", "");
        fixture_.writeIni(dir + "app.exe", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n"
                                           "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" +
                                               application);
        return app;
    }

    // Starts the first instance and waits until its main method runs.
    uia::Process startFirst(const App& app) {
        uia::Process process = uia::startLauncher(app.exe, "first");
        EXPECT_TRUE(waitFor([&] { return mainStarted(app.log()); })) << "main never started";
        return process;
    }

    uia::Fixture fixture_;
};

struct ReplyCase {
    const char* name;
    const char* control;
    int exitCode;
    bool answeredBeforeTheMethodReturns;
};

class SingleInstanceReply : public SingleInstance, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(SingleInstanceReply, SecondInstanceEndsWithTheAnswer) {
    App app = install(GetParam().control);
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, "doc.txt");
    EXPECT_EQ(second.exitCode(60000), GetParam().exitCode);
    if (GetParam().answeredBeforeTheMethodReturns) {
        // The answer comes first; the call follows at once and lasts longer than the wait.
        EXPECT_TRUE(waitFor([&] { return indexOf(app.log(), "secondaryMain 1") != -1; }));
        EXPECT_EQ(indexOf(app.log(), "secondaryMain returned"), -1);
    }
    first.kill();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceReply,
    ::testing::Values(
        ReplyCase{"IntVariant", "secondary_main=int\r\nsecondary_result=42\r\nmain_delay_ms=60000\r\n", 42, false},
        ReplyCase{"NegativeInt", "secondary_main=int\r\nsecondary_result=-7\r\nmain_delay_ms=60000\r\n", -7, false},
        ReplyCase{"VoidVariantBeforeItRuns",
                  "secondary_main=void\r\nsecondary_delay_ms=20000\r\nmain_delay_ms=60000\r\n", 0, true},
        ReplyCase{"NoSecondaryMainGivesTheRunningExitCode",
                  "secondary_main=none\r\nmain_delay_ms=4000\r\nmain_action=exit\r\nexit_code=5\r\n", 5, false}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(SingleInstance, ThrowingSecondaryMainStillAnswers) {
    App app = install("secondary_main=int\r\nsecondary_result=42\r\nsecondary_throw=java.lang.RuntimeException: boom\r\n"
                      "main_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, "x");
    EXPECT_EQ(second.exitCode(60000), 42);
    EXPECT_TRUE(waitFor([&] { return indexOf(app.log(), "ExceptionDescribe java.lang.RuntimeException: boom") != -1; }));
    first.kill();
}

struct ArgumentsCase {
    const char* name;
    std::string commandLine;
    Arguments received;
};

class ForwardedArguments : public SingleInstance, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(ForwardedArguments, ReachSecondaryMain) {
    App app = install("secondary_main=int\r\nsecondary_result=count\r\nmain_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, GetParam().commandLine);
    EXPECT_EQ(second.exitCode(60000), static_cast<int>(GetParam().received.size()));
    Lines log = app.log();
    EXPECT_EQ(stubjvm::value(log, "secondaryMain"), std::to_string(GetParam().received.size()));
    EXPECT_EQ(stubjvm::values(log, "secondaryMain_arg"), GetParam().received);
    first.kill();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardedArguments,
    ::testing::Values(ArgumentsCase{"InOrder", "a \"b c\" C:\\x\\y.txt -nosplash", {"a", "b c", "C:\\x\\y.txt", "-nosplash"}},
                      ArgumentsCase{"NoneGiveAnEmptyArray", "", {}},
                      ArgumentsCase{"EmptyInTheMiddleEndsTheList", "a \"\" b", {"a"}},
                      ArgumentsCase{"Exactly1039Bytes", std::string(500, 'p') + " " + std::string(537, 'q'),
                                    {std::string(500, 'p'), std::string(537, 'q')}}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

TEST_F(SingleInstance, OneByteMoreThan1039FailsQuietly) {
    App app = install("secondary_main=int\r\nsecondary_result=count\r\nmain_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, std::string(500, 'p') + " " + std::string(538, 'q'));
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(second);
    EXPECT_EQ(second.exitCode(), -1);
    EXPECT_TRUE(boxes.empty());
    Lines log = app.log();
    EXPECT_EQ(indexOf(log, "secondaryMain"), -1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "JNI_CreateJavaVM result 0"), 1);
    first.kill();
}

TEST_F(SingleInstance, StartBeforeMainWaitsForIt) {
    App app = install("create_delay_ms=5000\r\nsecondary_main=int\r\nsecondary_result=9\r\nmain_delay_ms=60000\r\n");
    uia::Process first = uia::startLauncher(app.exe);
    ASSERT_TRUE(waitFor([&] { return indexOf(app.log(), "startup_us") != -1; }));
    uia::Process second = uia::startLauncher(app.exe, "early");
    EXPECT_EQ(indexOf(app.log(), "JNI_CreateJavaVM result"), -1) << "the VM was up before the second start";
    EXPECT_EQ(second.exitCode(60000), 9);
    Lines log = app.log();
    ASSERT_NE(indexOf(log, "secondaryMain 1"), -1);
    EXPECT_LT(indexOf(log, "JNI_CreateJavaVM result 0"), indexOf(log, "secondaryMain 1"));
    first.kill();
}

struct ModeOffCase {
    const char* name;
    const char* application;
    const char* secondDir;  // where the second copy lies; null: the same launcher
};

class ModeOff : public SingleInstance, public ::testing::WithParamInterface<ModeOffCase> {};

TEST_P(ModeOff, EveryStartRunsItsOwnMain) {
    const char* control = "secondary_main=int\r\nsecondary_result=77\r\nmain_delay_ms=3000\r\n";
    App one = install(control, GetParam().application, GetParam().secondDir ? "one\\" : "");
    App two = GetParam().secondDir ? install(control, GetParam().application, GetParam().secondDir) : one;
    uia::Process first = startFirst(one);
    uia::Process second = uia::startLauncher(two.exe, "x");
    EXPECT_EQ(second.exitCode(60000), 0);
    EXPECT_EQ(first.exitCode(60000), 0);
    Lines oneLog = one.log(), twoLog = two.log();
    EXPECT_EQ(indexOf(oneLog, "secondaryMain"), -1);
    EXPECT_EQ(indexOf(twoLog, "secondaryMain"), -1);
    size_t mains = std::count(oneLog.begin(), oneLog.end(), "main returned");
    if (GetParam().secondDir) mains += std::count(twoLog.begin(), twoLog.end(), "main returned");
    EXPECT_EQ(mains, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeOff,
    ::testing::Values(ModeOffCase{"CapitalYes", "Single Instance=Yes\r\n", nullptr},
                      ModeOffCase{"Service", "Application Type=service\r\nSingle Instance=yes\r\n", nullptr},
                      ModeOffCase{"CopiesInTwoFolders", "Single Instance=yes\r\n", "two\\"}),
    [](const ::testing::TestParamInfo<ModeOffCase>& info) { return std::string(info.param.name); });

// Starts that come together must each get the answer to their own arguments.
TEST_F(SingleInstance, ThirtyTwoStartsAtOnceEachGetTheirOwnAnswer) {
    App app = install("secondary_main=int\r\nsecondary_result=hash\r\nsecondary_delay_ms=10\r\nmain_delay_ms=120000\r\n");
    uia::Process first = startFirst(app);

    const int kStarts = 32;
    std::vector<Arguments> requests;
    std::set<int> answers;
    for (int i = 0; i < kStarts; ++i) {
        Arguments arguments{"req" + std::to_string(i), "p" + std::to_string(i * i)};
        if (i % 3 == 0) arguments.push_back("with space " + std::to_string(i));
        requests.push_back(arguments);
        answers.insert(javaHash(arguments) & 0x7FFF);
    }
    ASSERT_EQ(answers.size(), requests.size()) << "pick requests whose answers differ";

    std::vector<uia::Process> seconds;
    for (const Arguments& arguments : requests) seconds.push_back(uia::startLauncher(app.exe, quoted(arguments)));
    for (int i = 0; i < kStarts; ++i)
        EXPECT_EQ(seconds[i].exitCode(120000), javaHash(requests[i]) & 0x7FFF) << quoted(requests[i]);
    Lines log = app.log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.compare(0, 22, "secondaryMain returned") == 0; }),
              kStarts);
    first.kill();
}

struct DetachCase {
    const char* name;
    const char* jreSettings;
    size_t detaches;
};

class WorkerDetach : public SingleInstance, public ::testing::WithParamInterface<DetachCase> {};

// The running instance ends by System.exit once it has answered (and its worker has had a moment
// to leave the VM), so its main thread never detaches: every detach in the finished log is the worker's.
TEST_P(WorkerDetach, LeavesTheVmUnlessIbmRuntimesAreAdmitted) {
    App app = install("secondary_main=int\r\nsecondary_result=3\r\nmain_wait_secondary=1\r\nmain_delay_ms=1000\r\n"
                      "main_action=exit\r\n");
    fixture_.writeIni("app.exe", std::string("[Java Runtime Environment]\r\nMain Class=app.Main\r\n") +
                                     GetParam().jreSettings + "\r\n[Class Path]\r\nClass Path=app.jar\r\n"
                                     "[Application]\r\nSingle Instance=yes\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, "x");
    EXPECT_EQ(second.exitCode(60000), 3);
    EXPECT_EQ(first.exitCode(60000), 0);
    Lines log = app.log();
    EXPECT_EQ(stubjvm::values(log, "DetachCurrentThread").size(), GetParam().detaches);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkerDetach,
                         ::testing::Values(DetachCase{"Default", "", 1}, DetachCase{"IbmAdmitted", "VM Provider=any", 0}),
                         [](const ::testing::TestParamInfo<DetachCase>& info) { return std::string(info.param.name); });

// Starts queued behind one that never gets an answer end with the running instance's exit code.
TEST_F(SingleInstance, QueuedStartsEndWithTheRunningExitCode) {
    App app = install("secondary_main=none\r\nmain_delay_ms=4000\r\nmain_action=exit\r\nexit_code=5\r\n");
    uia::Process first = startFirst(app);
    std::vector<uia::Process> seconds;
    for (int i = 0; i < 3; ++i) seconds.push_back(uia::startLauncher(app.exe, "doc" + std::to_string(i)));
    for (uia::Process& second : seconds) EXPECT_EQ(second.exitCode(60000), 5);
}

// A block made by hand in place of a running instance: what the second instance posts, and how
// it ends when the running instance cannot be watched or has not finished its set-up.
struct ForgedCase {
    const char* name;
    bool listenerPublished;
    int exitCode;
};

class ForgedRunningInstance : public SingleInstance, public ::testing::WithParamInterface<ForgedCase> {};

TEST_P(ForgedRunningInstance, SecondInstanceRequest) {
    App app = install("");
    std::string channel = channelName(app.exe);
    UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(SingleInstanceBlock), channel.c_str()));
    ASSERT_TRUE(mapping.valid());
    UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_TRUE(view.valid());
    auto* block = static_cast<SingleInstanceBlock*>(view.get());

    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    block->messageId = RegisterWindowMessageA(channel.c_str());
    block->primaryProcessId = 0xFFFFFFFC;  // no process has this id
    block->listenerThreadId = GetParam().listenerPublished ? GetCurrentThreadId() : 0;

    uia::Process second = uia::startLauncher(app.exe, "a \"b c\"");
    EXPECT_EQ(second.exitCode(), GetParam().exitCode);
    bool requested = PeekMessageA(&message, nullptr, block->messageId, block->messageId, PM_REMOVE) != FALSE;
    EXPECT_EQ(requested, GetParam().listenerPublished);
    if (requested) {
        EXPECT_NE(message.wParam, 0u);
        EXPECT_EQ(message.lParam, 0);
        EXPECT_EQ(readArgumentArea(block->argumentArea), (Arguments{"a", "b c"}));
    }
    EXPECT_TRUE(app.log().empty()) << "a second instance loads no runtime";
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgedRunningInstance,
                         ::testing::Values(ForgedCase{"RunningInstanceCannotBeOpened", true, 0},
                                           ForgedCase{"ListenerNotYetPublished", false, -1}),
                         [](const ::testing::TestParamInfo<ForgedCase>& info) { return std::string(info.param.name); });

// The same with a real VM: Debian's 32-bit OpenJDK behind the bridge library.
class RealJvmSingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = fixture_.installLauncher("app.exe");
        bridge::installRuntime(fixture_);
        fixture_.copyIn(bridge::jar("single_instance"), "lib\\single.jar");
    }

    uia::Process startFirst(const std::string& mainClass) {
        fixture_.writeIni("app.exe", "[Java Runtime Environment]\r\nMain Class=" + mainClass +
                                         "\r\nVirtual Machine Parameters=-Xmx256m\r\n[Application]\r\n"
                                         "Single Instance=yes\r\n[Class Path]\r\nClass Path=lib\\*.jar\r\n");
        uia::Process first = uia::startProcessWithOutput(exe_, "\"" + exe_ + "\"", output(), fixture_.path("err.txt"));
        EXPECT_TRUE(waitFor([&] { return hasLine(uia::readFile(output()), "main"); }))
            << uia::readFile(fixture_.path("err.txt"));
        return first;
    }

    std::string output() const { return fixture_.path("out.txt"); }
    bool printed(const std::string& line) const {
        return waitFor([&] { return hasLine(uia::readFile(output()), line); });
    }

    uia::Fixture fixture_;
    std::string exe_;
};

TEST_F(RealJvmSingleInstance, IntVariantAnswersWithItsResult) {
    uia::Process first = startFirst("lx.single.IntReceiver");
    struct Request {
        Arguments arguments;
        const char* line;
    };
    for (const Request& request : {Request{{"alpha", "b c"}, "secondary 2 [alpha][b c]"},
                                   Request{{"open", "C:\\docs\\a.txt"}, "secondary 2 [open][C:\\docs\\a.txt]"},
                                   Request{{}, "secondary 0 "}}) {
        SCOPED_TRACE(request.line);
        uia::Process second = uia::startLauncher(exe_, quoted(request.arguments));
        EXPECT_EQ(second.exitCode(60000), javaHash(request.arguments));
        EXPECT_TRUE(printed(request.line)) << uia::readFile(output());
    }
    first.kill();
}

TEST_F(RealJvmSingleInstance, VoidVariantAnswersZero) {
    uia::Process first = startFirst("lx.single.VoidReceiver");
    uia::Process second = uia::startLauncher(exe_, "x \"y z\"");
    EXPECT_EQ(second.exitCode(60000), 0);
    EXPECT_TRUE(printed("secondary 2 [x][y z]")) << uia::readFile(output());
    first.kill();
}

}  // namespace
