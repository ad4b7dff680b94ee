#include "config/settings.h"

#include "app/util/paths.h"
#include "app/util/text.h"
#include "config/user_config.h"
#include "messages/error_reporter.h"
#include "runtime/pair_launcher.h"

namespace {
const wchar_t kProductSection[] = L"Product Information";
const wchar_t kJreSection[] = L"Java Runtime Environment";
const wchar_t kApplicationSection[] = L"Application";
const wchar_t kDisplaySection[] = L"Display";
}  // namespace

bool readSettings(SettingsSource& config, const std::string& modulePath, Settings& settings) {
    settings = Settings();
    settings.productCode = config.getOwnValue(kProductSection, L"Product Code");
    settings.productName = config.getOwnValue(kProductSection, L"Product Name");

    SelectionPolicyTexts policy;
    policy.minimumVersion = config.getValue(kJreSection, L"Minimum Version");
    policy.maximumVersion = config.getValue(kJreSection, L"Maximum Version");
    settings.isService = equalsExact(config.getValue(kApplicationSection, L"Application Type"), "service");
    policy.preferredVersions = config.getValue(kJreSection, L"Preferred versions");
    settings.jrePath = readJrePath(config, modulePath, settings);
    policy.jvmType = config.getValue(kJreSection, L"JVM Type");
    policy.jvmSource = config.getValue(kJreSection, L"JVM Source");
    policy.vmProvider = config.getValue(kJreSection, L"VM Provider");
    policy.modernRuntimes = config.getValue(kJreSection, L"Modern Runtimes");
    settings.policy = parseSelectionPolicy(policy);

    settings.mainClass = config.getScalar(kJreSection, L"Main Class");
    if (settings.mainClass.empty()) {
        showError(loadString(IDS_NO_MAIN_CLASS).c_str());
        return false;
    }
    for (char& c : settings.mainClass)
        if (c == '.') c = '/';

    settings.showExceptionDialog = equalsAnyCase(config.getValue(kApplicationSection, L"Failure Check"), "Yes");
    settings.overrideWorkingDir = equalsAnyCase(config.getValue(kApplicationSection, L"Override WorkingDir"), "Yes");
    settings.systemPath = config.getScalar(kJreSection, L"System Path");
    settings.libraryPath = config.getScalar(kJreSection, L"Library Path");
    settings.pairProduct =
        resolvePairProduct(config.getScalar(kApplicationSection, L"Pair Product"), folderOf(modulePath));
    settings.pairReturnCode = equalsAnyCase(config.getValue(kApplicationSection, L"Pair Return Code"), "Yes");
    settings.singleInstance =
        !settings.isService && equalsExact(config.getValue(kApplicationSection, L"Single Instance"), "yes");

    settings.classPath = config.getValue(L"Class Path", L"Class Path");
    settings.embeddedJar = equalsAnyCase(config.getValue(kApplicationSection, L"Embedded Jar"), "Yes");
    settings.vmParameters = config.getWords(kJreSection, L"Virtual Machine Parameters");
    settings.outputFile = config.getScalar(kApplicationSection, L"Output File");
    settings.errorFile = config.getScalar(kApplicationSection, L"Error File");
    settings.commandArguments = config.getWords(kApplicationSection, L"Cmd");

    settings.splash.image = config.getOwnValue(kDisplaySection, L"Splash Screen");
    settings.splash.shadow = equalsExact(config.getOwnValue(kDisplaySection, L"Splash Screen Shadow"), "true");
    settings.splash.preferNative =
        equalsAnyCase(config.getOwnValue(kDisplaySection, L"Preffer Native Splash Screen"), "Yes");
    return true;
}
