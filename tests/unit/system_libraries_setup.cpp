// The launcher loads the dialog and picture libraries on its main thread before it shows a link,
// a dialog or a splash picture; the tests that show them in this process do the same first. The
// others leave them alone, as a plain start does (a process that ends at once after loading them
// can crash in Wine's exit while their start-up on other threads is still going on).
#include <gtest/gtest.h>

#include <string>

#include "app/util/system_libraries.h"

namespace {

// Suites that show a link or a splash picture in this process.
bool showsWindows(const char* suite) {
    std::string name(suite);
    return name.find("HyperLink") != std::string::npos || name.find("Splash") != std::string::npos;
}

class SystemLibraries : public testing::Environment {
public:
    void SetUp() override {
        const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
        for (int i = 0; i < tests.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *tests.GetTestSuite(i);
            if (suite.should_run() && showsWindows(suite.name())) {
                loadSystemLibraries(kSplashLibraries | kDialogLibraries);
                return;
            }
        }
    }
};

testing::Environment* const kSystemLibraries = testing::AddGlobalTestEnvironment(new SystemLibraries);

}  // namespace
