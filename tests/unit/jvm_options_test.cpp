#include <gtest/gtest.h>

#include <windows.h>

#include "config/config_file.h"
#include "config/settings.h"
#include "jvm/jvm_options.h"
#include "uia.h"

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
    bool assemble(const std::string& ini, const std::string& libraryOption = "") {
        fixture.writeIni("app.exe", "[Java Runtime Environment]\r\nMain Class=app.Main\r\n" + ini);
        LayeredConfigFile config(fixture.path("app.ini"));
        Settings settings;
        return readSettings(config, fixture.path("app.exe"), settings) &&
               assembleJvmOptions(settings, fixture.path("app.exe"), libraryOption, run);
    }
};

TEST_F(JvmOptionsTest, ClassPathComesFirstAndParametersAreExpandedAfterReading) {
    ASSERT_TRUE(assemble("Virtual Machine Parameters=-Xss%LX_TEST_STACK% \"-Dlog=%LX_TEST_DIR%\\a b\"\r\n"
                         "[Class Path]\r\nClass Path=app.jar\r\n",
                         "-Djava.library.path=x"));
    EXPECT_EQ(run.options, (std::vector<std::string>{"-Djava.library.path=x",
                                                             "-Djava.class.path=" + fixture.path("app.jar;"),
                                                             "-Xss1m", "-Dlog=C:\\logs\\a b"}));
    EXPECT_EQ(run.threadStackSize, 0u);  // the value was read before expansion
}

TEST_F(JvmOptionsTest, PlusSectionParametersGiveTheSameOptions) {
    ASSERT_TRUE(assemble("[Class Path]\r\nClass Path=app.jar\r\n"
                         "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xmx64m -Xss512k\r\n"));
    EXPECT_EQ(run.options,
              (std::vector<std::string>{"-Djava.class.path=" + fixture.path("app.jar;"), "-Xmx64m", "-Xss512k"}));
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
}

}  // namespace
