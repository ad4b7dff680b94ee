// The settings pass of start-up: copies the configuration keys into the launcher.
#include <windows.h>

#include "app/launcher.h"
#include "config/config_file.h"
#include "config/user_config.h"
#include "messages/error_reporter.h"

namespace {
const wchar_t kProductSection[] = L"Product Information";
const wchar_t kJreSection[] = L"Java Runtime Environment";
const wchar_t kApplicationSection[] = L"Application";
}  // namespace

bool readSettings(Launcher& launcher) {
    std::string path;
    return getConfigPath(launcher, path) && readSettingsFrom(launcher, path);
}

bool readSettingsFrom(Launcher& launcher, const std::string& path) {
    ConfigFile product(path, &launcher.configSections);
    launcher.productCode = product.getValue(kProductSection, L"Product Code");
    launcher.productName = product.getValue(kProductSection, L"Product Name");

    LayeredConfigFile config(path, &launcher.configSections);
    SelectionPolicyTexts policy;
    policy.minimumVersion = config.getValue(kJreSection, L"Minimum Version");
    policy.maximumVersion = config.getValue(kJreSection, L"Maximum Version");
    launcher.isService = equalsExact(config.getValue(kApplicationSection, L"Application Type"), "service");
    policy.preferredVersions = config.getValue(kJreSection, L"Preferred versions");
    launcher.jrePath = readJrePath(launcher, config);
    policy.jvmType = config.getValue(kJreSection, L"JVM Type");
    policy.jvmSource = config.getValue(kJreSection, L"JVM Source");
    policy.vmProvider = config.getValue(kJreSection, L"VM Provider");
    applySelectionPolicy(launcher, policy);
    launcher.modernRuntimes = !equalsAnyCase(config.getValue(kJreSection, L"Modern Runtimes"), "No");

    launcher.mainClass = config.getScalar(kJreSection, L"Main Class");
    if (launcher.mainClass.empty()) {
        showError(launcher.ownerWindow, loadString(IDS_NO_MAIN_CLASS).c_str());
        return false;
    }
    for (char& c : launcher.mainClass)
        if (c == '.') c = '/';

    launcher.showExceptionDialog = equalsAnyCase(config.getValue(kApplicationSection, L"Failure Check"), "Yes");
    launcher.overrideWorkingDir =
        equalsAnyCase(config.getValue(kApplicationSection, L"Override WorkingDir"), "Yes");
    launcher.systemPath = config.getScalar(kJreSection, L"System Path");
    launcher.libraryPath = config.getScalar(kJreSection, L"Library Path");
    launcher.pairProduct = config.getScalar(kApplicationSection, L"Pair Product");
    launcher.pairReturnCode = equalsAnyCase(config.getValue(kApplicationSection, L"Pair Return Code"), "Yes");
    return true;
}
