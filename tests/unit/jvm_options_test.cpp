/*
 * Checks how the options for the JVM, the program's arguments and the output file names are
 * assembled from an ini file. Each test writes its ini into the fixture folder, runs the assembly
 * for an app.exe in that folder and compares the launcher fields that the call filled in. The
 * assembly adds to lists the launcher already holds, so what a test puts there first must stay in
 * front.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "app/launcher.h"
#include "config/config_file.h"
#include "jvm/jvm_options.h"
#include "uia.h"

namespace {

class JvmOptionsTest : public ::testing::Test {
protected:
    uia::Fixture fixture;
    Launcher launcher;

    void SetUp() override {
        fixture.write("app.jar", "");
        // Environment variables belong to the whole process, so TearDown has to delete them again;
        // setting a variable to nullptr does that.
        SetEnvironmentVariableA("LX_TEST_STACK", "1m");
        SetEnvironmentVariableA("LX_TEST_DIR", "C:\\logs");
    }
    void TearDown() override {
        SetEnvironmentVariableA("LX_TEST_STACK", nullptr);
        SetEnvironmentVariableA("LX_TEST_DIR", nullptr);
    }
    bool assemble(const std::string& ini) {
        fixture.writeIni("app.exe", ini);
        LayeredConfigFile config(fixture.path("app.ini"));
        return assembleJvmOptionsFrom(launcher, config, fixture.path("app.exe"));
    }
};

TEST_F(JvmOptionsTest, ClassPathComesFirstAndParametersAreExpandedAfterReading) {
    launcher.jvmOptions.push_back("-Djava.library.path=x");
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=app.jar\r\n"
                         "[Java Runtime Environment]\r\nVirtual Machine Parameters=-Xss%LX_TEST_STACK% "
                         "\"-Dlog=%LX_TEST_DIR%\\a b\"\r\n"));
    // The option present before the call stays first, then comes the class path, made absolute and
    // closed with a semicolon, then the parameters in their order. The quotes hold "a b" together
    // as one option and are dropped from it.
    EXPECT_EQ(launcher.jvmOptions, (std::vector<std::string>{"-Djava.library.path=x",
                                                             "-Djava.class.path=" + fixture.path("app.jar;"),
                                                             "-Xss1m", "-Dlog=C:\\logs\\a b"}));
    EXPECT_EQ(launcher.threadStackSize, 0u);  // the value was read before expansion
}

TEST_F(JvmOptionsTest, PlusSectionParametersGiveTheSameOptions) {
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=app.jar\r\n"
                         "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xmx64m -Xss512k\r\n"));
    EXPECT_EQ(launcher.jvmOptions,
              (std::vector<std::string>{"-Djava.class.path=" + fixture.path("app.jar;"), "-Xmx64m", "-Xss512k"}));
    // 512k is 512 * 1024 = 524288 bytes.
    EXPECT_EQ(launcher.threadStackSize, 524288u);
}

TEST_F(JvmOptionsTest, CmdWordsFollowTheCommandLineAndFilesAreExpanded) {
    launcher.arguments = {"first"};
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=app.jar\r\n"
                         "[Application]\r\nCmd=a \"b c\" d \"\"\r\nOutput File=%LX_TEST_DIR%\\out.txt\r\n"
                         "Error File=%LX_TEST_DIR%\\err.txt\r\n"));
    // The empty pair of quotes at the end of Cmd gives no argument, so four words in the ini
    // become three.
    EXPECT_EQ(launcher.arguments, (std::vector<std::string>{"first", "a", "b c", "d"}));
    EXPECT_EQ(launcher.outputFile, "C:\\logs\\out.txt");
    EXPECT_EQ(launcher.errorFile, "C:\\logs\\err.txt");
}

}  // namespace
