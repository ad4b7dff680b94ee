// The launcher loads the dialog and picture libraries on its main thread before it shows a link,
// a dialog or a splash picture; the tests that show them in this process do the same first.
#include <gtest/gtest.h>

#include "app/system_libraries.h"

namespace {

class SystemLibraries : public testing::Environment {
public:
    void SetUp() override { loadSystemLibraries(kSplashLibraries | kDialogLibraries); }
};

testing::Environment* const kSystemLibraries = testing::AddGlobalTestEnvironment(new SystemLibraries);

}  // namespace
