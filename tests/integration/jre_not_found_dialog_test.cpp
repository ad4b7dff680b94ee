// The "JRE Not Found" dialog through the real executable: texts, Browse with the real folder
// browser, OK and Cancel, and the saved choice.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "jre_not_found_dialog_fixtures.h"
#include "stub_jvm/stub_runtime.h"

namespace {

using jretest::App;

const char kAddress[] = "https://java.com/";

// Builds the exact text expected in control 203; the two spaces after "Please" are part of the
// comparison. With "minimum version 1.5" and server set, the end reads "install a JRE with a
// server JVM (minimum version 1.5) from:".
std::string notFoundMessage(const std::string& requirement, bool server = false) {
    return std::string("The Java Runtime Environment (JRE) was not found. Please  download and install a JRE ") +
           (server ? "with a server JVM " : "") + "(" + requirement + ") from:";
}

// The launcher started with nothing to find (no registered runtime: the suites' names give them the
// registry); the dialog it shows.
struct DialogRun {
    explicit DialogRun(const std::string& appData = "appdata") : app("", appData) {}

    // Members are destroyed in reverse order, so the process object goes before the application
    // folder that it was started from.
    App app;
    uia::Process process;
    HWND dialog = nullptr;

    // Writes the INI before the launcher reads it, then waits for the dialog. The function is void
    // because the ASSERT macros return without a value; the dialog is handed on through the
    // member. Files that a test needs at the start must be in place before this call.
    void start(const std::string& jre, const std::string& application = "") {
        app.writeIni(jre, application);
        process = app.start();
        ASSERT_TRUE(process.started());
        dialog = uia::waitForDialog(process.pid(), jretest::kDialogCaption);
        ASSERT_NE(dialog, nullptr) << "no dialog";
    }
    bool okEnabled() const { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }

    // Browse, then select path in the real folder browser and confirm it.
    void browseTo(const std::string& path) { jretest::browseTo(process, dialog, path); }
};

struct MessageCase {
    const char* name;
    const char* jre;  // lines of section "Java Runtime Environment"
    std::string message;
};

class EmptyRegistryDialogMessage : public ::testing::TestWithParam<MessageCase> {};

// Checks the state before any browsing: the path field 201 is empty and OK is disabled, so at this
// point the dialog can only be left by cancelling or by browsing.
TEST_P(EmptyRegistryDialogMessage, NamesTheRequiredVersionsAndStartsWithOkDisabled) {
    DialogRun run;
    run.start(GetParam().jre);
    EXPECT_EQ(uia::controlText(run.dialog, 203), GetParam().message);
    EXPECT_EQ(uia::controlText(run.dialog, IDOK), "OK");
    EXPECT_EQ(uia::controlText(run.dialog, IDCANCEL), "Cancel");
    EXPECT_EQ(uia::controlText(run.dialog, 202), "Browse...");
    EXPECT_EQ(uia::controlText(run.dialog, 201), "");
    EXPECT_EQ(uia::controlText(run.dialog, 205), kAddress);
    EXPECT_EQ(uia::controlText(run.dialog, 206), "If you have a JRE installed you can browse for it below:");
    EXPECT_FALSE(run.okEnabled());
    // STM_GETICON returns the handle of the icon that the static control shows, and 0 when it has
    // none.
    EXPECT_NE(SendDlgItemMessageA(run.dialog, 204, STM_GETICON, 0, 0), 0);
    uia::pressButton(run.dialog, IDCANCEL);
    EXPECT_EQ(run.process.exitCode(), -1);
}

// A bound of "any" drops out of the text, and two of them ask for the latest version. Equal bounds
// turn into "is required", with 1.6.0_20 shown as 1.6.0.20. A missing maximum reads like "any", so
// emptyMaximum and minimumOnly expect the same message.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EmptyRegistryDialogMessage,
    ::testing::Values(
        MessageCase{"bothAny", "Minimum Version=any\r\nMaximum Version=any\r\n", notFoundMessage("latest version")},
        MessageCase{"maximumOnly", "Minimum Version=any\r\nMaximum Version=1.6\r\n",
                    notFoundMessage("maximum version 1.6")},
        MessageCase{"minimumOnly", "Minimum Version=1.5\r\nMaximum Version=any\r\n",
                    notFoundMessage("minimum version 1.5")},
        MessageCase{"equal", "Minimum Version=1.6.0_20\r\nMaximum Version=1.6.0_20\r\n",
                    notFoundMessage("version 1.6.0.20 is required")},
        MessageCase{"between", "Minimum Version=1.5\r\nMaximum Version=1.6\r\n",
                    notFoundMessage("version between 1.5 and 1.6")},
        MessageCase{"emptyMaximum", "Minimum Version=1.5\r\n", notFoundMessage("minimum version 1.5")},
        MessageCase{"server", "Minimum Version=1.5\r\nMaximum Version=any\r\nJVM Type=server\r\n",
                    notFoundMessage("minimum version 1.5", true)}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(EmptyRegistryDialog, IsCentredOnTheWorkAreaWithTheLinkAttached) {
    DialogRun run;
    run.start("");
    RECT area, window;
    // The work area leaves out the taskbar, so its centre can differ from that of the whole
    // screen.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(run.dialog, &window);
    // Two pixels of tolerance absorb the rounding of odd sizes: in a work area from 0 to 1920 the
    // centre is 960, and a window centre from 958 to 962 passes.
    EXPECT_NEAR((window.left + window.right) / 2, (area.left + area.right) / 2, 2);
    EXPECT_NEAR((window.top + window.bottom) / 2, (area.top + area.bottom) / 2, 2);
    HWND link = GetDlgItem(run.dialog, 205);
    EXPECT_TRUE(GetWindowLongA(link, GWL_STYLE) & SS_NOTIFY);  // subclassed: it takes the clicks
    // A tooltip is a popup window owned by the dialog and not one of its children, so it is looked
    // for among the top-level windows of the process.
    bool tooltip = false;
    for (HWND top : uia::topLevelWindows(run.process.pid(), false))
        tooltip = tooltip || (uia::className(top) == "tooltips_class32" && uia::owner(top) == run.dialog);
    EXPECT_TRUE(tooltip);
    uia::pressButton(run.dialog, IDCANCEL);
    EXPECT_EQ(run.process.exitCode(), -1);
}

class EmptyRegistryDialogEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(EmptyRegistryDialogEnd, CancelsTheStart) {
    DialogRun run;
    run.start("");
    // Copied into a std::string so that the comparisons below look at the characters; == on two
    // char pointers would compare addresses.
    std::string how = GetParam();
    if (how == "cancel") uia::pressButton(run.dialog, IDCANCEL);
    if (how == "escape") uia::pressEscape(run.dialog);
    if (how == "closeBox") uia::closeWithCloseBox(run.dialog);
    EXPECT_EQ(run.process.exitCode(), -1);
}

INSTANTIATE_TEST_SUITE_P(Ways, EmptyRegistryDialogEnd, ::testing::Values("cancel", "escape", "closeBox"));

struct BrowseCase {
    const char* name;
    const char* jvmType;
    const char* library;  // relative to the picked folder; empty for none
    bool okEnabled;
};

class EmptyRegistryBrowse : public ::testing::TestWithParam<BrowseCase> {};

// The library is a three-byte text file, so the cases that enable OK show that its place in the
// folder decides and not its content. Folder and file exist before the launcher starts.
TEST_P(EmptyRegistryBrowse, EnablesOkOnlyForAFolderWithASuitableLibrary) {
    DialogRun run;
    std::string picked = run.app.fixture.path("picked");
    run.app.fixture.makeDir("picked");
    // An empty library name leaves the picked folder empty; it must not reach write, which would
    // be given the folder itself.
    if (*GetParam().library) run.app.fixture.write(std::string("picked\\") + GetParam().library, "jvm");
    run.start(std::string("JVM Type=") + GetParam().jvmType + "\r\n");
    run.browseTo(picked);
    EXPECT_EQ(uia::controlText(run.dialog, 201), picked);
    EXPECT_EQ(run.okEnabled(), GetParam().okEnabled);
    uia::pressButton(run.dialog, IDCANCEL);
    EXPECT_EQ(run.process.exitCode(), -1);
}

// Without a JVM type a client, jrockit or server library will do; with type server only bin\server
// counts. The picked folder must itself be the runtime's home: a library one level down, under
// jre\, does not enable OK.
INSTANTIATE_TEST_SUITE_P(
    Folders, EmptyRegistryBrowse,
    ::testing::Values(BrowseCase{"client", "", "bin\\client\\jvm.dll", true},
                      BrowseCase{"jrockit", "", "bin\\jrockit\\jvm.dll", true},
                      BrowseCase{"empty", "", "", false},
                      BrowseCase{"onlyUnderJre", "", "jre\\bin\\client\\jvm.dll", false},
                      BrowseCase{"serverWithClientOnly", "server", "bin\\client\\jvm.dll", false},
                      BrowseCase{"serverWithServer", "server", "bin\\server\\jvm.dll", true},
                      // A JDK 9 or later: no jre\ folder, often only the server VM.
                      BrowseCase{"jdk9ServerOnly", "", "bin\\server\\jvm.dll", true}),
    [](const ::testing::TestParamInfo<BrowseCase>& info) { return std::string(info.param.name); });

// The state must follow the last folder picked. The unsuitable path is still shown in the field
// while OK goes back to disabled.
TEST(EmptyRegistryBrowse, AnUnsuitableFolderAfterASuitableOneDisablesOkAgain) {
    DialogRun run;
    run.app.fixture.write("good\\bin\\client\\jvm.dll", "jvm");
    run.app.fixture.makeDir("bad");
    run.start("");
    run.browseTo(run.app.fixture.path("good"));
    EXPECT_TRUE(run.okEnabled());
    run.browseTo(run.app.fixture.path("bad"));
    EXPECT_EQ(uia::controlText(run.dialog, 201), run.app.fixture.path("bad"));
    EXPECT_FALSE(run.okEnabled());
    uia::pressButton(run.dialog, IDCANCEL);
    EXPECT_EQ(run.process.exitCode(), -1);
}

struct ChoiceCase {
    const char* name;
    bool withPair;
    const char* picked;   // the runtime's folder, in the fixture
    const char* appData;  // APPDATA, in the fixture
    bool olderCopy;       // the per-user copy is there from before
};

// A per-user copy from before, as it was (in the system's legacy code page) or after the launcher
// has rewritten it in UTF-8.
std::string olderCopy(bool rewritten) {
    bool legacy = uia::systemCodePage() == 1252;  // which has a byte for "é"
    return std::string("[Other]\r\n; Caf") + (!legacy ? "e" : rewritten ? "é" : "\xE9") + "\r\nx=1\r\n";
}

class EmptyRegistryConfirmedChoice : public ::testing::TestWithParam<ChoiceCase> {};

// OK hosts the picked runtime and remembers it: the next start needs no dialog. A copy from before
// keeps its other lines and becomes UTF-8, which can hold any folder.
TEST_P(EmptyRegistryConfirmedChoice, LoadsThePickedRuntimeAndSavesItForTheNextStart) {
    const ChoiceCase& choice = GetParam();
    DialogRun run(choice.appData);
    std::string picked = run.app.fixture.path(choice.picked);
    std::string library = stubjvm::installRuntime(run.app.fixture, choice.picked);
    std::string pair = run.app.fixture.path("pair\\App64.exe");
    if (choice.olderCopy) {
        ASSERT_TRUE(uia::writeFile(run.app.ownCopy(), olderCopy(false)));
    }
    run.start("", choice.withPair ? "Pair Product=" + pair + "\r\n" : "");
    run.browseTo(picked);
    EXPECT_EQ(uia::controlText(run.dialog, 201), picked);
    ASSERT_TRUE(run.okEnabled());
    uia::pressButton(run.dialog, IDOK);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(stubjvm::contains(stubjvm::readLog(library), "main returned"));

    std::string folder = picked + "\\";
    EXPECT_EQ(uia::readFile(run.app.ownCopy()), (choice.olderCopy ? olderCopy(true) : "") +
                                                    "[Java Runtime Environment]\r\nJRE Path=" + folder + "\r\n");
    EXPECT_EQ(jretest::savedJrePath(run.app.ownCopy()), folder);
    EXPECT_EQ(jretest::savedJrePath(run.app.userCopy("App64.ini")), choice.withPair ? folder : "");
    EXPECT_EQ(jretest::savedJrePath(run.app.fixture.path("app.ini")), "");  // never written

    // A dialog would hold the next start until the safety net ends it: no second "main returned".
    uia::Process again = run.app.start();
    EXPECT_EQ(again.exitCode(), 0);
    std::vector<std::string> log = stubjvm::readLog(library);
    EXPECT_EQ(std::count(log.begin(), log.end(), "main returned"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, EmptyRegistryConfirmedChoice,
    ::testing::Values(ChoiceCase{"withoutPairProduct", false, "picked", "appdata", false},
                      ChoiceCase{"withPairProduct", true, "picked", "appdata", false},
                      // A runtime folder and a per-user folder of any script.
                      ChoiceCase{"aFolderOfAnyScript", false, "Users\\Дмитрий 😀\\jdks\\jdk-17 应用",
                                 "Users\\Дмитрий 😀\\AppData\\Roaming", true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// OK is enabled although the library is marked for the other architecture. The launcher cannot
// load it into its own process, so it starts the pair; the .txt file is written by that program
// and proves that it ran.
TEST(EmptyRegistryConfirmedChoice, AForeignRuntimePickedStartsThePairInstead) {
    DialogRun run;
    jretest::installForeignRuntime(run.app.fixture, "picked64");
    std::string pair = jretest::installPair(run.app.fixture, "pair\\App64.exe");
    run.start("", "Pair Product=" + pair + "\r\nPair Return Code=yes\r\n");
    run.browseTo(run.app.fixture.path("picked64"));
    ASSERT_TRUE(run.okEnabled());
    uia::pressButton(run.dialog, IDOK);
    EXPECT_EQ(run.process.exitCode(), 42);
    EXPECT_TRUE(uia::fileExists(pair + ".txt"));
}

// The per-user copy names a runtime that would load. If the service read it, no dialog would
// appear and start would fail its assertion.
TEST(EmptyRegistryPerUserCopy, AServiceNeitherReadsNorWritesIt) {
    DialogRun run;
    stubjvm::installRuntime(run.app.fixture, "saved");
    run.app.fixture.write("appdata\\Lx Test\\T1\\app.ini",
                          "[Java Runtime Environment]\r\nJRE Path=" + run.app.fixture.path("saved\\") + "\r\n");
    std::string pair = run.app.fixture.path("pair\\App64.exe");
    // The folder has to exist, because the choice is later saved to App64.ini inside it.
    run.app.fixture.makeDir("pair");
    run.start("", "Application Type=service\r\nPair Product=" + pair + "\r\n");  // the copy is not read
    // Emptied once the dialog is up, so that anything the launcher writes to the copy shows in the
    // comparison at the end.
    run.app.fixture.write("appdata\\Lx Test\\T1\\app.ini", "");
    run.browseTo(run.app.fixture.path("saved"));
    uia::pressButton(run.dialog, IDOK);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_EQ(uia::readFile(run.app.ownCopy()), "");
    EXPECT_FALSE(uia::fileExists(run.app.userCopy("App64.ini")));
    // For a service the choice goes to the INI file beside the paired program instead of the one
    // under APPDATA.
    EXPECT_EQ(jretest::savedJrePath(run.app.fixture.path("pair\\App64.ini")), run.app.fixture.path("saved\\"));
}

}  // namespace
