#include "jvm/main_target.h"

#include "app/util/paths.h"
#include "config/settings.h"
#include "messages/error_reporter.h"
#include "runtime/runtime_resolution.h"

namespace {

const int kModulesRelease = 9;

std::string replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

}  // namespace

int javaFeatureRelease(const JavaVersion& version) {
    return version.parts[0] == 1 ? version.parts[1] : version.parts[0];
}

bool resolveMainTarget(const Settings& settings, const std::string& modulePath, const RuntimeChoice& runtime,
                       SplashSettings* splash, MainTarget& target) {
    // A runtime that names no version is given the module keys all the same: its VM decides.
    bool modular = !settings.mainModule.empty() || !settings.modulePath.empty();
    if (modular) {
        target.runtimeVersionKnown = chosenRuntimeVersion(runtime, target.runtimeVersion);
        if (target.runtimeVersionKnown && javaFeatureRelease(target.runtimeVersion) < kModulesRelease) {
            std::string home = folderOf(stripPathComponents(runtime.jvmLibraryPath, 2));
            showErrorFormatted(loadString(IDS_MODULES_NEED_JAVA_9).c_str(), home.c_str(),
                               formatJavaVersion(target.runtimeVersion).c_str());
            return false;
        }
    }
    if (!settings.mainJar.empty()) {
        bool needsMainClass = settings.mainClass.empty() && settings.mainModule.empty();
        std::string path = mainJarPath(settings.mainJar, folderOf(modulePath));
        std::string* picture = splash && splash->image.empty() ? &splash->picture : nullptr;
        if (!readMainJar(path, needsMainClass, picture, target.jar)) return false;
        if (picture && !picture->empty()) {
            splash->image = target.jar.manifest.splashImage;
            splash->jar = path;
        }
        const JarLaunchAttributes& manifest = target.jar.manifest;
        bool asksForOptions = !manifest.addExports.empty() || !manifest.addOpens.empty() || manifest.enableNativeAccess;
        if (asksForOptions && !modular) target.runtimeVersionKnown = chosenRuntimeVersion(runtime, target.runtimeVersion);
    }

    // A main module wins over "Main Class", which wins over the manifest's Main-Class.
    if (!settings.mainModule.empty()) {
        size_t slash = settings.mainModule.find('/');
        target.mainModule = settings.mainModule.substr(0, slash);
        if (slash != std::string::npos) target.mainClass = settings.mainModule.substr(slash + 1);
        target.command = settings.mainModule;
    } else if (!settings.mainClass.empty()) {
        target.mainClass = settings.mainClass;
        target.command = replaced(settings.mainClass, '/', '.');
    } else {
        target.mainClass = replaced(target.jar.manifest.mainClass, '.', '/');
        target.command = target.jar.path;
    }
    return true;
}
