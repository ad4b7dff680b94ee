// The real executable with a real VM: Debian's OpenJDK behind the bridge jvm.dll, in a private
// jre\ beside the launcher (Rhino runs through the 64-bit launcher too). The probe program reports on System.out what main received.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bridge_jvm/bridge_runtime.h"
#include "integration/text_checks.h"
#include "uia.h"

namespace {

using textcheck::Contains;

struct RealRun {
    int exitCode = 0;
    std::string out;
    std::string err;
    std::vector<std::string> boxes;
};

// The number after "key=" in the output, or -1.
long long number(const std::string& out, const std::string& key) {
    size_t at = out.find(key + "=");
    return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + key.size() + 1);
}

class RealJvm : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = fixture_.installLauncher("app.exe");
        bridge::installRuntime(fixture_);
        fixture_.copyIn(bridge::jar("probe"), "lib\\probe.jar");
        fixture_.copyIn(bridge::jar("probe_extra"), "lib\\probe_extra.jar");
    }

    // Every fixture passes a heap size: a 32-bit process cannot reserve the VM's default heap.
    void configure(const std::string& mainClass, const std::string& vmParameters,
                   const std::string& application = "", const std::string& classPath = "lib\\*.jar",
                   const std::string& exeName = "app.exe") {
        fixture_.writeIni(exeName, "[Java Runtime Environment]\nMain Class=" + mainClass +
                                         "\nVirtual Machine Parameters=-Xmx256m " + vmParameters +
                                         "\n[Application]\n" + application + "\n[Class Path]\nClass Path=" +
                                         classPath + "\n");
    }

    RealRun run(const std::string& arguments = "", const uia::Environment& extra = {}) {
        RealRun result;
        std::string commandLine = "\"" + exe_ + "\"" + (arguments.empty() ? "" : " " + arguments);
        uia::Process process = uia::startProcessWithOutput(exe_, commandLine, fixture_.path("out.txt"),
                                                           fixture_.path("err.txt"), extra);
        result.boxes = uia::dismissAllMessageBoxes(process, 60000);
        result.exitCode = process.exitCode();
        result.out = uia::readFile(fixture_.path("out.txt"));
        result.err = uia::readFile(fixture_.path("err.txt"));
        return result;
    }

    uia::Fixture fixture_;
    std::string exe_;
};

TEST_F(RealJvm, MainGetsCommandLineAndCmdArgumentsAsJavaStrings) {
    std::string accented = uia::ansi(u8"\u00e9");
    std::string euro = uia::ansi(u8"\u20ac");
    configure("lx.probe.Probe", "", "Cmd=fromIni \"cmd " + euro + "\"");
    RealRun r = run("plain \"two words\" " + accented + euro);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "args=5\narg0=plain\narg1=two words\narg2=\\u00e9\\u20ac\n"
                                "arg3=fromIni\narg4=cmd \\u20ac\n"))
        << r.err;
    EXPECT_TRUE(Contains(r.out, "java.version=17."));
    EXPECT_TRUE(r.boxes.empty());
}

// The launcher of the legacy code page under a double-byte one: its own name, a class path folder
// and jar, command-line words and "Cmd" words whose characters end in the byte 0x5C (表, ソ); its INI
// is in that code page.
TEST_F(RealJvm, DoubleByteClassPathAndArgumentsReachMain) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    exe_ = fixture_.installLegacyLauncher("表.exe");
    fixture_.copyIn(bridge::jar("probe"), "lib\\日本語ソ\\表.jar");
    configure("lx.probe.Probe", "", uia::inCodePage(uia::systemCodePage(), "Cmd=日本語 \"テスト ソ\""),
              uia::inCodePage(uia::systemCodePage(), "lib\\日本語ソ\\*.jar"), "表.exe");
    RealRun r = run("表 \"ソ ソ\"");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "args=4\narg0=\\u8868\narg1=\\u30bd \\u30bd\narg2=\\u65e5\\u672c\\u8a9e\n"
                                "arg3=\\u30c6\\u30b9\\u30c8 \\u30bd\n"))
        << r.err;
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RealJvm, NoArgumentsGiveAnEmptyArray) {
    configure("lx.probe.Probe", "");
    RealRun r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "main\nargs=0\njava.version=")) << r.err;
}

TEST_F(RealJvm, WildcardClassPathLoadsAClassFromEachJar) {
    configure("lx.probe.Probe", "-Dprobe=extra");
    RealRun r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "extra=extra jar loaded")) << r.err;
}

struct Outcome {
    const char* name;
    const char* mainClass;
    const char* vmParameters;
    int exitCode;
    const char* box;        // expected message box text, "" = none
    const char* err;        // on the VM's standard error
    const char* out;        // on standard output
};

class RealJvmOutcome : public RealJvm, public ::testing::WithParamInterface<Outcome> {};

TEST_P(RealJvmOutcome, EndsAsTheVmAndTheLauncherSay) {
    const Outcome& c = GetParam();
    configure(c.mainClass, c.vmParameters);
    RealRun r = run();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    if (*c.box) {
        ASSERT_EQ(r.boxes.size(), 1u) << r.err;
        EXPECT_TRUE(Contains(r.boxes[0], c.box));
    } else {
        EXPECT_TRUE(r.boxes.empty()) << (r.boxes.empty() ? "" : r.boxes[0]);
    }
    EXPECT_TRUE(Contains(r.err, c.err));
    EXPECT_TRUE(Contains(r.out, c.out));
}

// A failure after the VM exists ends with -1 (the JVM thread must leave the VM, or the tear-down
// waits for it forever). The real VM throws NoSuchMethodError from GetStaticMethodID, which the
// launcher prints and shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealJvmOutcome,
    ::testing::Values(
        Outcome{"ClassNotFound", "lx.probe.Missing", "", -1, "Could not find the main class lx/probe/Missing.",
                "java.lang.NoClassDefFoundError: lx/probe/Missing", ""},
        Outcome{"NoStaticMain", "lx.probe.NoMain", "", -1,
                "No main method found in specified class.\n\nThe class lx/probe/NoMain has no method \"public static "
                "void main(String[] args)\".\nThe Java VM reported:\njava.lang.NoSuchMethodError: static "
                "Llx/probe/NoMain;.main([Ljava/lang/String;)V",
                "java.lang.NoSuchMethodError: static Llx/probe/NoMain;.main([Ljava/lang/String;)V", ""},
        Outcome{"ExceptionFromMain", "lx.probe.Probe", "-Dprobe=throw", 0, "",
                "java.lang.IllegalStateException: probe failure", "main\n"},
        Outcome{"SystemExit", "lx.probe.Probe", "-Dprobe=exit:7", 7, "", "", "main\n"},
        Outcome{"NonDaemonThreadOutlivesMain", "lx.probe.Probe", "-Dprobe=linger", 0, "", "",
                "main returned\nworker done\n"}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

// The VM's own reason for refusing its options reaches the message (through the "vfprintf" hook):
// whether it returns an error or ends the process itself.
struct VmRefusal {
    const char* name;
    const char* vmParameters;  // after -Xmx256m; a later heap size overrides it
    int exitCode;
    const char* head;  // the specified text, before the empty line
    std::vector<const char*> named;
};

class RealJvmRefusal : public RealJvm, public ::testing::WithParamInterface<VmRefusal> {};

TEST_P(RealJvmRefusal, ShowsTheVmsOwnReason) {
    const VmRefusal& c = GetParam();
    configure("lx.probe.Probe", c.vmParameters);
    RealRun r = run();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    ASSERT_EQ(r.boxes.size(), 1u) << r.err;
    EXPECT_EQ(r.boxes[0].substr(0, r.boxes[0].find("\n\n")), c.head) << r.boxes[0];
    for (const char* name : c.named) EXPECT_TRUE(Contains(r.boxes[0], name));
    EXPECT_TRUE(Contains(r.boxes[0], "Virtual Machine Parameters: -Xmx256m " + std::string(c.vmParameters)));
}

INSTANTIATE_TEST_SUITE_P(
    IssueRows, RealJvmRefusal,
    ::testing::Values(
        VmRefusal{"HeapTooLargeForTheProcess", "-Xmx3g", -1,
                  "JNI exception: failed to create the Java VM\nReason: the Java VM ended the process.",
                  {"The Java VM reported:\nError occurred during initialization of VM\n"
                   "Could not reserve enough space for 3145728KB object heap"}},
        VmRefusal{"HeapSizeWithoutUnit", "-Xmx256", -1,
                  "JNI exception: failed to create the Java VM\nReason: the Java VM ended the process.",
                  {"The Java VM reported:\nError occurred during initialization of VM\nToo small maximum heap"}},
        VmRefusal{"UnknownOption", "-XX:+NoSuchOption", -1,
                  "JNI exception: failed to create the Java VM\nReason: invalid arguments.",
                  {"The Java VM reported:\nUnrecognized VM option 'NoSuchOption'"}}),
    [](const ::testing::TestParamInfo<VmRefusal>& info) { return std::string(info.param.name); });

TEST_F(RealJvm, StackSizeReachesTheVmAndTheJvmThread) {
    // Interpreted frames only, so that stack depth is proportional to stack size.
    configure("lx.probe.Probe", "-Xss8m -Xint -Dprobe=stack");
    RealRun r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "-Xss8m"));
    long long mainDepth = number(r.out, "depth.main");
    long long oneMegabyteDepth = number(r.out, "depth.1m");
    ASSERT_GT(oneMegabyteDepth, 0) << r.out << r.err;
    // main runs on the launcher's JVM thread: 8 MB deep, not the executable's default stack.
    EXPECT_GT(mainDepth, 5 * oneMegabyteDepth) << r.out;
}

TEST_F(RealJvm, PercentHeapOptionIsAcceptedByTheVm) {
    // 50 % of any memory this machine reports is above the maximum of 200 MB.
    configure("lx.probe.Probe", "-Xmx50:64:200P -Dprobe=memory");
    RealRun r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "-Xmx204800K")) << r.err;
    long long maxMemory = number(r.out, "maxMemory");
    EXPECT_GT(maxMemory, 150LL << 20) << r.out;
    EXPECT_LE(maxMemory, 200LL << 20) << r.out;
}

TEST_F(RealJvm, DebiansRhinoRunsAScript) {
    if (!uia::fileExists("Z:\\usr\\share\\java\\rhino.jar")) GTEST_SKIP() << "package rhino not installed";
    configure("org.mozilla.javascript.tools.shell.Main", "", "", "Z:\\usr\\share\\java\\rhino.jar");
    RealRun r = run("-e \"print(6*7); print(java.lang.System.getProperty('java.vm.name')); quit(3)\"");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_TRUE(Contains(r.out, "42\n")) << r.err;
    EXPECT_TRUE(Contains(r.out, "OpenJDK"));
}

// ---- applications started as `java -jar` and `java -m` start them

// The INI of an application that names what to run through jre (lines of [Java Runtime Environment]).
void writeApplicationIni(const uia::Fixture& fixture, const std::string& jre, const std::string& rest = "") {
    fixture.writeIni("app.exe", "[Java Runtime Environment]\n" + jre + "\n" + rest);
}

struct JarRun {
    const char* name;
    bool release;        // the runtime home says its version
    const char* opens;   // what the program's reflection into java.lang found
};

class RealJvmJar : public RealJvm, public ::testing::WithParamInterface<JarRun> {};

TEST_P(RealJvmJar, StartsFromTheManifestAloneWithItsClassPathAndOpens) {
    fixture_.copyIn(bridge::jar("jarapp"), "lib\\jarapp.jar");
    if (GetParam().release) bridge::installRelease(fixture_);
    writeApplicationIni(fixture_, "Main Jar=lib\\jarapp.jar\nVirtual Machine Parameters=-Xmx256m");
    RealRun r = run("one \"two words\"");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_TRUE(Contains(r.out, "main lx.jarapp.JarApp\nargs=one|two words\n")) << r.err;
    EXPECT_TRUE(Contains(r.out, "command=" + fixture_.path("lib\\jarapp.jar") + " one two words\n"));
    EXPECT_TRUE(Contains(r.out, "launcher=lxlauncher\n"));
    // Class-Path: probe_extra.jar, found beside the jar by the VM.
    EXPECT_TRUE(Contains(r.out, "extra=extra jar loaded\n"));
    EXPECT_TRUE(Contains(r.out, std::string("opens=") + GetParam().opens + "\n"));
}

// Without the release file the runtime's version is unknown, and the manifest's options stay out.
INSTANTIATE_TEST_SUITE_P(
    Runtimes, RealJvmJar,
    ::testing::Values(JarRun{"Java17", true, "granted"},
                      JarRun{"UnknownVersion", false, "denied java.lang.reflect.InaccessibleObjectException"}),
    [](const ::testing::TestParamInfo<JarRun>& info) { return std::string(info.param.name); });

struct ModuleRun {
    const char* name;
    const char* mainModule;
    const char* vmParameters;
    const char* out;  // the lines the program prints after "args=a|b c"
    const char* box;  // "" when the program runs
};

class RealJvmModules : public RealJvm, public ::testing::WithParamInterface<ModuleRun> {};

TEST_P(RealJvmModules, RunThroughTheBootLayer) {
    const ModuleRun& c = GetParam();
    fixture_.copyIn(bridge::jar("lx.modapp"), "mods\\lx.modapp.jar");
    fixture_.copyIn(bridge::jar("lx.modlib"), "mods\\lx.modlib.jar");
    bridge::installRelease(fixture_);
    writeApplicationIni(fixture_,
                        std::string("Main Module=") + c.mainModule + "\nVirtual Machine Parameters=-Xmx256m " +
                            c.vmParameters,
                        "[Class Path]\nModule Path=mods\n");
    RealRun r = run("a \"b c\"");
    if (*c.box) {
        EXPECT_EQ(r.exitCode, -1);
        EXPECT_EQ(r.boxes, std::vector<std::string>{c.box});
        return;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_TRUE(Contains(r.out, c.out)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    MainModules, RealJvmModules,
    ::testing::Values(
        ModuleRun{"ModuleAlone", "lx.modapp", "",
                  "main Main in lx.modapp\nlayer=boot\nargs=a|b c\ncommand=lx.modapp a b c\n"
                  "main.class=lx.modapp.Main\ngreeting=from lx.modlib\njava.sql=false\n",
                  ""},
        ModuleRun{"ModuleAndClass", "lx.modapp/lx.modapp.Other", "--add-modules=java.sql",
                  "main Other in lx.modapp\nlayer=boot\nargs=a|b c\ncommand=lx.modapp/lx.modapp.Other a b c\n"
                  "main.class=lx.modapp.Other\ngreeting=from lx.modlib\njava.sql=true\n",
                  ""},
        ModuleRun{"DescriptorWithoutMainClass", "lx.modlib", "", "",
                  "The main module lx.modlib names no main class.\n\nName it in [Java Runtime Environment] as "
                  "\"Main Module=lx.modlib/<class>\"."},
        ModuleRun{"ClassNotInTheModule", "lx.modapp/lx.modapp.Missing", "", "",
                  "Could not find the main class lx.modapp/lx.modapp.Missing.\n"}),
    [](const ::testing::TestParamInfo<ModuleRun>& info) { return std::string(info.param.name); });

TEST_F(RealJvm, DebiansRhinoRunsThroughItsJarAlone) {
    if (!uia::fileExists("Z:\\usr\\share\\java\\rhino.jar")) GTEST_SKIP() << "package rhino not installed";
    writeApplicationIni(fixture_, "Main Jar=Z:\\usr\\share\\java\\rhino.jar\nVirtual Machine Parameters=-Xmx256m");
    RealRun r = run("-e \"print(6*7); print(java.lang.System.getProperty('sun.java.command')); quit(3)\"");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_TRUE(Contains(r.out, "42\n")) << r.err;
    EXPECT_TRUE(Contains(r.out, "Z:\\usr\\share\\java\\rhino.jar -e print(6*7); print("));
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(RealJvm, MissingLinuxVmFailsTheLibraryLoad) {
    configure("lx.probe.Probe", "");
    RealRun r = run("", {{"LX_BRIDGE_LIBJVM", "/nonexistent/libjvm.so"}});
    EXPECT_EQ(r.exitCode, -1);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_TRUE(Contains(r.boxes[0], "Failed to load Java VM library: " + fixture_.path("jre\\bin\\client\\jvm.dll")));
    EXPECT_TRUE(Contains(r.err, "jvm bridge: cannot load /nonexistent/libjvm.so"));
}

// The probe jar appended to the launcher, with "Embedded Jar": the VM finds main in the launcher's
// own file. Signed after the append, the signature follows the jar, and the VM reads it all the same.
class RealJvmEmbeddedJar : public RealJvm, public ::testing::WithParamInterface<const char*> {};

TEST_P(RealJvmEmbeddedJar, RunsMainFromTheJarAppendedToTheLauncher) {
    fixture_.copyIn(uia::testBinDir() + "packaging\\embedded\\" + GetParam() + ".exe", "app.exe");
    configure("lx.probe.Probe", "", "Embedded Jar=Yes", "");
    RealRun r = run("one");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "main\nargs=1\narg0=one\n")) << r.err;
    EXPECT_TRUE(r.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Launchers, RealJvmEmbeddedJar, ::testing::Values("appended", "signed"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
