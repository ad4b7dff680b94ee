#include <gtest/gtest.h>

#include "app/util/module_path.h"

namespace {

TEST(ModulePath, IsTheRunningExecutable) {
    std::string path;
    DWORD error = 0;
    ASSERT_TRUE(readModulePath(MAX_PATH, path, error));
    EXPECT_NE(path.find("unit_tests.exe"), std::string::npos);
}

TEST(ModulePath, CutPathIsAFailureWithTheSystemsCode) {
    // A buffer too small for the path: GetModuleFileNameA fills it and reports the cut.
    std::string path;
    DWORD error = 0;
    EXPECT_FALSE(readModulePath(10, path, error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(path, "");
}

}  // namespace
