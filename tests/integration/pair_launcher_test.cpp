// The paired program through the real executable: when it starts, what it gets, what is returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/util/command_line.h"
#include "app/util/text.h"
#include "jre_not_found_dialog_fixtures.h"
#include "stub_jvm/stub_runtime.h"

namespace {

using jretest::App;

// The record of the companion stand-in: its command line, then its working directory, once it has
// written both (a launcher that does not wait for its companion may end first).
std::vector<std::string> recordLines(const std::string& pair) {
    std::string text;
    uia::waitUntil([&] {
        text = uia::readFile(pair + ".txt");
        return std::count(text.begin(), text.end(), '\n') >= 2;
    });
    return splitList(text, "\n");
}

// Splitting with the application's own function undoes the quoting, so command lines quoted
// differently compare equal word by word. The first word, the program, is dropped.
std::vector<std::string> argumentsOf(const std::string& commandLine) {
    std::vector<std::string> words;
    splitCommandLine(trimWhiteSpace(commandLine), words);
    // Erasing the first element of an empty vector is undefined, hence the test.
    if (!words.empty()) words.erase(words.begin());
    return words;
}

// A saved runtime of the other architecture and the companion beside the launcher, in folder.
struct PairApp {
    explicit PairApp(const std::string& folder = "") : app(folder) {}

    App app;
    std::string home = jretest::installForeignRuntime(app.fixture, app.folder + "jre64");
    std::string pair = jretest::installPair(app.fixture, app.folder + "x64\\App64.exe");

    // The text in application follows the pair's line directly, so it has to consist of whole
    // lines, each with its own line end.
    void writeIni(const std::string& application) const {
        app.writeIni("JRE Path=" + home + "\r\n", "Pair Product=" + pair + "\r\n" + application);
    }
};

// An exit code of 42 is the companion's, passed on by the launcher; 0 is expected where the
// companion's code is not asked for.
struct ReturnCase {
    const char* value;
    int exitCode;
};

class PairReturnCode : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(PairReturnCode, ForeignSavedRuntimeStartsThePair) {
    PairApp run;
    run.writeIni(std::string("Pair Return Code=") + GetParam().value + "\r\n");
    uia::Process process = run.app.start();
    EXPECT_EQ(process.exitCode(), GetParam().exitCode);
    // In the cases that expect 0 the launcher may end before the companion has written anything,
    // so its exit does not prove that the record exists.
    ASSERT_TRUE(jretest::waitForFile(run.pair + ".txt"));
    std::vector<std::string> record = recordLines(run.pair);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1] + "\\", run.app.fixture.dir());  // the launcher's working directory
}

// The value is matched without regard to case, and an empty value counts as "no".
INSTANTIATE_TEST_SUITE_P(Values, PairReturnCode,
                         ::testing::Values(ReturnCase{"", 0}, ReturnCase{"no", 0}, ReturnCase{"yes", 42},
                                           ReturnCase{"YES", 42}));

struct ArgumentsCase {
    const char* name;
    const char* folder;  // of the launcher, its runtime and its companion
    const char* arguments;
    std::vector<std::string> words;
};

class PairedProgramArguments : public ::testing::TestWithParam<ArgumentsCase> {};

// The companion gets the launcher's arguments word for word.

TEST_P(PairedProgramArguments, AreTheLaunchersAsTheSameWords) {
    PairApp run(GetParam().folder);
    run.writeIni("Pair Return Code=yes\r\n");
    uia::Process process = run.app.start(GetParam().arguments);
    EXPECT_EQ(process.exitCode(), 42);
    std::vector<std::string> record = recordLines(run.pair);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(argumentsOf(record[0]), GetParam().words);
    EXPECT_EQ(argumentsOf("\"" + run.pair + "\"").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PairedProgramArguments,
    ::testing::Values(ArgumentsCase{"quotedAndEmpty", "", "plain \"with space\" \"\" -nosplash C:\\a\\b.txt",
                                    {"plain", "with space", "", "-nosplash", "C:\\a\\b.txt"}},
                      // The launcher, its runtime and its companion in a folder of any script.
                      ArgumentsCase{"inAFolderOfAnyScript", "Дмитрий 应用 😀\\", "Привет \"😀 Łódź\"",
                                    {"Привет", "😀 Łódź"}}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// A configured pair must not be started when the saved runtime can be loaded: the stub's log shows
// that main ran here, and the companion leaves no record.
TEST(PairedProgram, ARuntimeOfTheOwnArchitectureIsHostedInProcess) {
    App app;
    std::string library = stubjvm::installRuntime(app.fixture, "jre32");
    std::string pair = jretest::installPair(app.fixture, "x64\\App64.exe");
    app.writeIni("JRE Path=" + app.fixture.path("jre32") + "\r\n", "Pair Product=" + pair + "\r\n");
    uia::Process process = app.start();
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(library), "main returned"));
    EXPECT_FALSE(uia::fileExists(pair + ".txt"));
}

TEST(PairedProgram, WithoutAPairAForeignLibraryFailsToLoad) {
    App app;
    std::string home = jretest::installForeignRuntime(app.fixture, "jre64");
    app.writeIni("JRE Path=" + home + "\r\n");
    uia::Process process = app.start();
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Failed to load Java VM library: " + home + "bin\\client\\jvm.dll (errno = ", 0), 0u)
        << messages[0];
    // A library of the other architecture (error 193) is told apart from a missing one.
    EXPECT_NE(messages[0].find("(errno = 193).\n\n" + uia::systemErrorText(193, home + "bin\\client\\jvm.dll") + "\nThis launcher is a "), std::string::npos)
        << messages[0];
    EXPECT_EQ(process.exitCode(), -1);
}

TEST(PairedProgram, ThatCannotBeStartedIsReported) {
    App app;
    std::string home = jretest::installForeignRuntime(app.fixture, "jre64");
    std::string missing = app.fixture.path("App64.exe");
    app.writeIni("JRE Path=" + home + "\r\n", "Pair Product=" + missing + "\r\n");
    uia::Process process = app.start();
    std::vector<std::string> messages = uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to start the program " + missing + " (errno = 2).\n\n" +
                                                 uia::systemErrorText(2)});
    EXPECT_EQ(process.exitCode(), -1);
}

// A runtime registered in one view of the registry, within bounds no other test uses.
class RegisteredRuntime {
public:
    // The view is KEY_WOW64_64KEY or KEY_WOW64_32KEY. It is kept because the destructor must
    // delete from the same view that the key was created in.
    RegisteredRuntime(const std::string& version, const std::string& home, REGSAM view)
        : version_(version), view_(view) {
        std::string path = std::string(kKey) + version;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                            key_.put(), nullptr) == ERROR_SUCCESS)
            created_ = RegSetValueExA(key_.get(), "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                                      static_cast<DWORD>(home.size() + 1)) == ERROR_SUCCESS;
    }
    ~RegisteredRuntime() {
        // Windows removes a deleted key only when its last handle is closed, so this handle goes
        // first. Only the version's key is deleted; the parent keys stay.
        key_.reset();
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, (std::string(kKey) + version_).c_str(), view_, 0);
    }
    bool created() const { return created_; }

private:
    static constexpr const char* kKey = "Software\\JavaSoft\\Java Runtime Environment\\";
    UniqueKey key_;
    std::string version_;
    REGSAM view_;
    bool created_ = false;
};

// The other architecture's view is read only with a pair, and then starts it.
class OtherRegistryView : public ::testing::TestWithParam<bool> {};

// Both cases register the same runtime and install the same companion; only the ini lines for the
// pair differ, so the outcome depends on them alone.
TEST_P(OtherRegistryView, IsReadOnlyForAPairAndStartsIt) {
    const bool withPair = GetParam();
    App app;
    std::string home = jretest::installForeignRuntime(app.fixture, "jre64");
    std::string pair = jretest::installPair(app.fixture, "x64\\App64.exe");
    RegisteredRuntime registered("1.8.0_77", home, uia::launcherArchitecture().otherView);
    ASSERT_TRUE(registered.created());
    // Equal bounds admit just the version registered above, which keeps other runtimes on the
    // machine from being chosen.
    app.writeIni("Minimum Version=1.8.0_77\r\nMaximum Version=1.8.0_77\r\n",
                 withPair ? "Pair Product=" + pair + "\r\nPair Return Code=Yes\r\n" : "");
    uia::Process process = app.start("x");
    if (!withPair) {
        // Nothing found: the user is asked.
        HWND dialog = uia::waitForDialog(process.pid(), jretest::kDialogCaption);
        ASSERT_NE(dialog, nullptr);
        // The dialog holds the launcher open, so it has to be cancelled before the exit code can
        // be read.
        uia::pressButton(dialog, IDCANCEL);
        EXPECT_EQ(process.exitCode(), -1);
        EXPECT_FALSE(uia::fileExists(pair + ".txt"));
        return;
    }
    EXPECT_EQ(process.exitCode(), 42);
    std::vector<std::string> record = recordLines(pair);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(argumentsOf(record[0]), std::vector<std::string>{"x"});
}

INSTANTIATE_TEST_SUITE_P(Pair, OtherRegistryView, ::testing::Bool());

// The ini file names no runtime: the one in the jre folder beside the launcher is found without a
// saved path.
TEST(PairedProgram, APrivateRuntimeOfTheOtherArchitectureStartsThePair) {
    App app;
    jretest::installForeignRuntime(app.fixture, "jre");
    std::string pair = jretest::installPair(app.fixture, "x64\\App64.exe");
    app.writeIni("", "Pair Product=" + pair + "\r\nPair Return Code=yes\r\n");
    uia::Process process = app.start();
    EXPECT_EQ(process.exitCode(), 42);
    // No wait is needed here: the launcher returned the companion's 42, so the companion had
    // already ended.
    EXPECT_TRUE(uia::fileExists(pair + ".txt"));
}

// A shortcut may start the launcher in any folder: a relative pair is looked for beside the launcher.
TEST(PairedProgram, ARelativePairIsFoundInTheLaunchersFolder) {
    App app;
    std::string home = jretest::installForeignRuntime(app.fixture, "jre64");
    std::string pair = jretest::installPair(app.fixture, "x64\\App64.exe");
    app.fixture.makeDir("elsewhere");
    app.writeIni("JRE Path=" + home + "\r\n", "Pair Product=x64\\App64.exe\r\nPair Return Code=yes\r\n");
    // Taken relative to this working directory, the pair would be elsewhere\x64\App64.exe, which
    // does not exist; the 42 therefore shows that the launcher's own folder was used.
    uia::Process process = uia::startLauncher(app.exe, "", app.environment, app.fixture.path("elsewhere"));
    EXPECT_EQ(process.exitCode(), 42);
    std::vector<std::string> record = recordLines(pair);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1] + "\\", app.fixture.path("elsewhere\\"));  // its working directory stays the caller's
}

// "App.exe > out.txt" captures what the program hosted by the companion prints.
TEST(PairedProgram, GetsTheLaunchersStandardOutput) {
    PairApp run;
    run.writeIni("Pair Return Code=yes\r\n");
    std::string out = run.app.fixture.path("out.txt");
    uia::Process process = uia::startProcessWithOutput(run.app.exe, "\"" + run.app.exe + "\"", out, "",
                                                       run.app.environment, run.app.fixture.dir());
    // Getting the companion's code also means that it has finished, so the output file is complete
    // when it is read next.
    EXPECT_EQ(process.exitCode(), 42);
    EXPECT_EQ(uia::readFile(out), "companion output\n");
}

}  // namespace
