// The test programs' entry point. Once the results are written the process ends at once: under
// Wine a process that ends a moment after it started, while the prefix's desktop is still coming
// up, can crash in the ordinary exit path (seen at the start of a run, after a test had already
// reported its result), and ctest would count the crash against a test that passed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
