// The main jar and the module keys through the real executable against the stand-in runtime: what
// the VM receives from a jar's manifest, and the message of each jar or runtime that cannot serve.
#include <gtest/gtest.h>

#include "stub_jvm/stub_runtime.h"
#include "uia.h"
#include "zip_builder.h"

namespace {

using stubjvm::Outcome;

// An application folder: app.exe and a private runtime "jre" with the stand-in.
class MainJarHosting : public ::testing::Test {
protected:
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string runtime;

    // jre: the lines of section "Java Runtime Environment"; release: the runtime's release file.
    void configure(const std::string& jre, const std::string& rest = "", const std::string& release = "",
                   const std::string& control = "classes=jar/Main\r\n") {
        fixture.writeIni("app.exe", "[Java Runtime Environment]\r\n" + jre + rest);
        runtime = stubjvm::installRuntime(fixture, "jre", control);
        if (!release.empty()) fixture.write("jre\\release", release);
    }
    Outcome run(const std::string& arguments = "") {
        return stubjvm::runLauncher(exe, arguments, {}, fixture.dir(), runtime);
    }
};

const char kManifest[] =
    "Manifest-Version: 1.0\r\nMain-Class: jar.Main\r\nClass-Path: lib/a.jar lib/b.jar\r\n"
    "Add-Opens: java.base/java.lang\r\n  java.desktop/java.awt\r\nEnable-Native-Access: ALL-UNNAMED\r\n\r\n";

TEST_F(MainJarHosting, ManifestAloneNamesTheClassAndTheOptionsOfTheRuntimesVersion) {
    fixture.write("app.jar", zipbuild::jarWithManifest(kManifest));
    configure("Main Jar=app.jar\r\nVirtual Machine Parameters=-Xmx64m\r\n", "", "JAVA_VERSION=\"17.0.2\"\r\n");
    Outcome outcome = run("one \"two words\"");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_TRUE(stubjvm::contains(outcome.log, "FindClass jar/Main found"));
    std::string jar = fixture.path("app.jar");
    EXPECT_EQ(stubjvm::values(outcome.log, "option"),
              (std::vector<std::string>{"vfprintf", "-Djava.class.path=" + jar + ";",
                                        "--add-opens=java.base/java.lang=ALL-UNNAMED",
                                        "--add-opens=java.desktop/java.awt=ALL-UNNAMED", "-Xmx64m",
                                        "-Dsun.java.command=" + jar + " one two words",
                                        "-Dsun.java.launcher=lxlauncher", "abort", "exit"}));
}

struct Refusal {
    const char* name;
    std::string jar;      // app.jar's bytes; "-" for none
    const char* jre;      // lines of [Java Runtime Environment] besides "Main Jar=app.jar"
    const char* release;  // the runtime's release file
    std::string message;  // "%s" stands for the jar's path (the runtime's home with namesRuntime)
    bool namesRuntime = false;
};

class MainJarRefusal : public MainJarHosting, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MainJarRefusal, EndsWithItsMessageBeforeTheVmExists) {
    const Refusal& c = GetParam();
    if (c.jar != "-") fixture.write("app.jar", c.jar);
    configure(std::string("Main Jar=app.jar\r\n") + c.jre, "", c.release);
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, -1);
    std::string message = c.message;
    message.replace(message.find("%s"), 2, fixture.path(c.namesRuntime ? "jre\\" : "app.jar"));
    EXPECT_EQ(outcome.messages, std::vector<std::string>{message});
    EXPECT_FALSE(stubjvm::contains(outcome.log, "JNI_CreateJavaVM result 0"));
}

std::string unreadable(const std::string& reason) {
    return "Cannot read the main jar %s: " + reason +
           ".\n\n\"Main Jar\" in [Java Runtime Environment] names it; the launcher reads its manifest before the VM "
           "starts.";
}

// The end record's directory size made larger than the file.
std::string withDamagedDirectory() {
    std::string jar = zipbuild::jarWithManifest(kManifest);
    jar[zipbuild::findSignature(jar, 0x06054b50) + 15] = '\x7F';
    return jar;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainJarRefusal,
    ::testing::Values(
        Refusal{"Missing", "-", "", "",
                "Cannot open the main jar %s (errno = 2).\n\n\"Main Jar\" in [Java Runtime Environment] names it, "
                "relative to the launcher's folder."},
        Refusal{"NoManifest", zipbuild::build({{"jar/Main.class", "class"}}), "", "",
                "The main jar %s has no manifest.\n\nSo it names no main class: give one as \"Main Class\" in "
                "[Java Runtime Environment]."},
        Refusal{"NoMainClass", zipbuild::jarWithManifest("Manifest-Version: 1.0\r\n\r\n"), "", "",
                "The main jar %s names no main class.\n\nIts manifest has no Main-Class, and [Java Runtime "
                "Environment] has no \"Main Class\"."},
        Refusal{"NotAZip", "plain text, no archive", "", "", unreadable("it is no ZIP archive")},
        Refusal{"DamagedDirectory", withDamagedDirectory(), "", "", unreadable("its ZIP records or its manifest are damaged")},
        Refusal{"OtherMethod", zipbuild::build({{"META-INF/MANIFEST.MF", kManifest, 12}}), "", "",
                unreadable("its manifest is encrypted, or compressed by a method other than deflate")},
        Refusal{"DamagedManifest", zipbuild::jarWithManifest("Manifest-Version: 1.0\r\nMain-Class jar.Main\r\n"), "",
                "", unreadable("line 2 of its manifest is no \"Name: value\" header")},
        Refusal{"OldRuntimeWithModules", zipbuild::jarWithManifest(kManifest), "Main Module=app\r\n",
                "JAVA_VERSION=\"1.8.0_412\"\r\n",
                "The Java runtime %s (version 1.8.0.412) cannot run modules.\n\n\"Module Path\" and \"Main Module\" "
                "in the INI file need Java 9 or later.",
                true}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(MainJarHosting, AJarWithoutManifestServesWhenTheIniNamesTheClass) {
    fixture.write("app.jar", zipbuild::build({{"jar/Main.class", "class"}}));
    configure("Main Jar=app.jar\r\nMain Class=jar.Main\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.messages.empty());
    std::vector<std::string> options = stubjvm::values(outcome.log, "option");
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(options[1], "-Djava.class.path=" + fixture.path("app.jar;"));
}

TEST_F(MainJarHosting, NothingThatNamesAMainClassKeepsMessage210) {
    configure("Virtual Machine Parameters=-Xmx64m\r\n", "[Class Path]\r\nModule Path=mods\r\n");
    Outcome outcome = run();
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{"Main class was not specified in INI file.\n\nThe launcher read its settings from " +
                                       fixture.path("app.ini") +
                                       ".\nIts section [Java Runtime Environment] has no value for \"Main Class\"."});
}

}  // namespace
