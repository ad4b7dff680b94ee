/*
 * Checks how the text of a runtime's release file becomes a version and an OpenJ9 flag. Each case
 * holds a whole file text and what must come out of it. A text without a usable version has to
 * leave versioned false and the version at its default value.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/release_file.h"

namespace {

struct ReleaseCase {
    const char* name;
    // A std::string and not a plain pointer, because the binary case holds zero bytes that would
    // end a C string.
    std::string text;
    const char* version;  // null: no version
    bool openJ9;
};

class ParseReleaseFile : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ParseReleaseFile, ReadsTheVersionAndTheVm) {
    const ReleaseCase& c = GetParam();
    ReleaseInfo info = parseReleaseFile(c.text);
    EXPECT_EQ(info.versioned, c.version != nullptr);
    JavaVersion expected;
    if (c.version) parseJavaVersion(c.version, 0, expected);
    EXPECT_EQ(info.version, expected) << formatJavaVersion(info.version);
    EXPECT_EQ(info.openJ9, c.openJ9);
}

// OpenJ9 counts in IMPLEMENTOR and JVM_VARIANT, also written Openj9, but not in SOURCE. A version
// is taken whole or not at all: "17.0.14 beta" gives none, not 17.0.14, and 17.99999999999 is
// refused, not wrapped round. JAVA_RUNTIME_VERSION does not stand in for JAVA_VERSION. The binary
// text is given its length, 14, to keep its zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseReleaseFile,
    ::testing::Values(
        ReleaseCase{"jdk17", "IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"17.0.14\"\nOS_ARCH=\"x86_64\"\n",
                    "17.0.14", false},
        ReleaseCase{"jdk8Update", "JAVA_VERSION=\"1.8.0_412\"\r\nOS_NAME=\"Windows\"\r\n", "1.8.0.412", false},
        ReleaseCase{"featureOnlyWithoutNewline", "JAVA_VERSION=\"21\"", "21", false},
        ReleaseCase{"unquoted", "JAVA_VERSION=11.0.2\n", "11.0.2", false},
        ReleaseCase{"implementorOpenJ9", "IMPLEMENTOR=\"Eclipse OpenJ9\"\nJAVA_VERSION=\"11.0.22\"\n", "11.0.22",
                    true},
        ReleaseCase{"variantOpenJ9", "JAVA_VERSION=\"17.0.10\"\nJVM_VARIANT=\"Openj9\"\n", "17.0.10", true},
        ReleaseCase{"hotspotVariant", "JAVA_VERSION=\"17.0.10\"\nJVM_VARIANT=\"Hotspot\"\n", "17.0.10", false},
        ReleaseCase{"openJ9OnlyInAnotherKey", "JAVA_VERSION=\"17\"\nSOURCE=\"OpenJ9:1234\"\n", "17", false},
        ReleaseCase{"unbalancedQuote", "JAVA_VERSION=\"17.0.14\n", nullptr, false},
        ReleaseCase{"letters", "JAVA_VERSION=\"seventeen\"\n", nullptr, false},
        ReleaseCase{"trailingText", "JAVA_VERSION=\"17.0.14 beta\"\n", nullptr, false},
        ReleaseCase{"empty", "JAVA_VERSION=\"\"\n", nullptr, false},
        ReleaseCase{"otherKeyOnly", "JAVA_RUNTIME_VERSION=\"17.0.14+7\"\n", nullptr, false},
        ReleaseCase{"noFile", "", nullptr, false},
        ReleaseCase{"binary", std::string("MZ\x90\0\x03\0\0\0=\"\xff\xfe\n\n", 14), nullptr, false},
        ReleaseCase{"overflowingPart", "JAVA_VERSION=\"17.99999999999\"\n", nullptr, false}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

}  // namespace
