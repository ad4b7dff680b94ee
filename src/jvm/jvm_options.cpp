#include "jvm/jvm_options.h"

#include <vector>

#include "app/command_line.h"
#include "app/launcher.h"
#include "config/config_file.h"
#include "jvm/class_path.h"
#include "jvm/process_environment.h"
#include "jvm/vm_parameters.h"
#include "messages/error_reporter.h"

bool assembleJvmOptions(Launcher& launcher) {
    std::string configPath;
    std::string modulePath;
    if (!getConfigPath(launcher, configPath) || !getModulePath(modulePath)) return false;
    LayeredConfigFile config(configPath, &launcher.configSections);
    return assembleJvmOptionsFrom(launcher, config, modulePath);
}

bool assembleJvmOptionsFrom(Launcher& launcher, SettingsSource& config, const std::string& modulePath) {
    std::string classPath = assembleClassPath(config, modulePath);
    if (classPath.empty()) {
        showError(launcher.ownerWindow, loadString(IDS_NO_CLASS_PATH).c_str());
        return false;
    }
    // Percent sizes and -Xss are read before the expansion, the VM gets the expanded options.
    std::vector<std::string> options{"-Djava.class.path=" + classPath};
    splitVmParameters(config.getValue(L"Java Runtime Environment", L"Virtual Machine Parameters"), launcher, options);
    for (const std::string& option : options) launcher.jvmOptions.push_back(expandEnvironment(option));

    launcher.outputFile = config.getScalar(L"Application", L"Output File");
    if (!launcher.outputFile.empty()) launcher.outputFile = expandEnvironment(launcher.outputFile);
    launcher.errorFile = config.getScalar(L"Application", L"Error File");
    if (!launcher.errorFile.empty()) launcher.errorFile = expandEnvironment(launcher.errorFile);

    launcher.commandArguments = config.getValue(L"Application", L"Cmd");
    if (!launcher.commandArguments.empty()) {
        std::vector<std::string> words;
        splitCommandLine(expandEnvironment(launcher.commandArguments), words);
        for (std::string& word : words)
            if (!word.empty()) launcher.arguments.push_back(std::move(word));
    }
    return true;
}
