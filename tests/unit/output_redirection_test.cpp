#include <gtest/gtest.h>

#include "jvm/output_redirection.h"
#include "uia.h"

namespace {

// The folders createMissingFolders makes for a path, in order.
std::vector<std::string> foldersToCreate(const std::string& path) {
    std::vector<std::string> folders;
    for (size_t end = nextFolderEnd(path, std::string::npos); end != std::string::npos; end = nextFolderEnd(path, end))
        folders.push_back(path.substr(0, end));
    return folders;
}

struct FoldersCase {
    const char* path;
    std::vector<std::string> folders;
};

class FoldersToCreate : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(FoldersToCreate, FollowTheRootUpToTheFile) {
    EXPECT_EQ(foldersToCreate(GetParam().path), GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersToCreate,
    ::testing::Values(FoldersCase{"C:\\Logs\\App\\out.txt", {"C:\\Logs", "C:\\Logs\\App"}},
                      FoldersCase{"\\\\?\\C:\\Very\\Long\\out.txt", {"\\\\?\\C:\\Very", "\\\\?\\C:\\Very\\Long"}},
                      FoldersCase{"\\\\server\\share\\dir\\out.txt", {"\\\\server\\share", "\\\\server\\share\\dir"}},
                      FoldersCase{"logs\\out.txt", {}}, FoldersCase{"logs\\sub\\out.txt", {"logs\\sub"}},
                      FoldersCase{"out.txt", {}}, FoldersCase{"C:\\a\\\\b\\", {"C:\\a", "C:\\a\\"}},
                      FoldersCase{"\\Logs\\out.txt", {"\\Logs"}}, FoldersCase{"", {}}));

TEST(FoldersToCreate, StepOverDoubleByteCharacters) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    // The trail byte of ソ is a backslash's.
    EXPECT_EQ(foldersToCreate(uia::ansi(u8"表\\ソ\\out.txt")), std::vector<std::string>{uia::ansi(u8"表\\ソ")});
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
