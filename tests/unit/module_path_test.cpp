#include <gtest/gtest.h>

#include "app/util/module_path.h"

namespace {

TEST(ModulePath, IsTheRunningExecutableWhateverTheFirstBufferSize) {
    for (DWORD size : {DWORD(MAX_PATH), DWORD(10), DWORD(1)}) {
        WideText path;
        DWORD error = 0;
        ASSERT_TRUE(readModulePath(path, error, size)) << size;
        std::wstring text(path.c_str(), path.length);
        EXPECT_EQ(text.size(), static_cast<size_t>(lstrlenW(path.c_str())));
        EXPECT_NE(text.find(L"unit_tests.exe"), std::wstring::npos) << size;
    }
}

}  // namespace
