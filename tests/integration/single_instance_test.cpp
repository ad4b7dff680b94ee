// Single-instance mode through the real executable: a later start of the same launcher hands its
// arguments to the running one and ends with its answer.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>
#include <tlhelp32.h>

#include "app/util/owned_resource.h"
#include "app/util/text.h"
#include "bridge_jvm/bridge_runtime.h"
#include "single_instance/argument_area.h"
#include "single_instance/single_instance.h"
#include "stub_jvm/stub_runtime.h"
#include "stub_splash/splash_app.h"
#include "uia.h"

namespace {

using Lines = std::vector<std::string>;
using Arguments = std::vector<std::string>;

// String.hashCode's rule over every argument followed by a line feed (ASCII arguments).
int javaHash(const Arguments& arguments) {
    // Unsigned arithmetic wraps as Java's int does, where signed overflow would be undefined. For
    // {"a"} the loop gives 97, then 97 * 31 + 10 = 3017; an empty list gives 0.
    unsigned hash = 0;
    for (const std::string& argument : arguments) {
        for (char c : argument) hash = hash * 31 + static_cast<unsigned char>(c);
        // The line feed marks where an argument ends, so {"ab"} and {"a", "b"} hash differently.
        hash = hash * 31 + '\n';
    }
    // The cast reinterprets the wrapped value as signed, so large hashes come out negative, as
    // Java would report them and as a signed exit code compares.
    return static_cast<int>(hash);
}

std::string repeated(const char* text, size_t count) {
    std::string result;
    for (size_t i = 0; i < count; ++i) result += text;
    return result;
}

// Builds a command line from the list: {"open", "b c"} becomes "open" "b c" with both in quotes,
// and an empty list gives an empty string. Quotes inside an argument are not escaped, so callers
// pass arguments without them.
std::string quoted(const Arguments& arguments) {
    std::string line;
    for (const std::string& argument : arguments) line += (line.empty() ? "\"" : " \"") + argument + "\"";
    return line;
}

// The digit after "main " separates the line for the start of main from "main returned", which has
// a letter there. The length test comes first because it guards the read of line[5].
bool mainStarted(const Lines& lines) {
    for (const std::string& line : lines)
        if (line.size() > 5 && line.compare(0, 5, "main ") == 0 && isdigit(static_cast<unsigned char>(line[5])))
            return true;
    return false;
}

// Finds the first line that begins with the prefix. "secondaryMain" therefore also matches
// "secondaryMain_arg" and "secondaryMain returned", which makes a result of -1 for it a strong
// statement: the method left no trace. The result is signed so that -1 and positions can be
// compared directly.
std::ptrdiff_t indexOf(const Lines& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Whole lines, whichever line ends the VM writes.
bool hasLine(const std::string& text, const std::string& line) {
    for (std::string found : splitList(text, "\n")) {
        if (!found.empty() && found.back() == '\r') found.pop_back();
        if (found == line) return true;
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
        // [Application] is the last section, so the caller's lines appended here belong to it.
        fixture_.writeIni(dir + "app.exe", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n"
                                           "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" +
                                               application);
        return app;
    }

    // Starts the first instance and waits until its main method runs.
    uia::Process startFirst(const App& app) {
        // The control text must keep main running long enough (main_delay_ms or a similar key), or
        // the process returned may already be ending. The check below is EXPECT because ASSERT can
        // only be used in functions that return void.
        uia::Process process = uia::startLauncher(app.exe, "first");
        EXPECT_TRUE(waitFor([&] { return mainStarted(app.log()); })) << "main never started";
        return process;
    }

    uia::Fixture fixture_;
};

// One way the running instance can answer. The flag marks the case where the answer is sent before
// the method has finished, so the test can look at the log while the call is still in progress.
struct ReplyCase {
    const char* name;
    const char* control;
    int exitCode;
    bool answeredBeforeTheMethodReturns;
};

// The base fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SingleInstanceReply : public SingleInstance, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(SingleInstanceReply, SecondInstanceEndsWithTheAnswer) {
    App app = install(GetParam().control);
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, "doc.txt");
    EXPECT_EQ(second.exitCode(60000), GetParam().exitCode);
    // With a delay of 20 seconds in the method, a log that shows the call but no "secondaryMain
    // returned" proves the second start did not wait for it.
    if (GetParam().answeredBeforeTheMethodReturns) {
        // The answer comes first; the call follows at once and lasts longer than the wait.
        EXPECT_TRUE(waitFor([&] { return indexOf(app.log(), "secondaryMain 1") != -1; }));
        EXPECT_EQ(indexOf(app.log(), "secondaryMain returned"), -1);
    }
    first.kill();
}

// main_delay_ms=60000 keeps the running instance alive while the second start asks. The negative
// case shows that the sign survives the trip through the process exit code, and the void case,
// which has no result to pass on, ends with 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceReply,
    ::testing::Values(
        ReplyCase{"IntVariant", "secondary_main=int\r\nsecondary_result=42\r\nmain_delay_ms=60000\r\n", 42, false},
        ReplyCase{"NegativeInt", "secondary_main=int\r\nsecondary_result=-7\r\nmain_delay_ms=60000\r\n", -7, false},
        ReplyCase{"VoidVariantBeforeItRuns",
                  "secondary_main=void\r\nsecondary_delay_ms=20000\r\nmain_delay_ms=60000\r\n", 0, true},
        ReplyCase{"NoSecondaryMainIsRefusedAtOnce", "secondary_main=none\r\nmain_delay_ms=60000\r\n", kRequestRefused,
                  false}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The configured result 42 must still arrive although the method throws, so the second start is
// not left waiting. The exception is reported in the running instance's log, which is polled
// because that line need not be there yet when the second start ends.
TEST_F(SingleInstance, ThrowingSecondaryMainStillAnswers) {
    App app = install("secondary_main=int\r\nsecondary_result=42\r\nsecondary_throw=java.lang.RuntimeException: boom\r\n"
                      "main_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, "x");
    EXPECT_EQ(second.exitCode(60000), 42);
    EXPECT_TRUE(waitFor([&] { return indexOf(app.log(), "ExceptionDescribe java.lang.RuntimeException: boom") != -1; }));
    first.kill();
}

// Ends the processes that parent started (the companion a launcher handed its run to).
void killChildren(DWORD parent) {
    // Walks a snapshot of the system's processes and ends those whose parent id matches. Only
    // direct children are found, not their own children. Callers use it while the parent still
    // runs, so its id cannot have passed to another process.
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID != parent) continue;
        UniqueHandle child(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        // The handle is empty when the process has ended since the snapshot or may not be opened;
        // such an entry is passed over.
        if (child) TerminateProcess(child.get(), 1);
    }
}

// The run goes to the companion (the other architecture's launcher, in single-instance mode too):
// a later start of this launcher reaches the running application through the companion.
TEST_F(SingleInstance, WithAPairTheCompanionsInstanceAnswers) {
    const uia::LauncherArchitecture& other = uia::otherArchitecture();
    fixture_.copyIn(uia::launcherExe(other), "pair\\app.exe");
    // The runtime has the companion's architecture and lies in its folder, so its log, not one
    // beside the started launcher, shows what main and secondaryMain received.
    std::string jvm = stubjvm::installRuntime(
        fixture_, "pair\\jre", "secondary_main=int\r\nsecondary_result=42\r\nmain_delay_ms=60000\r\n", "client", "",
        other);
    fixture_.write("pair\\app.jar", "");
    const std::string classPath = "[Class Path]\r\nClass Path=app.jar\r\n";
    fixture_.writeIni("pair\\app.exe", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n" + classPath +
                                           "[Application]\r\nSingle Instance=yes\r\n");
    std::string exe = fixture_.installLauncher("app.exe");
    fixture_.write("app.jar", "");
    // JRE Path leads this launcher to a runtime of the other architecture, which it cannot load
    // itself, so the run goes to the pair. Pair Return Code lets the companion's exit code come
    // back as its own, which the check for 42 relies on.
    fixture_.writeIni("app.exe", "[Java Runtime Environment]\r\nMain Class=app.Main\r\nJRE Path=" +
                                     fixture_.path("pair\\jre") + "\r\n" + classPath +
                                     "[Application]\r\nSingle Instance=yes\r\nPair Product=pair\\app.exe\r\n"
                                     "Pair Return Code=yes\r\n");
    uia::Process first = uia::startLauncher(exe, "first");
    ASSERT_TRUE(waitFor([&] { return mainStarted(stubjvm::readLog(jvm)); })) << "main never started";
    uia::Process second = uia::startLauncher(exe, "doc.txt");
    EXPECT_EQ(second.exitCode(60000), 42);
    EXPECT_EQ(stubjvm::values(stubjvm::readLog(jvm), "secondaryMain_arg"), Arguments{"doc.txt"});
    // The companion is a separate process that would stay in main for the rest of its minute, so
    // it is ended first, while the launcher's id still identifies it as a child.
    killChildren(first.pid());
    first.kill();
}

// commandLine is the raw text given to the second start, and received is what secondaryMain must
// see after parsing and transfer. It is a std::string because the length cases build theirs at run
// time.
struct ArgumentsCase {
    const char* name;
    std::string commandLine;
    Arguments received;
};

class ForwardedArguments : public SingleInstance, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(ForwardedArguments, ReachSecondaryMain) {
    // With secondary_result=count the method returns how many arguments it got, so the exit code
    // confirms the count independently of the log lines.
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
                                    {std::string(500, 'p'), std::string(537, 'q')}},
                      // Letters of two, three and four bytes in UTF-8 arrive whole.
                      ArgumentsCase{"Exactly1039BytesOfLetters", repeated("Ж", 519), {repeated("Ж", 519)}},
                      ArgumentsCase{"AnyScript", "Привет 日本語 😀 \"Łódź café\"",
                                    {"Привет", "日本語", "😀", "Łódź café"}}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

struct TooLongCase {
    const char* name;
    std::string commandLine;
    int bytes;  // what the area would need
};

class ArgumentsBeyondTheArea : public SingleInstance, public ::testing::WithParamInterface<TooLongCase> {};

// Never a character cut in half: the second start is refused with a message that says why.
TEST_P(ArgumentsBeyondTheArea, AreRefusedWithAMessage) {
    App app = install("secondary_main=int\r\nsecondary_result=count\r\nmain_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, GetParam().commandLine);
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(second);
    EXPECT_EQ(second.exitCode(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("The arguments take " + std::to_string(GetParam().bytes) +
                                 " bytes, more than the 1040 bytes that can be handed to the running instance",
                             0),
              0u)
        << boxes[0];
    Lines log = app.log();
    EXPECT_EQ(indexOf(log, "secondaryMain"), -1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "JNI_CreateJavaVM result 0"), 1);
    first.kill();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentsBeyondTheArea,
    ::testing::Values(TooLongCase{"OneByteMoreThan1039", std::string(500, 'p') + " " + std::string(538, 'q'), 1041},
                      // Cut to fit, the last letter would lose its second byte.
                      TooLongCase{"ALetterAcrossTheEnd", "a" + repeated("Ж", 519), 1041}),
    [](const ::testing::TestParamInfo<TooLongCase>& info) { return std::string(info.param.name); });

// A second start made while the first instance still creates its VM waits for it.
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
    EXPECT_TRUE(first.running());
    first.kill();
}

// A setting under which two starts must not find each other, so that each runs main itself.
struct ModeOffCase {
    const char* name;
    const char* application;
    const char* secondDir;  // where the second copy lies; null: the same launcher
};

class ModeOff : public SingleInstance, public ::testing::WithParamInterface<ModeOffCase> {};

TEST_P(ModeOff, EveryStartRunsItsOwnMain) {
    // The result 77 serves as a marker: a start that was answered by the other would end with it,
    // while one that ran its own main ends with 0. The three seconds in main let the two runs
    // overlap.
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
    // Without a second folder oneLog and twoLog are the same log, which already holds both runs;
    // adding twoLog there would give 4 instead of 2. With two folders each log adds one.
    size_t mains = std::count(oneLog.begin(), oneLog.end(), "main returned");
    if (GetParam().secondDir) mains += std::count(twoLog.begin(), twoLog.end(), "main returned");
    EXPECT_EQ(mains, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeOff,
    ::testing::Values(ModeOffCase{"No", "Single Instance=No\r\n", nullptr},
                      ModeOffCase{"Service", "Application Type=service\r\nSingle Instance=yes\r\n", nullptr},
                      ModeOffCase{"CopiesInTwoFolders", "Single Instance=yes\r\n", "two\\"}),
    [](const ::testing::TestParamInfo<ModeOffCase>& info) { return std::string(info.param.name); });

// Starts that come together must each get the answer to their own arguments.
TEST_F(SingleInstance, ThirtyTwoStartsAtOnceEachGetTheirOwnAnswer) {
    // With secondary_result=hash the answer depends on the arguments received, so a start that got
    // another's answer shows up. The short delay in the method makes the requests pile up.
    App app = install("secondary_main=int\r\nsecondary_result=hash\r\nsecondary_delay_ms=10\r\nmain_delay_ms=120000\r\n");
    uia::Process first = startFirst(app);

    const int kStarts = 32;
    std::vector<Arguments> requests;
    std::set<int> answers;
    for (int i = 0; i < kStarts; ++i) {
        // Start 4 sends req4 and p16; start 3 sends req3, p9 and "with space 3". The mix of
        // lengths and counts means that remains of one request inside another would change the
        // hash.
        Arguments arguments{"req" + std::to_string(i), "p" + std::to_string(i * i)};
        if (i % 3 == 0) arguments.push_back("with space " + std::to_string(i));
        requests.push_back(arguments);
        // The expected answer is the low 15 bits of the hash, so it is never negative.
        answers.insert(javaHash(arguments) & 0x7FFF);
    }
    // Two requests with equal answers could be swapped without notice, so the test first makes
    // sure that the 32 values differ.
    ASSERT_EQ(answers.size(), requests.size()) << "pick requests whose answers differ";

    std::vector<uia::Process> seconds;
    // The starts are launched in a loop of their own before the first exit code is awaited;
    // waiting inside this loop would run them one after another.
    for (const Arguments& arguments : requests) seconds.push_back(uia::startLauncher(app.exe, quoted(arguments)));
    for (int i = 0; i < kStarts; ++i)
        EXPECT_EQ(seconds[i].exitCode(120000), javaHash(requests[i]) & 0x7FFF) << quoted(requests[i]);
    Lines log = app.log();
    // As many returns as starts: no request was lost and none was served twice.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.compare(0, 22, "secondaryMain returned") == 0; }),
              kStarts);
    first.kill();
}

// jreSettings is a line for the [Java Runtime Environment] section, and detaches is the number of
// DetachCurrentThread entries expected in the log.
struct DetachCase {
    const char* name;
    const char* jreSettings;
    size_t detaches;
};

class WorkerDetach : public SingleInstance, public ::testing::WithParamInterface<DetachCase> {};

// The running instance ends by System.exit once it has answered (and its worker has had a moment
// to leave the VM), so its main thread never detaches: every detach in the finished log is the worker's.
TEST_P(WorkerDetach, LeavesTheVmUnlessIbmRuntimesAreAdmitted) {
    // main waits for the secondary call, stays one more second and then exits, so the first
    // instance ends by itself and no kill can cut its log short.
    App app = install("secondary_main=int\r\nsecondary_result=3\r\nmain_wait_secondary=1\r\nmain_delay_ms=1000\r\n"
                      "main_action=exit\r\n");
    // Writes the ini again because install only takes lines for [Application], while this setting
    // belongs to the runtime section. The empty default just leaves a blank line there.
    fixture_.writeIni("app.exe", std::string("[Java Runtime Environment]\r\nMain Class=app.Main\r\n") +
                                     GetParam().jreSettings + "\r\n[Class Path]\r\nClass Path=app.jar\r\n"
                                     "[Application]\r\nSingle Instance=yes\r\n");
    uia::Process first = startFirst(app);
    uia::Process second = uia::startLauncher(app.exe, "x");
    EXPECT_EQ(second.exitCode(60000), 3);
    EXPECT_EQ(first.exitCode(60000), 0);
    // Read only after the first instance has ended, when a late detach can no longer be missed.
    Lines log = app.log();
    EXPECT_EQ(stubjvm::values(log, "DetachCurrentThread").size(), GetParam().detaches);
}

// By default the worker detaches once. With VM Provider=any it must stay attached, hence 0.
INSTANTIATE_TEST_SUITE_P(Cases, WorkerDetach,
                         ::testing::Values(DetachCase{"Default", "", 1}, DetachCase{"IbmAdmitted", "VM Provider=any", 0}),
                         [](const ::testing::TestParamInfo<DetachCase>& info) { return std::string(info.param.name); });

// Starts queued behind each other are each refused while the running instance goes on.
TEST_F(SingleInstance, QueuedStartsWithoutSecondaryMainAreEachRefused) {
    // Without a secondaryMain there is nothing to call, but each start in the queue still needs
    // its own refusal; one left unanswered would run into the time limit below.
    App app = install("secondary_main=none\r\nmain_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    std::vector<uia::Process> seconds;
    for (int i = 0; i < 3; ++i) seconds.push_back(uia::startLauncher(app.exe, "doc" + std::to_string(i)));
    for (uia::Process& second : seconds) EXPECT_EQ(second.exitCode(60000), kRequestRefused);
    EXPECT_TRUE(first.running());
    first.kill();
}

// The running instance's shared block as any process of the user can map it; null block on failure.
struct MappedBlock {
    // Members are destroyed in reverse order, so the view is unmapped before the mapping handle
    // closes. Pointers from block() are valid only as long as this object lives.
    UniqueHandle mapping;
    UniqueView view;
    SingleInstanceBlock* block() const { return static_cast<SingleInstanceBlock*>(view.get()); }
};

// Opens an existing block and never creates one, so it is called once the first instance is in
// main. Size 0 maps the whole object, and the access must suit what the caller does:
// FILE_MAP_WRITE to change fields, FILE_MAP_READ to look at them.
MappedBlock mapBlock(const std::string& channel, DWORD access) {
    MappedBlock mapped;
    mapped.mapping.reset(OpenFileMappingA(access, FALSE, channel.c_str()));
    if (mapped.mapping) mapped.view.reset(MapViewOfFile(mapped.mapping.get(), access, 0, 0, 0));
    return mapped;
}

// The channel's pipe as this test program (the same user, in the same session) names it.
std::string pipeOf(const std::string& exe) {
    ChannelSecurity security;
    return security.make() ? pipeNameFor(channelName(exe), security) : "";
}

std::vector<DWORD> threadsOf(DWORD pid) {
    std::vector<DWORD> threads;
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == pid) threads.push_back(entry.th32ThreadID);
    return threads;
}

// What any process of the session can do to another's threads.
void postToEveryThread(DWORD pid, UINT message, WPARAM wParam, int times) {
    for (DWORD thread : threadsOf(pid))
        for (int i = 0; i < times; ++i) PostThreadMessageA(thread, message, wParam, 0);
}

size_t secondaryMainCalls(const Lines& log) {
    return std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.compare(0, 14, "secondaryMain ") == 0 && line.compare(0, 22, "secondaryMain returned") != 0;
    });
}

// Double-clicking two files: the second start comes while the first may still be making its channel.
TEST_F(SingleInstance, StartRightAfterTheFirstWaitsForItsChannel) {
    App app = install("secondary_main=int\r\nsecondary_result=9\r\nmain_delay_ms=60000\r\n");
    std::string channel = channelName(app.exe);
    uia::Process first = uia::startLauncher(app.exe, "first");
    ASSERT_TRUE(waitFor([&] { return UniqueHandle(OpenFileMappingA(FILE_MAP_READ, FALSE, channel.c_str())).valid(); }));
    uia::Process second = uia::startLauncher(app.exe, "doc");
    EXPECT_EQ(second.exitCode(60000), 9);
    EXPECT_EQ(stubjvm::values(app.log(), "secondaryMain_arg"), Arguments{"doc"});
    EXPECT_TRUE(first.running());
    first.kill();
}

// A security descriptor given as SDDL text ("O:SY" makes another owner than the current user).
struct Sddl {
    // If the text cannot be converted, descriptor stays null, which Windows would take as default
    // security. The caller therefore checks it before creating an object with these attributes.
    explicit Sddl(const char* text) {
        ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, &descriptor, nullptr);
        attributes.lpSecurityDescriptor = descriptor;
    }
    // The conversion allocates the descriptor with LocalAlloc, so it is released with LocalFree,
    // which accepts null.
    ~Sddl() { LocalFree(descriptor); }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

struct SquatCase {
    const char* name;
    const char* object;  // "mapping" or "pipe"
    const char* sddl;
    DWORD protection;
    DWORD size;
};

class SquattedChannel : public SingleInstance, public ::testing::WithParamInterface<SquatCase> {};

// An object made first by another user, a mapping this start cannot write, or a pipe that any
// other process made first leaves this start to run on its own: its main runs and it never hands
// its arguments anywhere.
TEST_P(SquattedChannel, StartRunsOnItsOwn) {
    App app = install("secondary_main=int\r\nsecondary_result=77\r\nmain_delay_ms=2000\r\n");
    std::string channel = channelName(app.exe);
    Sddl sddl(GetParam().sddl);
    ASSERT_NE(sddl.descriptor, nullptr);
    UniqueHandle squatted;
    UniqueFile squattedPipe;
    if (std::string(GetParam().object) == "mapping") {
        squatted.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, &sddl.attributes, GetParam().protection, 0,
                                          GetParam().size, channel.c_str()));
        ASSERT_TRUE(squatted.valid());
    } else {
        squattedPipe.reset(CreateNamedPipeA(pipeOf(app.exe).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE,
                                            PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, &sddl.attributes));
        ASSERT_TRUE(squattedPipe.valid());
    }
    uia::Process first = uia::startLauncher(app.exe, "first");
    uia::Process second = uia::startLauncher(app.exe, "x");
    EXPECT_EQ(second.exitCode(60000), 0);
    EXPECT_EQ(first.exitCode(60000), 0);
    Lines log = app.log();
    EXPECT_EQ(indexOf(log, "secondaryMain"), -1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "main returned"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SquattedChannel,
    ::testing::Values(SquatCase{"MappingOfAnotherUser", "mapping", "O:SYD:(A;;GA;;;WD)", PAGE_READWRITE, 1052},
                      SquatCase{"OneByteMappingOfAnotherUser", "mapping", "O:SYD:(A;;GA;;;WD)", PAGE_READWRITE, 1},
                      SquatCase{"ReadOnlyMapping", "mapping", "D:(A;;GA;;;WD)", PAGE_READONLY, 1052},
                      SquatCase{"PipeOfAnotherUser", "pipe", "O:SYD:(A;;GA;;;WD)", 0, 0},
                      SquatCase{"PipeOfThisUser", "pipe", "D:(A;;GA;;;WD)", 0, 0}),
    [](const ::testing::TestParamInfo<SquatCase>& info) { return std::string(info.param.name); });

// The block rewritten under a running instance to say it gave its channel up: a later start runs on
// its own, and the running instance, which never reads the block again, still ends as it should.
TEST_F(SingleInstance, BlockRewrittenUnderTheRunningInstance) {
    App app = install("secondary_main=int\r\nsecondary_result=12\r\nmain_wait_file=release\r\n");
    uia::Process first = startFirst(app);
    MappedBlock mapped = mapBlock(channelName(app.exe), FILE_MAP_WRITE);
    ASSERT_NE(mapped.block(), nullptr);
    mapped.block()->primaryProcessId = kChannelGivenUp;
    uia::Process second = uia::startLauncher(app.exe, "x");
    EXPECT_TRUE(waitFor([&] {
        Lines log = app.log();
        return std::count(log.begin(), log.end(), "main_arg x") == 1;
    }));
    uia::writeFile(app.jvmFolder + "release", "");
    EXPECT_EQ(second.exitCode(60000), 0);
    EXPECT_EQ(first.exitCode(60000), 0);
    EXPECT_EQ(indexOf(app.log(), "secondaryMain"), -1);
}

// A connection to an instance of the pipe, as a second start makes it; invalid when none was free.
UniqueFile connectTo(const std::string& pipe) {
    UniqueFile connection;
    waitFor([&] {
        DWORD error = ERROR_SUCCESS;
        connection = openPipe(pipe, error);
        if (!connection && error == ERROR_PIPE_BUSY) WaitNamedPipeA(pipe.c_str(), 100);
        return connection.valid();
    });
    return connection;
}

// A request made straight on the running instance's pipe, as a second start makes it; invalid when
// it could not be made.
UniqueFile sendRequest(const std::string& pipe, const Arguments& arguments) {
    UniqueFile connection = connectTo(pipe);
    char area[kArgumentAreaSize];
    if (connection && (!writeArgumentArea(arguments, area) ||
                       writeMessage(connection.get(), area, sizeof area, nullptr, uia::kSafetyNetMs) != PipeIo::Done))
        connection.reset();
    return connection;
}

// The answer on a connection; -999 when none came.
int answerOn(HANDLE connection) {
    std::int32_t answer = 0;
    DWORD received = 0;
    if (readMessage(connection, &answer, sizeof answer, received, nullptr, uia::kSafetyNetMs) != PipeIo::Done ||
        received != sizeof answer)
        return -999;
    return answer;
}

// Waits until a client has connected to the instance; false once process has ended first.
bool awaitClient(HANDLE instance, HANDLE process) {
    return awaitConnection(instance, process, uia::kSafetyNetMs) == PipeIo::Done;
}

// What another process of the user's session does to the running instance before a proper second
// start comes.
enum class Stranger { PostsQuitToEveryThread, ClosesUnwritten, HoldsUnwritten, WritesMessage };

struct StrangerCase {
    const char* name;
    Stranger act;
    DWORD bytes;  // WritesMessage: how many bytes of garbage the message holds
};

class StrangerProcess : public SingleInstance, public ::testing::WithParamInterface<StrangerCase> {};

// Only a whole request is one: the stranger gets no answer, and neither a quit message nor a
// connection that says nothing or too little or too much stops the running instance from serving
// the next start, or from ending as it should.
TEST_P(StrangerProcess, MakesNoRequestAndLeavesTheInstanceServing) {
    const StrangerCase& stranger = GetParam();
    const bool posts = stranger.act == Stranger::PostsQuitToEveryThread;
    // With a splash, a thread of the running instance reads its message queue.
    App app = install("secondary_main=int\r\nsecondary_result=count\r\nmain_wait_file=release\r\n",
                      std::string("Single Instance=yes\r\n") +
                          (posts ? "[Display]\r\n" + splashapp::splashSetting("halves.bmp") : ""));
    uia::Process first = startFirst(app);
    UniqueFile connection;
    if (posts) {
        HWND splash = uia::waitForWindow(first.pid(), splashapp::isSplash);
        ASSERT_NE(splash, nullptr);
        postToEveryThread(first.pid(), WM_QUIT, 0, 3);
        EXPECT_TRUE(uia::waitForWindowGone(splash)) << "the quit reached no message loop";
    } else {
        connection = connectTo(pipeOf(app.exe));
        ASSERT_TRUE(connection.valid());
        if (stranger.act == Stranger::ClosesUnwritten) connection.reset();
        if (stranger.act == Stranger::WritesMessage) {
            std::string garbage(stranger.bytes, 'g');
            EXPECT_EQ(writeMessage(connection.get(), garbage.data(), stranger.bytes, nullptr, uia::kSafetyNetMs),
                      PipeIo::Done);
        }
    }
    uia::Process second = uia::startLauncher(app.exe, "doc.txt");
    EXPECT_EQ(second.exitCode(), 1);
    if (connection) {
        // Closed unanswered: an answer would be read, a connection still held would be waited on.
        std::int32_t answer = 0;
        DWORD received = 0;
        EXPECT_EQ(readMessage(connection.get(), &answer, sizeof answer, received, nullptr, uia::kSafetyNetMs),
                  PipeIo::Failed);
    }
    Lines log = app.log();
    EXPECT_EQ(secondaryMainCalls(log), 1u);
    EXPECT_EQ(stubjvm::values(log, "secondaryMain_arg"), Arguments{"doc.txt"});
    uia::writeFile(app.jvmFolder + "release", "");
    EXPECT_EQ(first.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrangerProcess,
    ::testing::Values(StrangerCase{"PostsQuitToEveryThread", Stranger::PostsQuitToEveryThread, 0},
                      StrangerCase{"ClosesItsConnectionUnwritten", Stranger::ClosesUnwritten, 0},
                      StrangerCase{"HoldsItsConnectionUnwritten", Stranger::HoldsUnwritten, 0},
                      StrangerCase{"WritesAnEmptyMessage", Stranger::WritesMessage, 0},
                      StrangerCase{"WritesAnAnswer", Stranger::WritesMessage, sizeof(std::int32_t)},
                      StrangerCase{"WritesOneByteTooFew", Stranger::WritesMessage, kArgumentAreaSize - 1},
                      StrangerCase{"WritesOneByteTooMany", Stranger::WritesMessage, kArgumentAreaSize + 1}),
    [](const ::testing::TestParamInfo<StrangerCase>& info) { return std::string(info.param.name); });

// Another process of the user serves an instance of the pipe too, one that listens before the
// running instance's next one: a second start that meets it hands it nothing, takes no answer
// from it, and gets its answer from the running instance.
TEST_F(SingleInstance, InstanceOfThePipeServedByAnotherProcessIsPassedBy) {
    App app = install("secondary_main=int\r\nsecondary_result=7\r\nmain_delay_ms=60000\r\n");
    uia::Process first = startFirst(app);
    std::string pipe = pipeOf(app.exe);
    ChannelSecurity security;
    ASSERT_TRUE(security.make());
    UniqueFile impostor = makePipeInstance(pipe, security.attributes(), false);
    ASSERT_TRUE(impostor.valid());
    {
        // Takes the running instance's listening instance: the one it makes next listens after the impostor.
        UniqueFile taken = connectTo(pipe);
        ULONG server = 0;
        ASSERT_TRUE(taken && GetNamedPipeServerProcessId(taken.get(), &server));
        ASSERT_EQ(server, first.pid()) << "the system hands connections to instances in the order they listen";
    }
    uia::Process second = uia::startLauncher(app.exe, "x");
    ASSERT_TRUE(awaitClient(impostor.get(), second.handle())) << "the second start never met the other instance";
    writeAnswer(impostor.get(), 1234);
    EXPECT_EQ(second.exitCode(), 7);
    char area[kArgumentAreaSize];
    DWORD received = 0;
    EXPECT_NE(readMessage(impostor.get(), area, sizeof area, received, nullptr, uia::kSafetyNetMs), PipeIo::Done)
        << "the arguments went to the other instance";
    EXPECT_EQ(secondaryMainCalls(app.log()), 1u);
    EXPECT_TRUE(first.running());
    first.kill();
}

// Requests made faster than they are served: a few workers at a time, and every request answered.
TEST_F(SingleInstance, FloodOfRequestsIsServedByAFewWorkersAndAllAnswered) {
    App app = install("secondary_main=int\r\nsecondary_result=3\r\nsecondary_delay_ms=50\r\nmain_delay_ms=120000\r\n");
    uia::Process first = startFirst(app);
    std::string pipe = pipeOf(app.exe);
    const int kRequests = 60;
    std::vector<UniqueFile> requests;
    for (int i = 0; i < kRequests; ++i) {
        requests.push_back(sendRequest(pipe, {"r" + std::to_string(i)}));
        ASSERT_TRUE(requests.back().valid()) << i;
    }
    for (UniqueFile& request : requests) EXPECT_EQ(answerOn(request.get()), 3);

    // At no time more than the worker limit inside secondaryMain.
    int inside = 0, most = 0;
    for (const std::string& line : app.log()) {
        if (line.compare(0, 22, "secondaryMain returned") == 0) --inside;
        else if (line.compare(0, 14, "secondaryMain ") == 0 && line.compare(0, 18, "secondaryMain_arg ") != 0)
            most = std::max(most, ++inside);
    }
    EXPECT_LE(most, static_cast<int>(kWorkerLimit));
    EXPECT_GT(most, 0);
    EXPECT_TRUE(first.running());
    first.kill();
}

// With every worker busy and the queue full, one request more is refused at once.
TEST_F(SingleInstance, RequestBeyondTheWaitingLimitIsRefused) {
    App app = install(
        "secondary_main=int\r\nsecondary_result=3\r\nsecondary_delay_ms=600000\r\nmain_delay_ms=600000\r\n");
    uia::Process first = startFirst(app);
    std::string pipe = pipeOf(app.exe);
    std::vector<UniqueFile> held;
    for (size_t i = 0; i < kWorkerLimit + kWaitingRequestLimit; ++i) {
        held.push_back(sendRequest(pipe, {"held"}));
        ASSERT_TRUE(held.back().valid()) << i;
    }
    UniqueFile extra = sendRequest(pipe, {"extra"});
    ASSERT_TRUE(extra.valid());
    EXPECT_EQ(answerOn(extra.get()), kRequestRefused);
    EXPECT_TRUE(first.running());
    first.kill();
}

// A copy of this program that never runs; ended with the test at the latest.
struct SuspendedProcess {
    UniqueHandle process;
    DWORD pid = 0;
    bool start() {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessA(self, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                            &info))
            return false;
        CloseHandle(info.hThread);
        process.reset(info.hProcess);
        pid = info.dwProcessId;
        return true;
    }
    ~SuspendedProcess() {
        if (process) TerminateProcess(process.get(), 0);
    }
};

// This test program plays the running instance: its block, and the pipe, which it serves or not.
struct ForgedCase {
    const char* name;
    const char* primary;  // the block names "nobody" (no process has the id), "tester" (this program),
                          // "unnamed" nobody yet (this program names itself later), or "another"
                          // process, while this program serves the pipe
    int exitCode;
};

class ForgedRunningInstance : public SingleInstance, public ::testing::WithParamInterface<ForgedCase> {};

TEST_P(ForgedRunningInstance, SecondInstanceRequest) {
    App app = install("");
    std::string channel = channelName(app.exe);
    ChannelSecurity security;
    ASSERT_TRUE(security.make());
    UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                            sizeof(SingleInstanceBlock), channel.c_str()));
    ASSERT_TRUE(mapping.valid());
    UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_TRUE(view.valid());
    auto* block = static_cast<SingleInstanceBlock*>(view.get());
    const std::string primary = GetParam().primary;
    SuspendedProcess another;
    if (primary == "another") {
        ASSERT_TRUE(another.start());
    }
    const bool serves = primary == "tester" || primary == "unnamed";
    block->primaryProcessId = primary == "nobody"    ? 0xFFFFFFFC
                              : primary == "tester"  ? GetCurrentProcessId()
                              : primary == "unnamed" ? kPrimaryNotYetNamed
                                                     : another.pid;
    std::string pipe = pipeNameFor(channel, security);
    // This program's own pipe is there from the start, unless it is the running instance: then it
    // comes, with its name in the block where that is missing, only once the second start waits.
    UniqueFile instance;
    if (!serves) instance = makePipeInstance(pipe, security.attributes(), true);

    uia::Process second = uia::startLauncher(app.exe, "a \"b c\"");
    if (primary == "nobody") {
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_FALSE(awaitClient(instance.get(), second.handle())) << "a request without a running instance";
    } else if (serves) {
        DWORD exitCode = 0;
        second.wait(1000, exitCode);  // a moment for the second start to get to waiting
        block->primaryProcessId = GetCurrentProcessId();
        instance = makePipeInstance(pipe, security.attributes(), true);
        ASSERT_TRUE(awaitClient(instance.get(), second.handle()));
        ULONG client = 0;
        EXPECT_TRUE(GetNamedPipeClientProcessId(instance.get(), &client));
        EXPECT_EQ(client, second.pid());
        char area[kArgumentAreaSize];
        DWORD received = 0;
        ASSERT_EQ(readMessage(instance.get(), area, sizeof area, received, nullptr, uia::kSafetyNetMs), PipeIo::Done);
        ASSERT_EQ(received, sizeof area);
        EXPECT_EQ(readArgumentArea(area), (Arguments{"a", "b c"}));
        writeAnswer(instance.get(), 5);
        EXPECT_EQ(second.exitCode(), GetParam().exitCode);
    } else {
        // This program serves the pipe, but the block names another process: the second start
        // neither takes its answer nor gives it the arguments, and waits while the other one lives.
        ASSERT_TRUE(awaitClient(instance.get(), second.handle()));
        writeAnswer(instance.get(), 1234);
        char area[kArgumentAreaSize];
        DWORD received = 0;
        EXPECT_NE(readMessage(instance.get(), area, sizeof area, received, nullptr, uia::kSafetyNetMs), PipeIo::Done);
        instance.reset();
        TerminateProcess(another.process.get(), 21);
        EXPECT_EQ(second.exitCode(), GetParam().exitCode);
    }
    EXPECT_TRUE(app.log().empty()) << "a second instance loads no runtime";
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgedRunningInstance,
                         ::testing::Values(ForgedCase{"RunningInstanceCannotBeOpened", "nobody", 0},
                                           ForgedCase{"ChannelMadeWhileTheStartWaits", "tester", 5},
                                           ForgedCase{"NamedAndChannelMadeWhileTheStartWaits", "unnamed", 5},
                                           ForgedCase{"AnotherProcessServesThePipe", "another", 21}),
                         [](const ::testing::TestParamInfo<ForgedCase>& info) { return std::string(info.param.name); });

// The same with a real VM: Debian's 32-bit OpenJDK behind the bridge library.
class RealJvmSingleInstance : public ::testing::Test {
protected:
    // The ini is left to startFirst, since the main class differs from test to test.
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
    // Polls because the line is written by the running instance, whose output may reach the file
    // after the second start has ended.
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
    // The three requests go to the same running instance in turn, the last with no arguments,
    // where the line ends in a space after the 0. Leftovers of an earlier request would show in
    // the brackets.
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

// The same through the pair with a real VM, in both directions: the companion's instance answers.
class RealJvmPairedSingleInstance : public ::testing::TestWithParam<bool> {};

// The parameter is true when the 64-bit launcher is started and the 32-bit one is its companion.
TEST_P(RealJvmPairedSingleInstance, TheCompanionAnswersLaterStarts) {
    // This test program runs for the 32-bit launcher: "own" is x86, "other" is x64.
    const bool starts64 = GetParam();
    const uia::LauncherArchitecture& started = starts64 ? uia::otherArchitecture() : uia::launcherArchitecture();
    const uia::LauncherArchitecture& companion = starts64 ? uia::launcherArchitecture() : uia::otherArchitecture();
    uia::Fixture fixture;
    fixture.copyIn(uia::launcherExe(started), "app.exe");
    fixture.copyIn(uia::launcherExe(companion), "pair\\app.exe");
    bridge::installPlaceholderRuntime(fixture, "jre\\", companion);
    fixture.copyIn(bridge::jar("single_instance"), "lib\\single.jar");
    // The jre text must hold whole lines or be empty, as it is set between the runtime section and
    // [Class Path]. The application text ends the file inside [Application].
    auto ini = [&](const std::string& jre, const std::string& application) {
        return "[Java Runtime Environment]\r\nMain Class=lx.single.IntReceiver\r\nVirtual Machine Parameters=-Xmx256m\r\n" +
               jre + "[Class Path]\r\nClass Path=" + fixture.path("lib\\*.jar") +
               "\r\n[Application]\r\nSingle Instance=yes\r\n" + application;
    };
    // Only the started launcher names a pair. It finds the jre folder beside it, whose runtime
    // fits the companion; the companion lies one folder deeper and is given that path explicitly.
    fixture.writeIni("app.exe", ini("", "Pair Product=pair\\app.exe\r\nPair Return Code=yes\r\n"));
    fixture.writeIni("pair\\app.exe", ini("JRE Path=" + fixture.path("jre") + "\r\n", ""));
    std::string exe = fixture.path("app.exe");
    std::string output = fixture.path("out.txt");
    uia::Process first = uia::startProcessWithOutput(exe, "\"" + exe + "\"", output, fixture.path("err.txt"), {},
                                                     fixture.dir());
    // The line comes from the companion's VM, so its arrival in out.txt also shows that the
    // companion writes to the output given to the launcher.
    ASSERT_TRUE(waitFor([&] { return hasLine(uia::readFile(output), "main"); })) << uia::readFile(fixture.path("err.txt"));
    Arguments arguments{"open", "b c"};
    uia::Process second = uia::startLauncher(exe, quoted(arguments), {}, fixture.dir());
    // The hash is computed in the companion's VM, passes to the later start's side of the pair and
    // comes back as the exit code of the launcher the test started.
    EXPECT_EQ(second.exitCode(60000), javaHash(arguments));
    EXPECT_TRUE(waitFor([&] { return hasLine(uia::readFile(output), "secondary 2 [open][b c]"); }))
        << uia::readFile(output);
    // The companion goes first, while the launcher still runs and its id leads to the child.
    killChildren(first.pid());
    first.kill();
}

INSTANTIATE_TEST_SUITE_P(Directions, RealJvmPairedSingleInstance, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "From64BitTo32Bit" : "From32BitTo64Bit");
                         });

}  // namespace
