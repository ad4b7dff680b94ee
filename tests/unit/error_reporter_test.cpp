/*
 * Checks the texts that loadString fetches by number and the results that formatString and
 * formatResourceString make of them. An id without a text gives an empty string.
 */
#include <gtest/gtest.h>

#include "messages/error_reporter.h"

namespace {

TEST(LoadString, ReadsTheStringTable) {
    EXPECT_EQ(loadString(IDS_WINDOWS_EXCEPTION), "Windows exception: %s (errno = %d).\n");
    EXPECT_EQ(loadString(IDS_JRE_NOT_FOUND),
              "The Java Runtime Environment (JRE) was not found. Please  download and install a JRE (%s) from:");
    EXPECT_EQ(loadString(IDS_REASON_INVALID), "invalid arguments");
    EXPECT_EQ(loadString(201), "");
    EXPECT_EQ(loadString(4000), "");
}

TEST(FormatString, FollowsWvsprintfAndCutsAt1024) {
    EXPECT_EQ(formatString(loadString(IDS_WINDOWS_EXCEPTION).c_str(), loadString(IDS_MODULE_PATH_FAILED).c_str(), 122),
              "Windows exception: failed to get the module path (errno = 122).\n");
    EXPECT_EQ(formatString("%d|%s", -7, ""), "-7|");
    // The 2000 characters exceed the 1024 character buffer, which keeps its last place for the
    // terminator, so 1023 remain.
    std::string longName(2000, 'c');
    EXPECT_EQ(formatString("%s", longName.c_str()), std::string(1023, 'c'));
    EXPECT_EQ(formatResourceString(IDS_VERSION_BETWEEN, "1.5", "1.6"), "version between 1.5 and 1.6");
}

}  // namespace
