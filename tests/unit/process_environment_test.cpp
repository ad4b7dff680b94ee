#include <gtest/gtest.h>

#include <windows.h>

#include "jvm/process_environment.h"

namespace {

const char kLibrary[] = "C:\\Java\\jre\\bin\\client\\jvm.dll";

TEST(StripPathComponents, CutsBeforeTheLastBackslashNTimes) {
    EXPECT_EQ(stripPathComponents(kLibrary, 3), "C:\\Java\\jre");
    EXPECT_EQ(stripPathComponents(kLibrary, 2), "C:\\Java\\jre\\bin");
    EXPECT_EQ(stripPathComponents("C:\\jvm.dll", 3), "C:");
    EXPECT_EQ(stripPathComponents("jvm.dll", 1), "jvm.dll");
}

TEST(JavaLibraryPathText, PutsTheConfiguredPathFirstAndTheRuntimeLibLast) {
    EXPECT_EQ(javaLibraryPathText("C:\\natives", "C:\\App\\", kLibrary), "C:\\natives;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
    EXPECT_EQ(javaLibraryPathText("C:\\natives;", "C:\\App\\", kLibrary), "C:\\natives;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
}

TEST(ProcessPathText, KeepsTheInheritedPathBetweenSystemPathAndRuntimeBin) {
    EXPECT_EQ(processPathText("C:\\App\\native", kLibrary), "C:\\App\\native;%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(processPathText("C:\\App\\native;", kLibrary), "C:\\App\\native;%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(processPathText("", kLibrary), "%Path%;C:\\Java\\jre\\bin");
}

TEST(ExpandEnvironment, ReplacesKnownVariablesAndKeepsUnknownOnes) {
    SetEnvironmentVariableA("LX_TEST_EXPAND", "C:\\value");
    EXPECT_EQ(expandEnvironment("%LX_TEST_EXPAND%\\x;%LX_TEST_UNDEFINED%"), "C:\\value\\x;%LX_TEST_UNDEFINED%");
    EXPECT_EQ(expandEnvironment(""), "");
    SetEnvironmentVariableA("LX_TEST_EXPAND", nullptr);
}

}  // namespace
