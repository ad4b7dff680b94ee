#include <gtest/gtest.h>

#include "app/util/command_line.h"
#include "app/util/text.h"
#include "uia.h"

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> words;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, FollowsTheWordRule) {
    std::vector<std::string> words;
    splitCommandLine(GetParam().text, words);
    EXPECT_EQ(words, GetParam().words);
}

// An opening quote runs to the next quote or the end of the text, and what follows begins a new
// word: "x"y gives x and y. Elsewhere a quote is an ordinary character, so a"b c" splits at the
// space into a"b and c". Tabs do not separate words.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"\"C:\\My App\\app.exe\"", {"C:\\My App\\app.exe"}},
                      SplitCase{"\"C:\\app.exe\" a \"b c\" d", {"C:\\app.exe", "a", "b c", "d"}},
                      SplitCase{"C:\\My App\\app.exe x", {"C:\\My", "App\\app.exe", "x"}},
                      SplitCase{"a\"b c\"", {"a\"b", "c\""}}, SplitCase{"\"x\"y", {"x", "y"}},
                      SplitCase{"\"\"", {""}}, SplitCase{"p \"\" q", {"p", "", "q"}},
                      SplitCase{"\"abc def", {"abc def"}}, SplitCase{"a\tb c", {"a\tb", "c"}},
                      SplitCase{"a   b ", {"a", "b"}}, SplitCase{"back\\\"slash", {"back\\\"slash"}},
                      SplitCase{"\"two \"\"quotes\"", {"two ", "quotes"}}));

// The prefix Cases names the parameterised suite Cases/SplitCommandLine, so these plain tests form
// a suite of their own.
TEST(SplitCommandLine, AppendsToTheList) {
    std::vector<std::string> words{"first"};
    splitCommandLine("second", words);
    EXPECT_EQ(words, (std::vector<std::string>{"first", "second"}));
}

TEST(SplitCommandLine, KeepsDoubleByteWordsWhole) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    std::vector<std::string> words;
    splitCommandLine(trimWhiteSpace(uia::ansi(u8" \"C:\\表\\表.exe\" 日本語 \"ソ ソ\" ")), words);
    EXPECT_EQ(words, (std::vector<std::string>{uia::ansi(u8"C:\\表\\表.exe"), uia::ansi(u8"日本語"),
                                               uia::ansi(u8"ソ ソ")}));
}

TEST(TrimWhiteSpace, RemovesTabsAndSpacesAtBothEnds) {
    EXPECT_EQ(trimWhiteSpace("\t  a\tb \r\n"), "a\tb");
    EXPECT_EQ(trimWhiteSpace(" \t "), "");
}

// Index 0 differs in case and index 1 only ends with the text, so the match is at 2; -1 means not
// found.
TEST(FindArgument, IsWholeElementAndCaseSensitive) {
    std::vector<std::string> list{"-NoSplash", "x-nosplash", "-nosplash"};
    EXPECT_EQ(findArgument(list, "-nosplash"), 2);
    EXPECT_EQ(findArgument(list, "/nosplash"), -1);
}

}  // namespace
