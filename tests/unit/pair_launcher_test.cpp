#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/command_line.h"
#include "app/util/text.h"
#include "integration/jre_not_found_dialog_fixtures.h"
#include "runtime/pair_launcher.h"
#include "uia.h"

namespace {

// Holds a blank on purpose, so that the pair's name comes out as one word only if the built line
// quotes it.
const char kPair[] = "C:\\Program Files\\App\\App64.exe";

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    splitCommandLine(trimWhiteSpace(text), list);
    return list;
}

class PairCommandLine : public ::testing::TestWithParam<const char*> {};

// The pair splits its command line with the same rule: it must see the launcher's arguments.
TEST_P(PairCommandLine, GivesThePairTheSameWords) {
    std::vector<std::string> launcherWords = words(GetParam());
    std::vector<std::string> pairWords = words(pairCommandLine(kPair, GetParam()));
    ASSERT_FALSE(pairWords.empty());
    EXPECT_EQ(pairWords[0], kPair);
    // The two lines differ in the program name, so it is dropped before the arguments are
    // compared. Taking the first word away needs a list that is not empty, which holds for the
    // cases below.
    launcherWords.erase(launcherWords.begin());
    pairWords.erase(pairWords.begin());
    EXPECT_EQ(pairWords, launcherWords);
}

// Besides plain lines the cases hold an unquoted path with a blank, text glued to a closing quote,
// quotes left open, tabs and a line end.
INSTANTIATE_TEST_SUITE_P(Cases, PairCommandLine,
                         ::testing::Values("\"C:\\My App\\app.exe\"", "\"C:\\My App\\app.exe\" a \"b c\" \"\" -nosplash",
                                           "C:\\app.exe x", "C:\\My App\\app.exe x", "\"C:\\app.exe\"x \"y",
                                           "\t\"C:\\app.exe\"   a\tb  \r\n", "\"unclosed app.exe a b"));

TEST(PairCommandLine, KeepsTheArgumentTextUnchanged) {
    // Doubled blanks and quotes come through as they are, since only the program name is replaced.
    EXPECT_EQ(pairCommandLine(kPair, "\"C:\\app.exe\"  a  \"b  c\""),
              std::string("\"") + kPair + "\"  a  \"b  c\"");
    // Without arguments nothing follows the closing quote, not even a blank.
    EXPECT_EQ(pairCommandLine(kPair, "app.exe"), std::string("\"") + kPair + "\"");
}

TEST(ResolvePairProduct, ARelativePathIsTakenFromTheLaunchersFolder) {
    const std::string folder = "C:\\Apps\\My App\\";
    struct Case {
        const char* pair;
        std::string resolved;
    } const cases[] = {
        {"App64.exe", folder + "App64.exe"},
        {"x64\\App64.exe", folder + "x64\\App64.exe"},
        {"..\\other\\App64.exe", folder + "..\\other\\App64.exe"},
        {"D:\\App64.exe", "D:\\App64.exe"},
        {"\\\\server\\share\\App64.exe", "\\\\server\\share\\App64.exe"},
        {"", ""},
    };
    // An empty pair stays empty: joined to the folder it would no longer read as "no pair". Drive
    // and network paths are absolute and come back as given.
    for (const Case& c : cases) EXPECT_EQ(resolvePairProduct(c.pair, folder), c.resolved) << c.pair;
}

TEST(CheckPairArchitecture, StartsThePairOnlyForAForeignLibrary) {
    uia::Fixture fixture;
    std::string x64 = jretest::installForeignRuntime(fixture, "x64", IMAGE_FILE_MACHINE_AMD64) + "bin\\client\\jvm.dll";
    std::string x86 = uia::testBinDir() + "programs\\x86_library\\x86_library.dll";
    struct Case {
        std::string library;
        const char* pairProduct;
        bool runPair;
    } const cases[] = {
        {x64, kPair, true},
        {x86, kPair, false},
        {x64, "", false},
        {fixture.path("missing\\jvm.dll"), kPair, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library + " / " + c.pairProduct);
        EXPECT_EQ(checkPairArchitecture(c.pairProduct, c.library), c.runPair);
    }
}

}  // namespace
