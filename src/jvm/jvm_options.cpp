#include "jvm/jvm_options.h"

#include "app/util/command_line.h"
#include "app/util/environment.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "config/settings.h"
#include "jvm/class_path.h"
#include "jvm/vm_parameters.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"

namespace {

std::string expanded(const std::string& text) { return text.empty() ? text : expandEnvironment(text); }

// Message 209, with what the launcher read: no "Class Path" at all, or entries that match no file.
void showNoClassPath(const Settings& settings, const std::string& modulePath, const std::vector<std::string>& unmatched) {
    std::string explanation;
    if (unmatched.empty()) {
        LayeredConfigFile config(settings.configPath);
        explanation = explainMissingSetting(config, L"Class Path", L"Class Path");
    } else {
        explanation = formatResourceString(IDS_CLASS_PATH_UNMATCHED, folderOf(modulePath).c_str());
        for (const std::string& entry : unmatched) addLine(explanation, "    " + entry);
        addLine(explanation, formatResourceString(IDS_SETTINGS_READ_FROM, settings.configPath.c_str()));
    }
    showError(withExplanation(loadString(IDS_NO_CLASS_PATH), explanation).c_str());
}

void reportOptions(const JvmRun& run) {
    for (const std::string& option : run.options) reportLine("VM option: " + option);
    reportLine("class path: " + run.main.classPath);
    reportLine("main class: " + run.main.mainClass);
    for (const std::string& argument : run.main.arguments) reportLine("main argument: " + argument);
    if (!run.outputFile.empty()) reportLine("Output File: " + run.outputFile);
    if (!run.errorFile.empty()) reportLine("Error File: " + run.errorFile);
}

}  // namespace

bool assembleJvmOptions(const Settings& settings, const std::string& modulePath, const std::string& libraryOption,
                        JvmRun& run) {
    std::vector<std::string> unmatched;
    std::string classPath = assembleClassPath(settings.classPath, settings.embeddedJar, modulePath, &unmatched,
                                              reportEnabled());
    if (classPath.empty()) {
        showNoClassPath(settings, modulePath, unmatched);
        return false;
    }
    if (reportEnabled())
        for (const std::string& entry : unmatched) reportLine("class path entry matches no file: " + entry);
    run.main.classPath = classPath;
    run.vmParameters = trimBlanks(settings.vmParameters);
    if (!libraryOption.empty()) run.options.push_back(libraryOption);
    // Percent sizes and -Xss are read before the expansion, the VM gets the expanded options.
    VmParameters parameters = splitVmParameters(settings.vmParameters, machineMemoryFigures);
    parameters.options.insert(parameters.options.begin(), "-Djava.class.path=" + classPath);
    for (const std::string& option : parameters.options) run.options.push_back(expandEnvironment(option));
    run.threadStackSize = parameters.threadStackSize;

    run.outputFile = expanded(settings.outputFile);
    run.errorFile = expanded(settings.errorFile);

    if (!settings.commandArguments.empty()) {
        std::vector<std::string> words;
        splitCommandLine(expandEnvironment(settings.commandArguments), words);
        for (std::string& word : words)
            if (!word.empty()) run.main.arguments.push_back(std::move(word));
    }
    if (reportEnabled()) reportOptions(run);
    return true;
}
