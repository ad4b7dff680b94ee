#include "jvm/jvm_options.h"

#include "app/util/command_line.h"
#include "app/util/environment.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "config/settings.h"
#include "jar/manifest.h"
#include "jvm/class_path.h"
#include "jvm/main_target.h"
#include "jvm/vm_parameters.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"

namespace {

std::string expanded(const std::string& text) { return text.empty() ? text : expandEnvironment(text); }

void appendEach(std::vector<std::string>& options, const char* prefix, const std::vector<std::string>& entries,
                const char* suffix) {
    for (const std::string& entry : entries) options.push_back(prefix + entry + suffix);
}

// The module path and the main module as the module system's boot properties: the VM sets
// jdk.module.path from --module-path (it ignores a -D of it) and takes the others as written.
bool appendModuleOptions(const Settings& settings, const MainTarget& target, const std::string& modulePath,
                         std::vector<std::string>& options) {
    bool unnamed = false;
    std::string path = assembleClassPath(settings.modulePath, false, modulePath, nullptr, false, &unnamed);
    if (unnamed) return false;
    if (!path.empty()) options.push_back("--module-path=" + path.substr(0, path.size() - 1));
    if (target.mainModule.empty()) return true;
    options.push_back("-Djdk.module.main=" + target.mainModule);
    if (!target.mainClass.empty()) options.push_back("-Djdk.module.main.class=" + target.mainClass);
    return true;
}

// The options the manifest asks for that the runtime takes: --add-exports and --add-opens from
// Java 9 on, --enable-native-access from Java 22 on; none when its version is unknown.
void appendManifestOptions(const MainTarget& target, std::vector<std::string>& options) {
    const JarLaunchAttributes& manifest = target.jar.manifest;
    int release = target.runtimeVersionKnown ? javaFeatureRelease(target.runtimeVersion) : 0;
    if (release >= 9) {
        appendEach(options, "--add-exports=", manifest.addExports, "=ALL-UNNAMED");
        appendEach(options, "--add-opens=", manifest.addOpens, "=ALL-UNNAMED");
    }
    if (release >= 22 && manifest.enableNativeAccess) options.push_back("--enable-native-access=ALL-UNNAMED");
}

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
    showExplainedError(loadString(IDS_NO_CLASS_PATH), explanation);
}

void reportOptions(const JvmRun& run) {
    for (const std::string& option : run.options) reportLine("VM option: %s", option.c_str());
    reportLine("class path: %s", run.main.classPath.c_str());
    reportLine("main class: %s", run.main.mainClass.c_str());
    for (const std::string& argument : run.main.arguments) reportLine("main argument: %s", argument.c_str());
    if (!run.outputFile.empty()) reportLine("Output File: %s", run.outputFile.c_str());
    if (!run.errorFile.empty()) reportLine("Error File: %s", run.errorFile.c_str());
}

// sun.java.command as the JDK's launcher sets it: what runs, then the arguments, separated by spaces.
std::string javaCommandOption(const std::string& command, const std::vector<std::string>& arguments) {
    std::string option = "-Dsun.java.command=" + command;
    for (const std::string& argument : arguments) option += " " + argument;
    return option;
}

}  // namespace

bool setsSystemProperty(const std::vector<std::string>& options, const char* name) {
    std::string option = std::string("-D") + name;
    for (const std::string& given : options)
        if (startsWith(given, option.c_str()) && (given.size() == option.size() || given[option.size()] == '='))
            return true;
    return false;
}

bool assembleJvmOptions(const Settings& settings, const MainTarget& target, const std::string& modulePath,
                        const std::string& libraryOption, JvmRun& run) {
    std::vector<std::string> unmatched;
    bool unnamed = false;
    std::string classPath = assembleClassPath(settings.classPath, settings.embeddedJar, modulePath, &unmatched,
                                              reportEnabled(), &unnamed);
    if (unnamed) return false;
    // The main jar first, as `java -jar` has it; the VM follows its Class-Path entries.
    if (!target.jar.path.empty()) classPath = target.jar.path + ";" + classPath;
    bool modular = !target.mainModule.empty() || !settings.modulePath.empty();
    if (classPath.empty() && !modular) {
        showNoClassPath(settings, modulePath, unmatched);
        return false;
    }
    if (reportEnabled())
        for (const std::string& entry : unmatched) reportLine("class path entry matches no file: %s", entry.c_str());
    run.main.classPath = classPath;
    run.vmParameters = trimBlanks(settings.vmParameters);
    if (!libraryOption.empty()) run.options.push_back(libraryOption);
    // Its entries are expanded already: a name found or a value taken is not expanded again.
    if (!classPath.empty()) run.options.push_back("-Djava.class.path=" + classPath);
    if (!appendModuleOptions(settings, target, modulePath, run.options)) return false;
    appendManifestOptions(target, run.options);
    // Percent sizes and -Xss are read before the expansion, the VM gets the expanded options.
    VmParameters parameters = splitVmParameters(settings.vmParameters, machineMemoryFigures);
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
    // As the JDK's launcher sets them (sun.java.launcher naming this launcher), unless the VM parameters do.
    if (!setsSystemProperty(run.options, "sun.java.command"))
        run.options.push_back(javaCommandOption(target.command, run.main.arguments));
    if (!setsSystemProperty(run.options, "sun.java.launcher"))
        run.options.push_back("-Dsun.java.launcher=lxlauncher");
    if (reportEnabled()) reportOptions(run);
    return true;
}
