#include <gtest/gtest.h>

#include "runtime/selection_policy.h"

namespace {

// The policy of one key's value, the other keys empty, and what it did not understand.
JvmSelectionPolicy policyOf(std::string SelectionPolicyTexts::*key, const char* value, PolicyRejects* rejects = nullptr) {
    SelectionPolicyTexts texts;
    texts.*key = value;
    return parseSelectionPolicy(texts, rejects);
}

struct BoundsCase {
    const char* minimum;
    const char* maximum;
    int minParts[4];
    int minCount;
    int maxParts[4];
    int maxCount;
    bool understood;  // both bounds are "any", a version or empty
};

class VersionBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(VersionBounds, ParseWithTheirFillOrTheKeywordInAnyCase) {
    const BoundsCase& c = GetParam();
    SelectionPolicyTexts texts;
    texts.minimumVersion = c.minimum;
    texts.maximumVersion = c.maximum;
    PolicyRejects rejects;
    JvmSelectionPolicy policy = parseSelectionPolicy(texts, &rejects);
    EXPECT_EQ(rejects.minimumVersion || rejects.maximumVersion, !c.understood);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(policy.minJavaVersion.parts[i], c.minParts[i]) << "minimum part " << i;
        EXPECT_EQ(policy.maxJavaVersion.parts[i], c.maxParts[i]) << "maximum part " << i;
    }
    EXPECT_EQ(policy.minJavaVersion.partCount, c.minCount);
    EXPECT_EQ(policy.maxJavaVersion.partCount, c.maxCount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionBounds,
    ::testing::Values(BoundsCase{"any", "any", {0, 0, 0, 0}, 4, {65535, 65535, 65535, 65535}, 4, true},
                      BoundsCase{"ANY", "Any", {0, 0, 0, 0}, 4, {65535, 65535, 65535, 65535}, 4, true},
                      BoundsCase{"1.6", "1.6", {1, 6, 0, 0}, 2, {1, 6, 65535, 65535}, 2, true},
                      BoundsCase{"1.5.0_22", "1", {1, 5, 0, 22}, 4, {1, 65535, 65535, 65535}, 1, true},
                      BoundsCase{"", "", {0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0, true},
                      BoundsCase{"abc", "", {0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0, false},
                      BoundsCase{"", "latest", {0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0, false}));

struct PreferredCase {
    const char* text;
    std::vector<std::string> entries;
};

class PreferredVersions : public ::testing::TestWithParam<PreferredCase> {};

TEST_P(PreferredVersions, SplitAtSemicolonsKeepingEmptyInnerEntries) {
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::preferredVersions, GetParam().text);
    EXPECT_EQ(policy.preferredVersions, GetParam().entries);
}

// An empty entry survives at the start and in the middle but not at the end: ";1.6" gives two
// entries, "1.6;" just one. Spaces stay part of an entry, so " 1.6 " is not trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, PreferredVersions,
                         ::testing::Values(PreferredCase{"", {}}, PreferredCase{"1.6", {"1.6"}},
                                           PreferredCase{"1.6;;1.5", {"1.6", "", "1.5"}},
                                           PreferredCase{"1.6;", {"1.6"}}, PreferredCase{";1.6", {"", "1.6"}},
                                           PreferredCase{" 1.6 ;1.5", {" 1.6 ", "1.5"}}));

struct JvmTypeCase {
    const char* text;
    JvmType type;
    bool understood;
};

class JvmTypeKey : public ::testing::TestWithParam<JvmTypeCase> {};

TEST_P(JvmTypeKey, MatchesItsWordsInAnyCase) {
    PolicyRejects rejects;
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::jvmType, GetParam().text, &rejects);
    EXPECT_EQ(policy.jvmType, GetParam().type);
    EXPECT_EQ(rejects.jvmType, !GetParam().understood);
}

INSTANTIATE_TEST_SUITE_P(Cases, JvmTypeKey,
                         ::testing::Values(JvmTypeCase{"server", JvmType::Server, true},
                                           JvmTypeCase{"favor_server", JvmType::FavorServer, true},
                                           JvmTypeCase{"Server", JvmType::Server, true},
                                           JvmTypeCase{"FAVOR_SERVER", JvmType::FavorServer, true},
                                           JvmTypeCase{"client", JvmType::Default, true},
                                           JvmTypeCase{"", JvmType::Default, true},
                                           JvmTypeCase{"hotspot", JvmType::Default, false}));

struct JvmSourceCase {
    const char* text;
    bool favorMode;
    bool jdkWanted;
    bool jreWanted;
    bool understood;
};

class JvmSourceKey : public ::testing::TestWithParam<JvmSourceCase> {};

TEST_P(JvmSourceKey, SetsTheWantedKindsAndFavorMode) {
    const JvmSourceCase& c = GetParam();
    PolicyRejects rejects;
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::jvmSource, c.text, &rejects);
    EXPECT_EQ(rejects.jvmSource, !c.understood);
    EXPECT_EQ(policy.favorMode, c.favorMode);
    EXPECT_EQ(policy.jdkWanted, c.jdkWanted);
    EXPECT_EQ(policy.jreWanted, c.jreWanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, JvmSourceKey,
                         ::testing::Values(JvmSourceCase{"", true, true, true, true},
                                           JvmSourceCase{"only_JRE", false, false, true, true},
                                           JvmSourceCase{"only_JDK", false, true, false, true},
                                           JvmSourceCase{"favor_JRE", true, false, true, true},
                                           JvmSourceCase{"favor_JDK", true, true, false, true},
                                           JvmSourceCase{"only_jre", false, false, true, true},
                                           JvmSourceCase{"ONLY_jdk", false, true, false, true},
                                           JvmSourceCase{"both", false, false, false, false}));

struct VmProviderCase {
    const char* text;
    // JRockit allowed, favoured; JavaSoft allowed, favoured; IBM allowed, favoured.
    bool flags[6];
    bool understood;
};

class VmProviderKey : public ::testing::TestWithParam<VmProviderCase> {};

TEST_P(VmProviderKey, CopiesTheFlagsOfTheMatchingRow) {
    PolicyRejects rejects;
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::vmProvider, GetParam().text, &rejects);
    EXPECT_EQ(rejects.vmProvider, !GetParam().understood);
    bool actual[6] = {policy.jrockitAllowed,  policy.jrockitFavored, policy.javaSoftAllowed,
                      policy.javaSoftFavored, policy.ibmAllowed,     policy.ibmFavored};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(actual[i], GetParam().flags[i]) << "flag " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VmProviderKey,
    ::testing::Values(VmProviderCase{"", {0, 0, 1, 1, 0, 0}, true}, VmProviderCase{"jrockit", {1, 1, 0, 0, 0, 0}, true},
                      VmProviderCase{"IBM", {0, 0, 0, 0, 1, 1}, true}, VmProviderCase{"favor_sun", {1, 0, 1, 1, 1, 0}, true},
                      VmProviderCase{"Favor_JRockit", {1, 1, 1, 0, 1, 0}, true},
                      VmProviderCase{"favor_ibm", {1, 0, 1, 0, 1, 1}, true}, VmProviderCase{"ANY", {1, 0, 1, 0, 1, 0}, true},
                      VmProviderCase{"sun", {0, 0, 1, 1, 0, 0}, false}, VmProviderCase{"oracle", {0, 0, 1, 1, 0, 0}, false}));

struct ModernCase {
    const char* text;
    bool searched;
    bool understood;
};

class ModernRuntimesKey : public ::testing::TestWithParam<ModernCase> {};

TEST_P(ModernRuntimesKey, TakesYesOrNoInAnyCase) {
    PolicyRejects rejects;
    JvmSelectionPolicy policy = policyOf(&SelectionPolicyTexts::modernRuntimes, GetParam().text, &rejects);
    EXPECT_EQ(policy.modernRuntimes, GetParam().searched);
    EXPECT_EQ(rejects.modernRuntimes, !GetParam().understood);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModernRuntimesKey,
                         ::testing::Values(ModernCase{"", true, true}, ModernCase{"No", false, true},
                                           ModernCase{"nO", false, true}, ModernCase{"YES", true, true},
                                           ModernCase{"false", true, false}));

TEST(PreferredVersionsKey, ReportsEntriesThatAreNoVersion) {
    PolicyRejects rejects;
    policyOf(&SelectionPolicyTexts::preferredVersions, "17;latest;1.8", &rejects);
    EXPECT_EQ(rejects.preferredVersions, std::vector<std::string>{"latest"});
}

}  // namespace
