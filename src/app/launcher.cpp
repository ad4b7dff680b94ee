#include "app/launcher.h"

#include "app/command_line.h"
#include "config/config_file.h"
#include "jvm/jvm_loader.h"
#include "jvm/jvm_options.h"
#include "jvm/process_environment.h"
#include "messages/error_reporter.h"
#include "runtime/pair_launcher.h"
#include "runtime/runtime_resolution.h"
#include "single_instance/single_instance.h"
#include "splash/native_splash.h"
#include "splash/splash_choice.h"
#include "splash/splash_window.h"

namespace {
Launcher* processLauncher = nullptr;
}

Launcher* currentLauncher() { return processLauncher; }

Launcher::Launcher() { processLauncher = this; }

Launcher::~Launcher() {
    closeSplashWindow(*this);
    destroyJavaVm(*this);
    shutdownSingleInstance(*this);
    startEvent.reset();
    closeNativeSplash(*this);
    processLauncher = nullptr;
}

bool Launcher::initialize() {
    readCommandLine(*this);
    if (!readSettings(*this)) return false;
    if (!resolvePairProductPath(*this)) return false;
    if (!setupSingleInstance(*this)) return false;
    if (singleInstance && !isFirstInstance) return true;
    if (overrideWorkingDir) applyWorkingDirectory(*this);
    if (!resolveRuntime(*this)) return false;
    // The companion's own first instance runs the VM and answers: this process runs none, so it
    // must not hold the channel, or later starts would wait on it for an answer that never comes.
    if (runPairProduct) releaseSingleInstance(*this);
    return true;
}

int Launcher::run() {
    if (runPairProduct) return runPairProgram(*this);
    if (singleInstance && !isFirstInstance) return waitForReply(*this);

    if (!setupProcessEnvironment(*this)) return -1;
    bool noSplash = findArgument(arguments, "-nosplash") >= 0 || findArgument(arguments, "/nosplash") >= 0;
    if (!noSplash && !showSplash(*this)) return 0;
    if (!loadJvmLibrary(*this)) return -1;
    if (!assembleJvmOptions(*this)) return -1;
    if (runJvm(*this) == 0) return 0;
    closeNativeSplash(*this);
    return -1;
}

namespace {
// The executable does not move while it runs: the first start step reads its path, the others reuse it.
std::string knownModulePath;
}  // namespace

bool getModulePath(std::string& path) {
    if (knownModulePath.empty() && !readModulePath(MAX_PATH, knownModulePath)) return false;
    path = knownModulePath;
    return true;
}

bool readModulePath(DWORD bufferSize, std::string& path) {
    std::string buffer(bufferSize, '\0');
    DWORD length = GetModuleFileNameA(nullptr, &buffer[0], bufferSize);
    DWORD error = GetLastError();
    // A full buffer means the path was cut.
    if (length == 0 || length >= bufferSize) {
        if (length != 0 && error == ERROR_SUCCESS) error = ERROR_INSUFFICIENT_BUFFER;
        Launcher* launcher = currentLauncher();
        showWindowsError(launcher ? launcher->ownerWindow : nullptr, IDS_MODULE_PATH_FAILED, error);
        return false;
    }
    path.assign(buffer, 0, length);
    return true;
}

void stopThread(HANDLE thread, DWORD threadId) {
    DWORD code = STILL_ACTIVE;
    while (GetExitCodeThread(thread, &code) && code == STILL_ACTIVE) {
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, 10);
    }
}
