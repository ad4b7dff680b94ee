#include <gtest/gtest.h>

#include <windows.h>

#include "app/util/environment.h"
#include "app/util/paths.h"
#include "jvm/process_environment.h"
#include "uia.h"

namespace {

const char kLibrary[] = "C:\\Java\\jre\\bin\\client\\jvm.dll";

TEST(StripPathComponents, CutsBeforeTheLastBackslashNTimes) {
    // Three cuts take jvm.dll, client and bin, which leads from the library to the home of the
    // runtime.
    EXPECT_EQ(stripPathComponents(kLibrary, 3), "C:\\Java\\jre");
    EXPECT_EQ(stripPathComponents(kLibrary, 2), "C:\\Java\\jre\\bin");
    // When the backslashes run out the rest stays: the first cut leaves C: and the other two
    // change nothing.
    EXPECT_EQ(stripPathComponents("C:\\jvm.dll", 3), "C:");
    EXPECT_EQ(stripPathComponents("jvm.dll", 1), "jvm.dll");
}

// Under a double-byte code page a trail byte may be 0x5C: 表 is 0x95 0x5C and ソ 0x83 0x5C in 932.
TEST(StripPathComponents, StepsOverDoubleByteCharacters) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    std::string library = uia::ansi(u8"C:\\表\\ソ\\bin\\client\\jvm.dll");
    EXPECT_EQ(stripPathComponents(library, 2), uia::ansi(u8"C:\\表\\ソ\\bin"));
    EXPECT_EQ(stripPathComponents(library, 3), uia::ansi(u8"C:\\表\\ソ"));
    EXPECT_EQ(stripPathComponents(uia::ansi(u8"C:\\App\\表.exe"), 1), "C:\\App");
    // Two 0x5C bytes are in this text, yet neither is a real backslash, so nothing is cut.
    EXPECT_EQ(stripPathComponents(uia::ansi(u8"表ソ"), 1), uia::ansi(u8"表ソ"));
    EXPECT_EQ(folderOf(uia::ansi(u8"C:\\App\\表.exe")), "C:\\App\\");
    // The empty program folder still gets its separator, hence the doubled semicolon after n.
    EXPECT_EQ(javaLibraryPathText("n", "", library), uia::ansi(u8"n;;.;%Path%;C:\\表\\ソ\\lib"));
}

// A plain name is looked up directly, a pattern through the folder search: both answer as the folder
// search would, a name ending in a backslash included.
TEST(EntryExists, AnswersAsTheFolderSearch) {
    uia::Fixture fixture;
    fixture.write("bin\\java.dll", "x");
    const std::string dir = fixture.dir();
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {dir + "bin\\java.dll", true}, {dir + "BIN\\JAVA.DLL", true}, {dir + "bin", true},
        {dir + "bin\\", false},        {dir + "bin\\missing.dll", false}, {dir + "none\\java.dll", false},
        {dir + "bin\\j*.dll", true},   {dir + "bin\\x*.dll", false},      {dir + "bin\\java.dl?", true},
    };
    for (const auto& c : cases) {
        // The system is asked first, so a wrong expectation about Windows fails separately from a
        // wrong answer of entryExists.
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(c.path.c_str(), &data);
        EXPECT_EQ(find != INVALID_HANDLE_VALUE, c.exists) << c.path;
        if (find != INVALID_HANDLE_VALUE) FindClose(find);
        EXPECT_EQ(entryExists(c.path), c.exists) << c.path;
    }
}

// A folder is in the set once, whatever the case of its letters, however many folders follow it.
TEST(PathSet, HoldsEachFolderOnceInAnyLetterCase) {
    PathSet set;
    EXPECT_TRUE(set.insert("C:\\Java\\jdk17\\"));
    EXPECT_FALSE(set.insert("c:\\JAVA\\Jdk17\\"));
    EXPECT_TRUE(set.insert("C:\\Java\\jdk17\\jre\\"));
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(set.insert("C:\\Java\\jdk" + std::to_string(i) + "a\\")) << i;
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(set.insert("C:\\JAVA\\JDK" + std::to_string(i) + "A\\")) << i;
    EXPECT_FALSE(set.insert("C:\\Java\\JDK17\\"));
}

TEST(JavaLibraryPathText, PutsTheConfiguredPathFirstAndTheRuntimeLibLast) {
    EXPECT_EQ(javaLibraryPathText("C:\\natives", "C:\\App\\", kLibrary), "C:\\natives;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
    // A configured path that already ends in a semicolon must not get a second one, which would
    // add an empty entry.
    EXPECT_EQ(javaLibraryPathText("C:\\natives;", "C:\\App\\", kLibrary), "C:\\natives;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
}

TEST(ProcessPathText, KeepsTheInheritedPathBetweenSystemPathAndRuntimeBin) {
    EXPECT_EQ(processPathText("C:\\App\\native", kLibrary), "C:\\App\\native;%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(processPathText("C:\\App\\native;", kLibrary), "C:\\App\\native;%Path%;C:\\Java\\jre\\bin");
    // An empty configured path adds neither text nor separator, so the result starts with %Path%.
    EXPECT_EQ(processPathText("", kLibrary), "%Path%;C:\\Java\\jre\\bin");
}

TEST(ExpandEnvironment, ReplacesKnownVariablesAndKeepsUnknownOnes) {
    SetEnvironmentVariableA("LX_TEST_EXPAND", "C:\\value");
    SetEnvironmentVariableA("LX_TEST_EMPTY", "");
    // An unknown name keeps its percent signs, as with the Windows call for the same job.
    EXPECT_EQ(expandEnvironment("%LX_TEST_EXPAND%\\x;%LX_TEST_UNDEFINED%"), "C:\\value\\x;%LX_TEST_UNDEFINED%");
    EXPECT_EQ(expandEnvironment(""), "");
    // A '%' that opens no reference stays, and its closing '%' may open the next one.
    EXPECT_EQ(expandEnvironment("%LX_TEST_UNDEFINED%LX_TEST_EXPAND%"), "%LX_TEST_UNDEFINEDC:\\value");
    // Names match in either case, %% stays as two signs, a variable set to an empty text leaves
    // nothing between the brackets, and a last '%' without a partner stays.
    EXPECT_EQ(expandEnvironment("50%;%%;%lx_test_expand%;[%LX_TEST_EMPTY%]%"), "50%;%%;C:\\value;[]%");
    SetEnvironmentVariableA("LX_TEST_EXPAND", nullptr);
    SetEnvironmentVariableA("LX_TEST_EMPTY", nullptr);
}

TEST(ExpandEnvironment, KeepsDoubleByteTextWhole) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    std::string folder = uia::ansi(u8"C:\\日本語フォルダ");
    // Set through the wide call, so the variable holds Unicode text that the expansion has to give
    // back in the code page's bytes.
    SetEnvironmentVariableW(L"LX_TEST_EXPAND", L"C:\\\u65e5\u672c\u8a9e\u30d5\u30a9\u30eb\u30c0");
    EXPECT_EQ(expandEnvironment(uia::ansi(u8"-Dn=日本語テスト")), uia::ansi(u8"-Dn=日本語テスト"));
    EXPECT_EQ(expandEnvironment(uia::ansi(u8"日本語")), uia::ansi(u8"日本語"));
    EXPECT_EQ(expandEnvironment("%LX_TEST_EXPAND%;x"), folder + ";x");
    // The references touch double-byte characters on both sides, whose bytes must be neither split
    // nor lost.
    EXPECT_EQ(expandEnvironment(uia::ansi(u8"表%LX_TEST_EXPAND%表")), uia::ansi(u8"表") + folder + uia::ansi(u8"表"));
    SetEnvironmentVariableA("LX_TEST_EXPAND", nullptr);
}

// Past the 32,767 characters of the system call: a long class path or VM option comes out whole.
TEST(ExpandEnvironment, HasNoLengthLimit) {
    std::string value(30000, 'v');
    SetEnvironmentVariableA("LX_TEST_EXPAND", value.c_str());
    std::string text(40000, 't');
    EXPECT_EQ(expandEnvironment(text), text);
    // The result has 40000 + 30000 + 1 + 30000 = 100001 characters, about three times the limit of
    // the system call.
    EXPECT_EQ(expandEnvironment(text + "%LX_TEST_EXPAND%;%LX_TEST_EXPAND%"), text + value + ";" + value);
    SetEnvironmentVariableA("LX_TEST_EXPAND", nullptr);
}

}  // namespace
