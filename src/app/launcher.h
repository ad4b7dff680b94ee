// The launcher of a process: the start-up, the run and the tear-down, each subsystem's state its own.
#pragma once
#include <string>
#include <vector>

#include "config/settings.h"
#include "jvm/jvm_loader.h"
#include "runtime/runtime_resolution.h"
#include "single_instance/single_instance.h"
#include "splash/native_splash.h"
#include "splash/splash_window.h"

struct Launcher {
    std::string modulePath;              // the executable's full path
    std::vector<std::string> arguments;  // for main: the command line's words after the first one
    Settings settings;
    RuntimeChoice runtime;
    // Torn down from the last member up: the own splash window closes, the VM is destroyed (which
    // waits for the application's last non-daemon thread), the channel shuts down, and the runtime's
    // splash library closes.
    NativeSplash nativeSplash;
    SingleInstanceChannel channel;
    JvmHost vm;
    SplashWindow splashWindow;

    // False ends the process with -1: no module path, nothing that names a main class, the channel
    // failed, or the user gave up on finding a runtime.
    bool initialize();
    // The exit code of the run.
    int run();
};
