#include <gtest/gtest.h>

#include <windows.h>

#include "config/config_file.h"
#include "config/settings.h"
#include "jar/manifest.h"
#include "jvm/jvm_options.h"
#include "jvm/main_target.h"
#include "runtime/runtime_resolution.h"
#include "uia.h"
#include "zip_builder.h"

namespace {

class JvmOptionsTest : public ::testing::Test {
protected:
    uia::Fixture fixture;
    JvmRun run;

    void SetUp() override {
        fixture.write("app.jar", "");
        SetEnvironmentVariableA("LX_TEST_STACK", "1m");
        SetEnvironmentVariableA("LX_TEST_DIR", "C:\\logs");
    }
    void TearDown() override {
        SetEnvironmentVariableA("LX_TEST_STACK", nullptr);
        SetEnvironmentVariableA("LX_TEST_DIR", nullptr);
    }
    MainTarget target;

    // The INI's [Java Runtime Environment] starts with mainClass (none when empty); the runtime is
    // jre\ in the fixture.
    bool assemble(const std::string& ini, const std::string& libraryOption = "",
                  const std::string& mainClass = "app.Main") {
        fixture.writeIni("app.exe", "[Java Runtime Environment]\r\n" +
                                        (mainClass.empty() ? "" : "Main Class=" + mainClass + "\r\n") + ini);
        LayeredConfigFile config(fixture.path("app.ini"));
        Settings settings;
        RuntimeChoice runtime;
        runtime.jvmLibraryPath = fixture.path("jre\\bin\\client\\jvm.dll");
        return readSettings(config, fixture.path("app.exe"), settings) &&
               resolveMainTarget(settings, fixture.path("app.exe"), runtime, nullptr, target) &&
               assembleJvmOptions(settings, target, fixture.path("app.exe"), libraryOption, run);
    }
    // The two properties that end the options of a class named app.Main run without arguments.
    static std::vector<std::string> named(std::vector<std::string> options, const std::string& command = "app.Main") {
        options.push_back("-Dsun.java.command=" + command);
        options.push_back("-Dsun.java.launcher=lxlauncher");
        return options;
    }
};

TEST_F(JvmOptionsTest, ClassPathComesFirstAndParametersAreExpandedAfterReading) {
    ASSERT_TRUE(assemble("Virtual Machine Parameters=-Xss%LX_TEST_STACK% \"-Dlog=%LX_TEST_DIR%\\a b\"\r\n"
                         "[Class Path]\r\nClass Path=app.jar\r\n",
                         "-Djava.library.path=x"));
    EXPECT_EQ(run.options, named({"-Djava.library.path=x", "-Djava.class.path=" + fixture.path("app.jar;"), "-Xss1m",
                                  "-Dlog=C:\\logs\\a b"}));
    EXPECT_EQ(run.threadStackSize, 0u);  // the value was read before expansion
}

// A file's name is taken as found: a '%' in it references nothing.
TEST_F(JvmOptionsTest, ClassPathIsExpandedOnceAndFoundNamesAsTheyAre) {
    fixture.write("lib\\%LX_TEST_STACK%.jar", "");
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=%LX_TEST_DIR%\\x.jar;lib\\*.jar\r\n"));
    EXPECT_EQ(run.options, named({"-Djava.class.path=C:\\logs\\x.jar;" + fixture.path("lib\\%LX_TEST_STACK%.jar;")}));
}

TEST_F(JvmOptionsTest, PlusSectionParametersGiveTheSameOptions) {
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=app.jar\r\n"
                         "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xmx64m -Xss512k\r\n"));
    EXPECT_EQ(run.options, named({"-Djava.class.path=" + fixture.path("app.jar;"), "-Xmx64m", "-Xss512k"}));
    EXPECT_EQ(run.threadStackSize, 524288u);
}

TEST_F(JvmOptionsTest, CmdWordsFollowTheCommandLineAndFilesAreExpanded) {
    run.main.arguments = {"first"};
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=app.jar\r\n"
                         "[Application]\r\nCmd=a \"b c\" d \"\"\r\nOutput File=%LX_TEST_DIR%\\out.txt\r\n"
                         "Error File=%LX_TEST_DIR%\\err.txt\r\n"));
    EXPECT_EQ(run.main.arguments, (std::vector<std::string>{"first", "a", "b c", "d"}));
    EXPECT_EQ(run.outputFile, "C:\\logs\\out.txt");
    EXPECT_EQ(run.errorFile, "C:\\logs\\err.txt");
    // sun.java.command names them as main receives them.
    EXPECT_EQ(run.options.end()[-2], "-Dsun.java.command=app.Main first a b c d");
}

// ---- the main jar, modules and the properties that name the command

const char kJarManifest[] =
    "Manifest-Version: 1.0\r\nMain-Class: jar.Main\r\nClass-Path: lib/other.jar\r\n"
    "Add-Exports: java.base/sun.nio.ch\r\nAdd-Opens: java.base/java.lang java.desktop/java.awt\r\n"
    "Enable-Native-Access: ALL-UNNAMED\r\n\r\n";

TEST_F(JvmOptionsTest, MainJarComesFirstAndItsMainClassAndPathNameTheCommand) {
    fixture.write("lib\\app.jar", zipbuild::jarWithManifest(kJarManifest));
    run.main.arguments = {"doc.txt"};
    ASSERT_TRUE(assemble("Main Jar=lib\\app.jar\r\n[Class Path]\r\nClass Path=app.jar\r\n", "", ""));
    EXPECT_EQ(target.mainClass, "jar/Main");
    EXPECT_EQ(run.options, (std::vector<std::string>{
                               "-Djava.class.path=" + fixture.path("lib\\app.jar;") + fixture.path("app.jar;"),
                               "-Dsun.java.command=" + fixture.path("lib\\app.jar") + " doc.txt",
                               "-Dsun.java.launcher=lxlauncher"}));
}

TEST_F(JvmOptionsTest, MainClassOfTheIniWinsOverTheManifest) {
    fixture.write("app.jar", zipbuild::jarWithManifest(kJarManifest));
    ASSERT_TRUE(assemble("Main Jar=app.jar\r\n", "", "ini/Main"));
    EXPECT_EQ(target.mainClass, "ini/Main");
    EXPECT_EQ(run.options, named({"-Djava.class.path=" + fixture.path("app.jar;")}, "ini.Main"));
}

struct VersionCase {
    const char* name;
    const char* release;  // the runtime's release file; "" for none
    std::vector<std::string> options;
};

class ManifestOptions : public JvmOptionsTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ManifestOptions, GoOnlyToRuntimesThatTakeThem) {
    if (*GetParam().release) fixture.write("jre\\release", GetParam().release);
    fixture.write("app.jar", zipbuild::jarWithManifest(kJarManifest));
    ASSERT_TRUE(assemble("Main Jar=app.jar\r\nVirtual Machine Parameters=-Xmx64m\r\n"));
    std::vector<std::string> expected{"-Djava.class.path=" + fixture.path("app.jar;")};
    for (const std::string& option : GetParam().options) expected.push_back(option);
    expected.push_back("-Xmx64m");
    EXPECT_EQ(run.options, named(expected));
}

const std::vector<std::string> kNineOn{"--add-exports=java.base/sun.nio.ch=ALL-UNNAMED",
                                       "--add-opens=java.base/java.lang=ALL-UNNAMED",
                                       "--add-opens=java.desktop/java.awt=ALL-UNNAMED"};

INSTANTIATE_TEST_SUITE_P(
    Releases, ManifestOptions,
    ::testing::Values(VersionCase{"UnknownVersion", "", {}},
                      VersionCase{"Java8", "JAVA_VERSION=\"1.8.0_412\"\n", {}},
                      VersionCase{"Java9", "JAVA_VERSION=\"9\"\n", kNineOn},
                      VersionCase{"Java21", "IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"21.0.5\"\n", kNineOn},
                      VersionCase{"Java22", "JAVA_VERSION=\"22\"\n",
                                  {kNineOn[0], kNineOn[1], kNineOn[2], "--enable-native-access=ALL-UNNAMED"}}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST_F(JvmOptionsTest, RegistryVersionServesWhenTheHomeHasNoReleaseFile) {
    RuntimeChoice choice;
    choice.jvmLibraryPath = fixture.path("jre\\bin\\client\\jvm.dll");
    JavaVersion version;
    EXPECT_FALSE(chosenRuntimeVersion(choice, version));
    parseJavaVersion("11.0.2", 0, choice.selectedJavaVersion);
    ASSERT_TRUE(chosenRuntimeVersion(choice, version));
    EXPECT_EQ(javaFeatureRelease(version), 11);
    // The home's own word comes first.
    fixture.write("jre\\release", "JAVA_VERSION=\"1.8.0_412\"\n");
    ASSERT_TRUE(chosenRuntimeVersion(choice, version));
    EXPECT_EQ(javaFeatureRelease(version), 8);
}

TEST_F(JvmOptionsTest, ModuleKeysBecomeTheModuleSystemsBootProperties) {
    fixture.write("jre\\release", "JAVA_VERSION=\"17.0.2\"\n");
    fixture.makeDir("mods");
    fixture.makeDir("lib");
    fixture.write("lib\\a.jar", "");
    run.main.arguments = {"x", "y z"};
    ASSERT_TRUE(assemble("Main Module=app/app.Main\r\nVirtual Machine Parameters=--add-modules=java.sql\r\n"
                         "[Class Path]\r\nModule Path=mods;lib\\*.jar;missing\r\n",
                         "", ""));
    EXPECT_EQ(target.mainModule, "app");
    EXPECT_EQ(target.mainClass, "app.Main");
    // Nothing on the class path: no class path at all, as a modular application has it.
    EXPECT_EQ(run.options, named({"--module-path=" + fixture.path("mods;") + fixture.path("lib\\a.jar"),
                                  "-Djdk.module.main=app", "-Djdk.module.main.class=app.Main",
                                  "--add-modules=java.sql"},
                                 "app/app.Main x y z"));
}

TEST_F(JvmOptionsTest, MainModuleAloneLeavesTheClassToItsDescriptor) {
    ASSERT_TRUE(assemble("Main Module=app\r\n[Class Path]\r\nModule Path=mods\r\n", "", ""));
    EXPECT_EQ(target.mainClass, "");
    EXPECT_EQ(run.options, named({"-Djdk.module.main=app"}, "app"));
}

TEST_F(JvmOptionsTest, VmParametersThatNameTheCommandOrLauncherKeepTheirs) {
    ASSERT_TRUE(assemble("Virtual Machine Parameters=-Dsun.java.command=Vendor -Dsun.java.launcher\r\n"
                         "[Class Path]\r\nClass Path=app.jar\r\n"));
    EXPECT_EQ(run.options, (std::vector<std::string>{"-Djava.class.path=" + fixture.path("app.jar;"),
                                                     "-Dsun.java.command=Vendor", "-Dsun.java.launcher"}));
    // A longer name is another property.
    EXPECT_FALSE(setsSystemProperty({"-Dsun.java.commander=x"}, "sun.java.command"));
}

}  // namespace
