#include <gtest/gtest.h>

#include <windows.h>

#include "config/config_file.h"
#include "jvm/class_path.h"
#include "uia.h"

namespace {

// The names a file search returns for a pattern, in its order.
std::vector<std::string> searchOrder(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA match;
    HANDLE search = FindFirstFileA(pattern.c_str(), &match);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled in the first match, so the name is stored before the next
    // one is asked for.
    do names.push_back(match.cFileName);
    while (FindNextFileA(search, &match));
    FindClose(search);
    return names;
}

class ClassPathTest : public ::testing::Test {
protected:
    // Must stay the first member: dir and exe are initialised from it, and members are initialised
    // in declaration order.
    uia::Fixture fixture;
    std::string dir = fixture.dir();
    std::string exe = fixture.path("app.exe");

    void SetUp() override {
        fixture.makeDir("lib\\sub");
        for (const char* file : {"app.jar", "lib\\b.jar", "lib\\a.jar", "lib\\c.txt"}) fixture.write(file, "");
    }
    std::string classPath(const std::string& entries, bool embeddedJar = false) {
        return assembleClassPath(entries, embeddedJar, exe);
    }
    std::string listed(const std::string& prefix, const std::string& pattern) {
        std::string text;
        for (const std::string& name : searchOrder(pattern)) text += prefix + name + ";";
        return text;
    }
};

TEST_F(ClassPathTest, RelativeEntriesAreFoundBesideTheExecutable) {
    EXPECT_EQ(classPath("app.jar"), dir + "app.jar;");
    // the leading backslash is searched as folder\\app.jar but named with one backslash
    EXPECT_EQ(classPath("\\app.jar"), dir + "app.jar;");
    // Relative entries that match no file are dropped together with their semicolon.
    EXPECT_EQ(classPath("missing.jar;lib\\missing.jar"), "");
}

TEST_F(ClassPathTest, WildcardsListMatchesInSearchOrder) {
    EXPECT_EQ(classPath("lib\\*.jar"), listed(dir + "lib\\", dir + "lib\\*.jar"));
    // a slash separates the folder as a backslash does
    EXPECT_EQ(classPath("lib/*.jar"), listed(dir + "lib/", dir + "lib\\*.jar"));
    // a bare star lists folders too, including . and ..
    std::string all = classPath("lib\\*");
    EXPECT_EQ(all, listed(dir + "lib\\", dir + "lib\\*"));
    EXPECT_NE(all.find(dir + "lib\\sub;"), std::string::npos);
    EXPECT_NE(all.find(dir + "lib\\.;"), std::string::npos);
    // an absolute wildcard entry takes its own folder as the prefix
    EXPECT_EQ(classPath(dir + "lib\\a*.jar"), dir + "lib\\a.jar;");
}

TEST_F(ClassPathTest, DoubleByteNamesKeepTheirFolder) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    // In code page 932 the second byte of both 表 and ソ is 0x5C, the code of the backslash. A
    // bytewise search for the last backslash would cut the folder or the jar name in half.
    std::string folder = uia::ansi(u8"lib\\表\\");
    std::string jar = uia::ansi(u8"ソ.jar");
    fixture.makeDir(folder);
    fixture.write(folder + jar, "");
    EXPECT_EQ(classPath(folder + jar), dir + folder + jar + ";");
    EXPECT_EQ(classPath(folder + "*.jar"), dir + folder + jar + ";");
    EXPECT_EQ(classPath(dir + folder + "*.jar"), dir + folder + jar + ";");
}

TEST_F(ClassPathTest, AbsoluteEntriesPassUncheckedAfterExpansion) {
    // The %LX_TEST_LIBS% entry is absolute only once expanded; treated as relative before that, it
    // would be looked up beside the executable and dropped.
    SetEnvironmentVariableA("LX_TEST_LIBS", "D:\\libs");
    EXPECT_EQ(classPath("D:\\libs\\x.jar;%LX_TEST_LIBS%\\y.jar;\\\\server\\share\\z.jar"),
              "D:\\libs\\x.jar;D:\\libs\\y.jar;\\\\server\\share\\z.jar;");
    SetEnvironmentVariableA("LX_TEST_LIBS", nullptr);
}

TEST_F(ClassPathTest, EmptyEntriesAddNothing) {
    EXPECT_EQ(classPath(";app.jar;;D:\\x.jar;"), dir + "app.jar;D:\\x.jar;");
    EXPECT_EQ(classPath(""), "");
}

TEST_F(ClassPathTest, EmbeddedJarAppendsTheExecutable) {
    EXPECT_EQ(classPath("app.jar", true), dir + "app.jar;" + exe);
    EXPECT_EQ(classPath("", true), exe);
}

}  // namespace
