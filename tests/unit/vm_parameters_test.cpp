#include <gtest/gtest.h>

#include "jvm/vm_parameters.h"

namespace {

// 4 GiB of physical memory, 2 GiB of address space: the figures a percent size is taken of.
MemoryFigures testMemory() { return MemoryFigures{4ull << 30, 2ull << 30}; }

// A memory source that must not be asked.
MemoryFigures unexpectedMemory() {
    ADD_FAILURE() << "memory figures read without a percent size";
    return MemoryFigures{0, 0};
}

struct SplitCase {
    const char* text;
    std::vector<std::string> options;
};

class SplitVmParameters : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitVmParameters, GroupsQuotedWordsAndRemovesTheQuotes) {
    EXPECT_EQ(splitVmParameters(GetParam().text, unexpectedMemory).options, GetParam().options);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitVmParameters,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   ", {}},
                      SplitCase{"-Dname=\"a b\" -Xmx512m", {"-Dname=a b", "-Xmx512m"}},
                      SplitCase{"  -Xmx512m   -Dx=1  ", {"-Xmx512m", "-Dx=1"}},
                      SplitCase{" -Xmx1g", {"-Xmx1g"}},
                      SplitCase{"-Dp=\"C:\\My Files\"\\x \"-Dq=r s\"", {"-Dp=C:\\My Files\\x", "-Dq=r s"}},
                      // an unmatched quote protects no space and stays
                      SplitCase{"-Da=\"x y", {"-Da=\"x", "y"}},
                      // a doubled closing quote keeps one quote as a character
                      SplitCase{"-Dq=\"a \"\"b\" c", {"-Dq=a \"b\"", "c"}},
                      SplitCase{"\"\" x", {"", "x"}}));

// A result of 0 bytes means the value holds no usable size, as with an empty string, an unreplaced
// %STACK% or a stray character before the number.
struct StackCase {
    const char* value;
    uint32_t bytes;
};

class StackSizeFromValue : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackSizeFromValue, ReadsOnePlainNumberWithItsUnit) {
    EXPECT_EQ(stackSizeFromValue(GetParam().value), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, StackSizeFromValue,
                         ::testing::Values(StackCase{"512k", 524288}, StackCase{"1m", 1048576},
                                           StackCase{"2M", 2097152}, StackCase{"1g", 1073741824},
                                           StackCase{"1048576", 1048576}, StackCase{"7", 7},
                                           StackCase{":1m", 0}, StackCase{"x1m", 0}, StackCase{"1:2m", 0},
                                           StackCase{"%STACK%", 0}, StackCase{"", 0}));

TEST(ProcessVmParameter, LaterXssWinsAndOtherSpellingsAreNoStackOption) {
    VmParameters first = splitVmParameters("-Xss512k -XSS1m", unexpectedMemory);
    EXPECT_EQ(first.threadStackSize, 524288u);
    EXPECT_EQ(first.options, (std::vector<std::string>{"-Xss512k", "-XSS1m"}));
    VmParameters second = splitVmParameters("-Xss1m -Xss%STACK%", unexpectedMemory);
    EXPECT_EQ(second.threadStackSize, 0u);
    EXPECT_EQ(second.options, (std::vector<std::string>{"-Xss1m", "-Xss%STACK%"}));
}

struct PercentCase {
    const char* token;
    uint64_t physicalKb;
    uint64_t virtualKb;
    const char* result;
};

class PercentToKilobytes : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentToKilobytes, RewritesToKilobytes) {
    // The table gives kilobytes while MemoryFigures takes bytes, physical memory first.
    MemoryFigures memory{GetParam().physicalKb * 1024, GetParam().virtualKb * 1024};
    EXPECT_TRUE(isPercentMemoryOption(GetParam().token));
    EXPECT_EQ(percentToKilobytes(GetParam().token, memory), GetParam().result);
}

// P takes its share of physical memory and T of virtual memory, in either case. Optional bounds
// are in megabytes: 50:256:1024P of 16777216K gives 8388608K, cut to 1024 * 1024 = 1048576K. With
// no percentage, as in :512P, the minimum alone sets the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentToKilobytes,
    ::testing::Values(PercentCase{"-Xmx50P", 4194304, 0, "-Xmx2097152K"},
                      PercentCase{"-Xmx50:256:1024P", 16777216, 0, "-Xmx1048576K"},  // above the maximum
                      PercentCase{"-Xms10:512P", 2097152, 0, "-Xms524288K"},         // below the minimum
                      PercentCase{"-Xmx20:900:500P", 2097152, 0, "-Xmx921600K"},      // the minimum wins
                      PercentCase{"-Xmx33p", 1000, 0, "-Xmx330K"},
                      PercentCase{"-Xmx50T", 4194304, 2000000, "-Xmx1000000K"},
                      PercentCase{"-Xss1t", 0, 1000000, "-Xss10000K"},
                      PercentCase{"-Xmx5x0P", 1000, 0, "-Xmx500K"},  // other characters are skipped
                      PercentCase{"-Xmx:512P", 4194304, 0, "-Xmx524288K"}));

TEST(IsPercentMemoryOption, NeedsTheExactPrefixAndAPercentUnit) {
    // The failing token is printed because one loop covers them all.
    for (const char* token : {"-Xmx512m", "-XMX50P", "-Xmn50P", "-Dx=50P", "-Xmx50"}) EXPECT_FALSE(isPercentMemoryOption(token)) << token;
}

TEST(ProcessVmParameter, PercentStackSizeSetsTheThreadStack) {
    VmParameters parameters = splitVmParameters("-Dx=1 -Xss1P", testMemory);
    uint32_t kilobytes = static_cast<uint32_t>((testMemory().totalPhysical / 1024) / 100);
    EXPECT_EQ(parameters.options, (std::vector<std::string>{"-Dx=1", "-Xss" + std::to_string(kilobytes) + "K"}));
    EXPECT_EQ(parameters.threadStackSize, kilobytes * 1024u);
}

}  // namespace
