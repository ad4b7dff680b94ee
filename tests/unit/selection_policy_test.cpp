#include <gtest/gtest.h>

#include "runtime/selection_policy.h"

namespace {

// The policy of one key's value, the other keys empty.
JvmSelectionPolicy policyOf(std::string SelectionPolicyTexts::*key, const char* value) {
    SelectionPolicyTexts texts;
    texts.*key = value;
    return parseSelectionPolicy(texts);
}

struct BoundsCase {
    const char* minimum;
    const char* maximum;
    int minParts[4];
    int minCount;
    int maxParts[4];
    int maxCount;
};

class VersionBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(VersionBounds, ParseWithTheirFillOrTheKeyword) {
    const BoundsCase& c = GetParam();
    SelectionPolicyTexts texts;
    texts.minimumVersion = c.minimum;
    texts.maximumVersion = c.maximum;
    JvmSelectionPolicy policy = parseSelectionPolicy(texts);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(policy.minJavaVersion.parts[i], c.minParts[i]) << "minimum part " << i;
        EXPECT_EQ(policy.maxJavaVersion.parts[i], c.maxParts[i]) << "maximum part " << i;
    }
    EXPECT_EQ(policy.minJavaVersion.partCount, c.minCount);
    EXPECT_EQ(policy.maxJavaVersion.partCount, c.maxCount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionBounds,
    ::testing::Values(BoundsCase{"any", "any", {0, 0, 0, 0}, 4, {65535, 65535, 65535, 65535}, 4},
                      BoundsCase{"ANY", "Any", {0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0},
                      BoundsCase{"1.6", "1.6", {1, 6, 0, 0}, 2, {1, 6, 65535, 65535}, 2},
                      BoundsCase{"1.5.0_22", "1", {1, 5, 0, 22}, 4, {1, 65535, 65535, 65535}, 1},
                      BoundsCase{"", "", {0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0}));

struct PreferredCase {
    const char* text;
    std::vector<std::string> entries;
};

class PreferredVersions : public ::testing::TestWithParam<PreferredCase> {};

TEST_P(PreferredVersions, SplitAtSemicolonsKeepingEmptyInnerEntries) {
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::preferredVersions, GetParam().text);
    EXPECT_EQ(policy.preferredVersions, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferredVersions,
                         ::testing::Values(PreferredCase{"", {}}, PreferredCase{"1.6", {"1.6"}},
                                           PreferredCase{"1.6;;1.5", {"1.6", "", "1.5"}},
                                           PreferredCase{"1.6;", {"1.6"}}, PreferredCase{";1.6", {"", "1.6"}},
                                           PreferredCase{" 1.6 ;1.5", {" 1.6 ", "1.5"}}));

struct JvmTypeCase {
    const char* text;
    JvmType type;
};

class JvmTypeKey : public ::testing::TestWithParam<JvmTypeCase> {};

TEST_P(JvmTypeKey, IsCaseSensitive) {
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::jvmType, GetParam().text);
    EXPECT_EQ(policy.jvmType, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Cases, JvmTypeKey,
                         ::testing::Values(JvmTypeCase{"server", JvmType::Server},
                                           JvmTypeCase{"favor_server", JvmType::FavorServer},
                                           JvmTypeCase{"Server", JvmType::Default},
                                           JvmTypeCase{"client", JvmType::Default}, JvmTypeCase{"", JvmType::Default}));

struct JvmSourceCase {
    const char* text;
    bool favorMode;
    bool jdkWanted;
    bool jreWanted;
};

class JvmSourceKey : public ::testing::TestWithParam<JvmSourceCase> {};

TEST_P(JvmSourceKey, SetsTheWantedKindsAndFavorMode) {
    const JvmSourceCase& c = GetParam();
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::jvmSource, c.text);
    EXPECT_EQ(policy.favorMode, c.favorMode);
    EXPECT_EQ(policy.jdkWanted, c.jdkWanted);
    EXPECT_EQ(policy.jreWanted, c.jreWanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, JvmSourceKey,
                         ::testing::Values(JvmSourceCase{"", true, true, true},
                                           JvmSourceCase{"only_JRE", false, false, true},
                                           JvmSourceCase{"only_JDK", false, true, false},
                                           JvmSourceCase{"favor_JRE", true, false, true},
                                           JvmSourceCase{"favor_JDK", true, true, false},
                                           JvmSourceCase{"only_jre", false, false, false},
                                           JvmSourceCase{"both", false, false, false}));

struct VmProviderCase {
    const char* text;
    // JRockit allowed, favoured; JavaSoft allowed, favoured; IBM allowed, favoured.
    bool flags[6];
};

class VmProviderKey : public ::testing::TestWithParam<VmProviderCase> {};

TEST_P(VmProviderKey, CopiesTheFlagsOfTheMatchingRow) {
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::vmProvider, GetParam().text);
    bool actual[6] = {policy.jrockitAllowed,  policy.jrockitFavored, policy.javaSoftAllowed,
                      policy.javaSoftFavored, policy.ibmAllowed,     policy.ibmFavored};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(actual[i], GetParam().flags[i]) << "flag " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VmProviderKey,
    ::testing::Values(VmProviderCase{"", {0, 0, 1, 1, 0, 0}}, VmProviderCase{"jrockit", {1, 1, 0, 0, 0, 0}},
                      VmProviderCase{"IBM", {0, 0, 0, 0, 1, 1}}, VmProviderCase{"favor_sun", {1, 0, 1, 1, 1, 0}},
                      VmProviderCase{"Favor_JRockit", {1, 1, 1, 0, 1, 0}},
                      VmProviderCase{"favor_ibm", {1, 0, 1, 0, 1, 1}}, VmProviderCase{"ANY", {1, 0, 1, 0, 1, 0}},
                      VmProviderCase{"sun", {0, 0, 1, 1, 0, 0}}));

}  // namespace
