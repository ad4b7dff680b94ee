// Start-up through the real executable: configuration file, messages, exit codes.
#include <gtest/gtest.h>

#include "uia.h"

namespace {

// Starts the launcher with missing, empty or incomplete settings and judges it by its message
// boxes and an exit code of -1. No case gets as far as running Java code: either no main class is
// found or the VM library cannot be loaded. The load failure serves as a signal that the settings
// were read and accepted.
const char kNoMainClass[] = "Main class was not specified in INI file.";

// Boxes are dismissed first because an open one keeps the process from ending.
std::vector<std::string> runToEnd(uia::Process& process, int& exitCode) {
    std::vector<std::string> texts = uia::dismissAllMessageBoxes(process);
    exitCode = process.exitCode();
    return texts;
}

TEST(Startup, EmptyOrMissingIniReportsTheMissingMainClass) {
    for (bool withIni : {true, false}) {
        uia::Fixture fixture(uia::currentTestName() + (withIni ? "_empty" : "_missing"));
        std::string exe = fixture.installLauncher("app.exe");
        if (withIni) fixture.writeIni("app.exe", "");
        uia::Process process = uia::startLauncher(exe);
        HWND box = uia::waitForMessageBox(process.pid());
        ASSERT_NE(box, nullptr);
        uia::MessageBoxInfo info = uia::dismissMessageBox(box);
        EXPECT_EQ(info.text, std::string(kNoMainClass) + "\n\nThe launcher read its settings from " +
                                 fixture.path("app.ini") + ".\n" +
                                 (withIni ? "It has no section [Java Runtime Environment]." : "That file does not exist."));
        EXPECT_EQ(info.caption, "Error");
        EXPECT_EQ(info.owner, nullptr);
        EXPECT_EQ(process.exitCode(), -1);
    }
}

// Starts exeName with its INI and a private runtime whose library cannot load: once the settings
// are read the start ends with message 222 instead of message 210.
std::vector<std::string> runWithUnloadableRuntime(const uia::Fixture& fixture, const std::string& exeName,
                                                  const std::string& ini) {
    std::string exe = fixture.installLauncher(exeName);
    fixture.writeIni(exeName, ini);
    fixture.write("jre\\bin\\java.dll", "");
    // The file exists, so it can be found, but plain text is not a loadable image.
    fixture.write("jre\\bin\\client\\jvm.dll", "not a library");
    uia::Process process = uia::startLauncher(exe);
    int exitCode = 0;
    std::vector<std::string> texts = runToEnd(process, exitCode);
    EXPECT_EQ(exitCode, -1);
    return texts;
}

TEST(Startup, ExecutableNameUpToItsLastDotNamesTheIni) {
    uia::Fixture fixture;
    // A decoy: if the name were cut at its first dot, this empty file would be read and the
    // missing main class reported.
    fixture.write("my.ini", "");
    std::vector<std::string> texts =
        runWithUnloadableRuntime(fixture, "my.launcher.exe", "[Java Runtime Environment]\nMain Class=com.example.Main\n");
    ASSERT_EQ(texts.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message open.
    EXPECT_EQ(texts[0].rfind("Failed to load Java VM library: " + fixture.path("jre\\bin\\client\\jvm.dll"), 0), 0u)
        << texts[0];
}

TEST(Startup, MainClassFromThePlusSection) {
    uia::Fixture fixture;
    std::vector<std::string> texts = runWithUnloadableRuntime(
        fixture, "app.exe", "[Java Runtime Environment]\nMain Class=\n[Java Runtime Environment+]\nMain Class=M\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].find(kNoMainClass), std::string::npos);
}

TEST(Startup, PathWithoutDotHasNoIniAndNoMessage) {
    uia::Fixture fixture("nodot_executable");
    // The last dot is sought in the whole path, so a dot in a folder name would count as the start
    // of an extension and spoil the case.
    if (fixture.dir().find('.') != std::string::npos) GTEST_SKIP() << "the build folder's path holds a dot";
    std::string exe = fixture.installLauncher("launcher");
    uia::Process process = uia::startProcess(exe, "launcher");
    ASSERT_TRUE(process.started());
    int exitCode = 0;
    std::vector<std::string> texts = runToEnd(process, exitCode);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(exitCode, -1);
}

}  // namespace
