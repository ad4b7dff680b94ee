#include <gtest/gtest.h>

#include <string>

#include "app/launcher.h"
#include "runtime/java_version.h"
#include "ui/jre_not_found_dialog.h"

namespace {

struct RequirementCase {
    const char* name;
    const char* minimum;  // as "Minimum Version" / "Maximum Version" give them
    const char* maximum;
    const char* text;
};

class BuildRequirementText : public ::testing::TestWithParam<RequirementCase> {};

// Turns "any" into an open bound, with all parts 0 for a minimum or 65535 for a maximum, and
// parses other texts.
JavaVersion bound(const char* text, int fill) {
    JavaVersion version;
    if (std::string(text) == "any") {
        for (int& part : version.parts) part = fill == 0 ? 0 : 65535;
        version.partCount = 4;
    } else {
        // An empty text fails to parse and leaves all parts 0, even for a maximum. The two empty
        // cases expect such a bound to count as open.
        parseJavaVersion(text, fill, version);
    }
    return version;
}

TEST_P(BuildRequirementText, NamesTheVersionBounds) {
    EXPECT_EQ(buildRequirementText(bound(GetParam().minimum, 0), bound(GetParam().maximum, 65535)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRequirementText,
    ::testing::Values(RequirementCase{"bothAny", "any", "any", "latest version"},
                      RequirementCase{"maximumOnly", "any", "1.6", "maximum version 1.6"},
                      RequirementCase{"minimumOnly", "1.5", "any", "minimum version 1.5"},
                      RequirementCase{"equal", "1.6.0_20", "1.6.0_20", "version 1.6.0.20 is required"},
                      RequirementCase{"between", "1.5", "1.6", "version between 1.5 and 1.6"},
                      RequirementCase{"emptyMaximumIsUnbounded", "1.5", "", "minimum version 1.5"},
                      RequirementCase{"emptyMinimumIsUnbounded", "", "1.7", "maximum version 1.7"}),
    [](const ::testing::TestParamInfo<RequirementCase>& info) { return std::string(info.param.name); });

}  // namespace
