#include "jvm/jvm_options.h"

#include "app/util/command_line.h"
#include "app/util/environment.h"
#include "config/settings.h"
#include "jvm/class_path.h"
#include "jvm/vm_parameters.h"
#include "messages/error_reporter.h"

namespace {

std::string expanded(const std::string& text) { return text.empty() ? text : expandEnvironment(text); }

}  // namespace

bool assembleJvmOptions(const Settings& settings, const std::string& modulePath, const std::string& libraryOption,
                        JvmRun& run) {
    std::string classPath;
    if (!assembleClassPath(settings.classPath, settings.embeddedJar, modulePath, classPath)) return false;
    if (classPath.empty()) {
        showError(loadString(IDS_NO_CLASS_PATH).c_str());
        return false;
    }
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
    return true;
}
