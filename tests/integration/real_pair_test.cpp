// The pair end to end with real Java: a launcher whose only runtime is of the other architecture
// hands the run to its companion, whose VM runs main; the exit code and the output come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_jvm/bridge_runtime.h"
#include "integration/text_checks.h"
#include "uia.h"

namespace {

using textcheck::Contains;

struct Direction {
    const char* name;
    bool startsThe64BitLauncher;
    const char* osArch;  // what the companion's VM reports
};

class RealPair : public ::testing::TestWithParam<Direction> {};

// app.exe with a private jre\ of the other architecture and the companion in pair\ (a relative
// "Pair Product"); the companion is pointed at the same runtime.
TEST_P(RealPair, TheCompanionRunsMainAndItsExitCodeComesBack) {
    // This test program runs for the 32-bit launcher: "own" is x86, "other" is x64.
    const uia::LauncherArchitecture& x86 = uia::launcherArchitecture();
    const uia::LauncherArchitecture& x64 = uia::otherArchitecture();
    const uia::LauncherArchitecture& started = GetParam().startsThe64BitLauncher ? x64 : x86;
    const uia::LauncherArchitecture& companion = GetParam().startsThe64BitLauncher ? x86 : x64;
    uia::Fixture fixture;
    fixture.copyIn(uia::launcherExe(started), "app.exe");
    fixture.copyIn(uia::launcherExe(companion), "pair\\app.exe");
    bridge::installPlaceholderRuntime(fixture, "jre\\", companion);
    fixture.copyIn(bridge::jar("probe"), "lib\\probe.jar");
    const std::string jre = "[Java Runtime Environment]\nMain Class=lx.probe.Probe\n"
                            "Virtual Machine Parameters=-Xmx256m -Dprobe=exit:7\n";
    const std::string classPath = "[Class Path]\nClass Path=" + fixture.path("lib\\*.jar") + "\n";
    fixture.writeIni("app.exe", jre + "[Application]\nPair Product=pair\\app.exe\nPair Return Code=Yes\n" + classPath);
    fixture.writeIni("pair\\app.exe", jre + "JRE Path=" + fixture.path("jre") + "\n" + classPath);

    std::string exe = fixture.path("app.exe");
    uia::Process process = uia::startProcessWithOutput(exe, "\"" + exe + "\" a \"b c\"", fixture.path("out.txt"),
                                                       fixture.path("err.txt"), {}, fixture.dir());
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(process, 60000);
    EXPECT_EQ(process.exitCode(10000), 7) << uia::readFile(fixture.path("err.txt"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    std::string out = uia::readFile(fixture.path("out.txt"));
    EXPECT_TRUE(Contains(out, "main\nargs=2\narg0=a\narg1=b c\n"));
    EXPECT_TRUE(Contains(out, std::string("os.arch=") + GetParam().osArch + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Directions, RealPair,
                         ::testing::Values(Direction{"From32BitTo64Bit", false, "amd64"},
                                           Direction{"From64BitTo32Bit", true, "i386"}),
                         [](const ::testing::TestParamInfo<Direction>& info) { return std::string(info.param.name); });

}  // namespace
