#include "app/launcher.h"

#include <utility>

#include "app/util/architecture.h"
#include "app/util/command_line.h"
#include "app/util/module_path.h"
#include "app/util/paths.h"
#include "app/util/system_libraries.h"
#include "app/util/text.h"
#include "config/user_config.h"
#include "jvm/jvm_options.h"
#include "jvm/main_target.h"
#include "jvm/process_environment.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"
#include "runtime/jvm_library.h"
#include "runtime/pair_launcher.h"
#include "splash/splash_choice.h"
#include "ui/jre_not_found_dialog.h"

namespace {

// What the report says of the single-instance set-up.
const char* singleInstanceDecision(bool wanted, const SingleInstanceChannel& channel) {
    if (!wanted) return "single instance: off";
    if (!channel.singleInstance)
        return "single instance: on, but the channel cannot be used (another user holds it, or the running instance "
               "gave it up): this start runs alone";
    return channel.isFirstInstance ? "single instance: first instance (the channel is set up)"
                                   : "single instance: a second start, it hands its arguments to the running one";
}

// The executable's path in the process's code page. Outside UTF-8 mode a folder the code page cannot
// name is reported: its narrow name is a look-alike, another folder whose files must not be read.
bool readOwnPath(std::string& path) {
    WideText wide;
    DWORD error = ERROR_SUCCESS;
    if (!readModulePath(wide, error)) {
        showWindowsError(IDS_MODULE_PATH_FAILED, error);
        return false;
    }
    if (narrowExactly(wide, path)) return true;
    size_t folderLength = wide.length;
    while (folderLength > 0 && wide.chars[folderLength - 1] != L'\\') --folderLength;
    showCodePageError(IDS_NAME_OUTSIDE_CODE_PAGE, wideCopy(wide.c_str(), folderLength).c_str(),
                      static_cast<int>(GetACP()));
    return false;
}

}  // namespace

bool Launcher::initialize() {
    openDiagnosticReport();
    if (!readCommandLine(arguments)) {
        showCodePageError(IDS_COMMAND_LINE_OUTSIDE_CODE_PAGE, static_cast<int>(GetACP()), GetCommandLineW());
        return false;
    }
    if (!readOwnPath(modulePath)) return false;
    if (reportEnabled()) {
        reportLine("launcher: %s (%s)", modulePath.c_str(), kArchitectureName);
        for (const std::string& argument : arguments) reportLine("argument: %s", argument.c_str());
    }
    std::string configPath;
    if (!configPathFor(modulePath, configPath)) {
        reportLine("settings file: none (the launcher's path holds no '.')");
        return false;
    }
    // One reader for the whole start: each section of the file is read once.
    LayeredConfigFile config(configPath);
    if (!readSettings(config, modulePath, settings)) return false;
    reportPhase("settings");

    SecondaryMainTarget target{&vm, allowsIbmRuntime(settings.policy)};
    if (!setupSingleInstance(settings.singleInstance, modulePath, arguments, target, channel)) return false;
    reportLine("%s", singleInstanceDecision(settings.singleInstance, channel));
    reportPhase("single instance");
    if (channel.singleInstance && !channel.isFirstInstance) return true;

    std::string folder = folderOf(modulePath);
    if (settings.overrideWorkingDir) applyWorkingDirectory(folder);
    RuntimeSearch search{settings.policy, settings.jrePath, folder, settings.pairProduct, &settings.downloadLink};
    if (!resolveRuntime(search, {findPrivateRuntime, chooseRuntimeWithDialog}, runtime)) return false;
    reportPhase("runtime search");
    if (!runtime.pickedFolder.empty()) saveJrePath(settings, modulePath, runtime.pickedFolder);
    if (runtime.runPairProduct)
        reportLine("pair: the JVM library is for the other architecture: %s runs it", settings.pairProduct.c_str());
    else
        reportLine(settings.pairProduct.empty() ? "pair: no Pair Product" : "pair: not needed, this launcher hosts the JVM library");
    // The companion's own first instance runs the VM and answers: this process runs none, so it
    // must not hold the channel, or later starts would wait on it for an answer that never comes.
    if (runtime.runPairProduct) releaseSingleInstance(channel);
    return true;
}

int Launcher::run() {
    if (runtime.runPairProduct) return runPairProgram(settings.pairProduct, settings.pairReturnCode);
    if (channel.singleInstance && !channel.isFirstInstance) return waitForReply(channel);

    std::string libraryOption;
    if (!setupProcessEnvironment(runtime.jvmLibraryPath, settings.systemPath, settings.libraryPath,
                                 folderOf(modulePath), libraryOption))
        return -1;
    reportPhase("environment");
    bool noSplash = findArgument(arguments, "-nosplash") >= 0 || findArgument(arguments, "/nosplash") >= 0;
    // The main jar's manifest: its options go into the VM's creation, its picture into the splash.
    MainTarget target;
    if (!resolveMainTarget(settings, modulePath, runtime, noSplash ? nullptr : &settings.splash, target)) return -1;
    bool ownSplash = !noSplash && chooseSplash(settings.splash, runtime.jvmLibraryPath, nativeSplash);
    reportPhase("splash");
    if (!loadJvmLibrary(runtime.jvmLibraryPath, vm)) return -1;
    reportPhase("jvm.dll loaded");

    JvmRun jvm;
    jvm.main.mainClass = target.mainClass;
    jvm.main.mainModule = target.mainModule;
    jvm.main.arguments = std::move(arguments);  // nothing reads them after this
    jvm.main.startEvent = channel.startEvent.get();
    jvm.main.showExceptionDialog = settings.showExceptionDialog;
    jvm.main.staysInVm = allowsIbmRuntime(settings.policy);
    jvm.main.splash = &splashWindow;
    if (!assembleJvmOptions(settings, target, modulePath, libraryOption, jvm)) return -1;
    reportPhase("options");
    // The exception dialog would otherwise be the first window, on the JVM thread.
    if (jvm.main.showExceptionDialog) loadSystemLibraries(kDisplayLibraries);

    // The window system's start-up for the own splash takes as long as many a VM's creation (under
    // Wine it reads every installed font): the VM is created beside it. The JVM thread runs first,
    // as the splash's libraries hold the loader while they start; it may close the splash meanwhile.
    if (ownSplash)
        prepareSplashWindow(splashWindow, settings.splash.image, settings.splash.shadow, settings.splash.picture);
    JvmThread thread;
    startJvm(vm, jvm, thread, ownSplash);
    if (ownSplash) startSplashWindow(splashWindow);
    if (waitForJvm(thread) == 0) return 0;
    closeNativeSplash(nativeSplash);
    return -1;
}
