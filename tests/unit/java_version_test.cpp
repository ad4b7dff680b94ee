/*
 * Tests how Java version texts become four numeric parts and how those parts are formatted,
 * compared and matched. parseJavaVersion fills the parts that a text does not name with a value
 * chosen by the caller, 0 for a lower bound and 65535 for an upper one. The bounds and pattern
 * tests build on this, since the filled parts decide which versions a short text such as "1.6"
 * covers.
 */
#include <gtest/gtest.h>

#include "runtime/java_version.h"

namespace {

// Sets the parts directly, so tests of formatting and comparing do not depend on the parser.
// partCount keeps its initial value.
JavaVersion version(int a, int b, int c, int d) {
    JavaVersion v;
    v.parts[0] = a;
    v.parts[1] = b;
    v.parts[2] = c;
    v.parts[3] = d;
    return v;
}

// The parser's success result is dropped. A text without digits leaves all parts 0, which the
// pattern cases use for an empty pattern.
JavaVersion parsed(const char* text, int fill = 0) {
    JavaVersion v;
    parseJavaVersion(text, fill, v);
    return v;
}

void expectParts(const JavaVersion& v, int a, int b, int c, int d) {
    EXPECT_EQ(v.parts[0], a);
    EXPECT_EQ(v.parts[1], b);
    EXPECT_EQ(v.parts[2], c);
    EXPECT_EQ(v.parts[3], d);
}

struct ParseCase {
    const char* text;
    int fill;
    bool ok;
    // Expected contents after the call, also when parsing fails.
    int parts[4];
    int count;
};

class ParseJavaVersion : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseJavaVersion, ReadsDigitGroupsAndFillsTheRest) {
    const ParseCase& c = GetParam();
    // The nines show up wherever the parser leaves a part or the count untouched. A failed parse
    // must set them to 0, not merely report false.
    JavaVersion v = version(9, 9, 9, 9);
    v.partCount = 9;
    EXPECT_EQ(parseJavaVersion(c.text, c.fill, v), c.ok);
    expectParts(v, c.parts[0], c.parts[1], c.parts[2], c.parts[3]);
    EXPECT_EQ(v.partCount, c.count);
}

// Digit groups count wherever they stand, so the letters in "jdk1.6.0_20-b02" are skipped. Its
// fifth group raises the count to 5 but has no part to go into. "1..6" has only two groups, so
// both remaining parts get the fill value 7. A group above 2147483647 fails the whole text, and
// the 1 already read in "1.2147483648" is gone too. After a failure the parts are 0 even with a
// fill of 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseJavaVersion,
    ::testing::Values(ParseCase{"1.6.0_20", 0, true, {1, 6, 0, 20}, 4},
                      ParseCase{"1.6.0_20", 65535, true, {1, 6, 0, 20}, 4},
                      ParseCase{"jdk1.6.0_20-b02", 0, true, {1, 6, 0, 20}, 5},
                      ParseCase{"1.6", 0, true, {1, 6, 0, 0}, 2},
                      ParseCase{"1.6", 65535, true, {1, 6, 65535, 65535}, 2},
                      ParseCase{"10", 0, true, {10, 0, 0, 0}, 1}, ParseCase{"1..6", 7, true, {1, 6, 7, 7}, 2},
                      ParseCase{"11.0.2", 0, true, {11, 0, 2, 0}, 3}, ParseCase{"17", 0, true, {17, 0, 0, 0}, 1},
                      ParseCase{"1.8.0_392 x", 0, true, {1, 8, 0, 392}, 4},
                      ParseCase{"2147483647", 0, true, {2147483647, 0, 0, 0}, 1},
                      ParseCase{"1.2147483648", 0, false, {0, 0, 0, 0}, 0},
                      ParseCase{"2147483648", 65535, false, {0, 0, 0, 0}, 0},
                      ParseCase{"", 65535, false, {0, 0, 0, 0}, 0},
                      ParseCase{"any", 65535, false, {0, 0, 0, 0}, 0}));

struct FormatCase {
    JavaVersion version;
    const char* text;
};

class FormatJavaVersion : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatJavaVersion, DropsOnlyTrailingZeroAndMaximumParts) {
    EXPECT_EQ(formatJavaVersion(GetParam().version), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatJavaVersion,
                         ::testing::Values(FormatCase{version(1, 6, 0, 20), "1.6.0.20"},
                                           FormatCase{version(1, 6, 0, 0), "1.6"},
                                           FormatCase{version(5, 0, 0, 0), "5.0"},
                                           FormatCase{version(1, 6, 65535, 65535), "1.6"},
                                           FormatCase{version(1, 0, 0, 5), "1.0.0.5"},
                                           FormatCase{version(1, 65535, 65535, 65535), "1.65535"},
                                           FormatCase{version(0, 0, 0, 0), "0.0.0.0"},
                                           FormatCase{version(65535, 65535, 65535, 65535), "0.0.0.0"},
                                           FormatCase{version(17, 0, 2, 0), "17.0.2"}));

struct CompareCase {
    JavaVersion a;
    JavaVersion b;
    int result;
};

class CompareJavaVersions : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareJavaVersions, ComparesPartsNumericallyInOrder) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(compareJavaVersions(c.a, c.b), c.result);
    // Swapping the arguments must turn the sign around, and equal versions must stay 0.
    EXPECT_EQ(compareJavaVersions(c.b, c.a), -c.result);
}

// Parts compare as numbers, so 1.10 is above 1.9. The first difference decides: 1.6.1 beats
// 1.6.0_99 in the third part, whatever the fourth holds. With a fill of 65535, "1.6" lies above
// 1.6.0_20, since 0 is less than 65535 in the third part.
INSTANTIATE_TEST_SUITE_P(Cases, CompareJavaVersions,
                         ::testing::Values(CompareCase{parsed("1.6"), version(1, 6, 0, 0), 0},
                                           CompareCase{parsed("1.6.0_20"), parsed("1.6", 65535), -1},
                                           CompareCase{parsed("1.10"), parsed("1.9"), 1},
                                           CompareCase{parsed("1.6.1"), parsed("1.6.0_99"), 1},
                                           CompareCase{parsed("11"), parsed("1.8.0_392"), 1}));

TEST(JavaVersionEquality, ComparesPartsButNotTheCount) {
    JavaVersion a = parsed("1.6");
    JavaVersion b = parsed("1.6.0.0");
    // The counts are 2 and 4 while the parts are the same, so equality must ignore the count.
    EXPECT_NE(a.partCount, b.partCount);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(parsed("1.6") != parsed("1.6.0.1"));
}

TEST(IsUnboundedVersion, HoldsForAllZeroOrAllMaximumParts) {
    EXPECT_TRUE(isUnboundedVersion(version(0, 0, 0, 0)));
    EXPECT_TRUE(isUnboundedVersion(version(65535, 65535, 65535, 65535)));
    EXPECT_FALSE(isUnboundedVersion(version(0, 0, 0, 1)));
    // A single part that differs makes it a real bound.
    EXPECT_FALSE(isUnboundedVersion(version(65535, 65535, 65535, 0)));
}

TEST(IsWithinBounds, IncludesBothBounds) {
    JavaVersion minimum = parsed("1.6");
    // Becomes 1.6.65535.65535, so 1.6.0_45 lies below this bound, while 1.7 is already too high in
    // its second part.
    JavaVersion maximum = parsed("1.6", 65535);
    EXPECT_TRUE(isWithinBounds(parsed("1.6"), minimum, maximum));
    EXPECT_TRUE(isWithinBounds(parsed("1.6.0_45"), minimum, maximum));
    EXPECT_TRUE(isWithinBounds(maximum, minimum, maximum));
    EXPECT_FALSE(isWithinBounds(parsed("1.5.0_22"), minimum, maximum));
    EXPECT_FALSE(isWithinBounds(parsed("1.7"), minimum, maximum));
}

struct PatternCase {
    const char* pattern;
    const char* version;
    bool matches;
};

class MatchesVersionPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(MatchesVersionPattern, TreatsTrailingZerosAsWildcards) {
    EXPECT_EQ(matchesVersionPattern(parsed(GetParam().pattern), parsed(GetParam().version)), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchesVersionPattern,
    ::testing::Values(PatternCase{"1.6", "1.6.0.0", true}, PatternCase{"1.6", "1.6.0_20", true},
                      PatternCase{"1.6.0.0", "1.6.30.0", true}, PatternCase{"1.6", "1.7.0.0", false},
                      PatternCase{"1.6.0_20", "1.6.0_20", true}, PatternCase{"1.6.0_20", "1.6.0_21", false},
                      PatternCase{"2.0", "2.5.1", true}, PatternCase{"1.0.0.5", "1.0.0.5", true},
                      PatternCase{"1.0.0.5", "1.0.1.5", false}, PatternCase{"0.0.0.0", "1.7.0.0", true},
                      PatternCase{"", "1.7", true}));

}  // namespace
