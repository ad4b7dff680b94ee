/*
 * Checks that the program's own path is read, and that a path cut short by its buffer ends in a
 * message box and a false result.
 */
#include <gtest/gtest.h>

#include <future>

#include "app/launcher.h"
#include "uia.h"

namespace {

TEST(ModulePath, IsTheRunningExecutable) {
    std::string path;
    ASSERT_TRUE(getModulePath(path));
    EXPECT_NE(path.find("unit_tests.exe"), std::string::npos);
}

TEST(ModulePath, CutPathIsAFailureWithMessage) {
    // A buffer too small for the path: GetModuleFileNameA fills it and reports the cut.
    auto result = std::async(std::launch::async, [] {
        std::string path;
        return readModulePath(10, path);
    });
    // The box blocks the thread that shows it, so the read runs on a second thread while this one
    // finds and closes the box.
    HWND box = uia::waitForMessageBox(GetCurrentProcessId());
    ASSERT_NE(box, nullptr);
    uia::MessageBoxInfo info = uia::dismissMessageBox(box);
    EXPECT_EQ(info.text, "Windows exception: failed to get the module path (errno = 122).\n");
    EXPECT_EQ(info.owner, nullptr);
    EXPECT_FALSE(result.get());
}

}  // namespace
