/*
 * Checks how a path is split into components, how a network path is recognised and how the folders
 * above an output file are created. Splitting is tested on plain strings, creation on real folders
 * inside a fixture folder. createMissingFolders returns 0 or a Windows error code and takes the
 * last component for the file, which it does not create. The current directory belongs to the
 * whole process, so the folder tests save it first and restore it afterwards.
 */
#include <gtest/gtest.h>

#include "jvm/output_redirection.h"
#include "uia.h"

namespace {

struct SplitCase {
    const char* path;
    std::vector<std::string> parts;
};

class SplitPathForCreation : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathForCreation, GivesRootThenComponents) {
    EXPECT_EQ(splitPathForCreation(GetParam().path), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPathForCreation,
    ::testing::Values(SplitCase{"C:\\Logs\\App\\out.txt", {"C:", "Logs", "App", "out.txt"}},
                      SplitCase{"\\\\?\\C:\\Very\\Long\\out.txt", {"\\\\?\\C:", "Very", "Long", "out.txt"}},
                      SplitCase{"\\\\server\\share\\dir\\out.txt", {"\\\\server", "share", "dir", "out.txt"}},
                      SplitCase{"logs\\out.txt", {"logs", "out.txt"}}, SplitCase{"out.txt", {"out.txt"}},
                      SplitCase{"C:\\a\\\\b\\", {"C:", "a", "", "b"}},
                      SplitCase{"\\Logs\\out.txt", {"", "Logs", "out.txt"}}, SplitCase{"", {}}));

TEST(SplitPathForCreation, StepsOverDoubleByteCharacters) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    // In code page 932 both characters end in the byte 0x5C, the code of the backslash, so a
    // search byte by byte would cut inside them.
    EXPECT_EQ(splitPathForCreation(uia::ansi(u8"表\\ソ\\out.txt")),
              (std::vector<std::string>{uia::ansi(u8"表"), uia::ansi(u8"ソ"), "out.txt"}));
}

TEST(IsUncPath, NeedsTwoBackslashesAndNoQuestionMark) {
    EXPECT_TRUE(isUncPath("\\\\s"));
    EXPECT_TRUE(isUncPath("\\\\server\\share"));
    // Two backslashes alone name no server, so at least one character must follow.
    EXPECT_FALSE(isUncPath("\\\\"));
    EXPECT_FALSE(isUncPath("\\\\?\\C:\\x"));
    EXPECT_FALSE(isUncPath("\\x\\y"));
    EXPECT_FALSE(isUncPath("C:\\x"));
}

class FolderCreation : public ::testing::Test {
protected:
    uia::Fixture fixture;
    // Has to stand after fixture, since members are initialised in the order of their declaration
    // and this one reads from it.
    std::string dir = fixture.dir();
    // The folder the test ran in, restored afterwards.
    char previousDir[MAX_PATH] = {};
    void SetUp() override { GetCurrentDirectoryA(MAX_PATH, previousDir); }
    void TearDown() override { SetCurrentDirectoryA(previousDir); }
};

TEST_F(FolderCreation, PathExistsLooksOnlyAtAbsolutePaths) {
    fixture.write("here.txt", "x");
    EXPECT_TRUE(pathExists(dir + "here.txt"));
    // A folder counts as well as a file; its closing backslash is cut off here.
    EXPECT_TRUE(pathExists(dir.substr(0, dir.size() - 1)));
    EXPECT_FALSE(pathExists(dir + "missing.txt"));
    EXPECT_FALSE(pathExists(""));
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    EXPECT_FALSE(pathExists("here.txt"));
}

TEST_F(FolderCreation, CreatesEveryMissingLevelButNotTheFile) {
    EXPECT_EQ(createMissingFolders(dir + "Logs\\App\\out.txt"), 0u);
    EXPECT_TRUE(uia::fileExists(dir + "Logs\\App"));
    EXPECT_FALSE(uia::fileExists(dir + "Logs\\App\\out.txt"));
    // When all the folders are there already, the call still succeeds.
    EXPECT_EQ(createMissingFolders(dir + "Logs\\App\\out.txt"), 0u);
}

TEST_F(FolderCreation, KeepsTheLongPathPrefixOnEveryFolder) {
    // Only a prefixed path keeps a trailing dot; without the prefix "Very." would become "Very".
    std::string prefixed = "\\\\?\\" + dir;
    EXPECT_EQ(createMissingFolders(prefixed + "Very.\\Long.\\out.txt"), 0u);
    EXPECT_TRUE(pathExists(prefixed + "Very.\\Long."));
    EXPECT_FALSE(uia::fileExists(dir + "Very"));
}

TEST_F(FolderCreation, RelativeNameDoesNotCreateItsFirstComponent) {
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    // Since logs is missing and is not created, the step that would create logs\sub fails. Once
    // the test has made logs itself, the same call succeeds.
    EXPECT_EQ(createMissingFolders("logs\\sub\\out.txt"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(uia::fileExists(dir + "logs"));
    fixture.makeDir("logs");
    EXPECT_EQ(createMissingFolders("logs\\sub\\out.txt"), 0u);
    EXPECT_TRUE(uia::fileExists(dir + "logs\\sub"));
}

TEST_F(FolderCreation, PathFromTheDriveRootIsCreatedThereNotInTheCurrentFolder) {
    fixture.makeDir("cwd");
    ASSERT_TRUE(SetCurrentDirectoryA((dir + "cwd").c_str()));
    // Works only because the call above also makes the fixture's drive the current one.
    std::string fromRoot = dir.substr(2);  // "\..." on the current drive
    EXPECT_EQ(createMissingFolders(fromRoot + "rooted\\deeper\\out.txt"), 0u);
    EXPECT_TRUE(uia::fileExists(dir + "rooted\\deeper"));
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((dir + "cwd\\*").c_str(), &entry);
    int entries = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do ++entries; while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    EXPECT_EQ(entries, 2) << "only . and .. in the current folder";
}

TEST_F(FolderCreation, FailureDeeperDownRemovesOnlyWhatThisCallCreated) {
    fixture.makeDir("existing");
    // The folder new can be created, but bad|name cannot, as Windows allows no '|' in a name. The
    // call must then take new away again and leave existing, which it did not make.
    DWORD error = createMissingFolders(dir + "existing\\new\\bad|name\\out.txt");
    EXPECT_NE(error, 0u);
    EXPECT_NE(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(uia::fileExists(dir + "existing\\new"));
    EXPECT_TRUE(uia::fileExists(dir + "existing"));

    // Here the first creation fails, so the call has made nothing and must remove nothing.
    EXPECT_NE(createMissingFolders(dir + "existing\\bad|name\\out.txt"), 0u);
    EXPECT_TRUE(uia::fileExists(dir + "existing"));
}

TEST_F(FolderCreation, FileInTheWayStopsTheCreation) {
    fixture.write("blocker", "x");
    // A file named blocker stands where a folder is needed, so nothing can be created below it,
    // and the file itself must survive.
    EXPECT_NE(createMissingFolders(dir + "blocker\\sub\\out.txt"), 0u);
    EXPECT_TRUE(uia::fileExists(dir + "blocker"));
    EXPECT_FALSE(uia::fileExists(dir + "blocker\\sub"));
}

}  // namespace
