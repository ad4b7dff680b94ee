// The one context object of a launcher process.
#pragma once
#include <windows.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "app/owned_resource.h"
#include "config/config_file.h"
#include "runtime/java_version.h"
#include "runtime/selection_policy.h"

// Callbacks for the end of the VM, which a Launcher reaches through its raw exitListener pointer.
class ExitListener {
public:
    virtual void onExit(jint code) = 0;
    virtual void onAbort() = 0;

protected:
    // Protected and not virtual, so no outside code can delete a listener through this type; the
    // pointer in Launcher borrows the object and never frees it.
    ~ExitListener() = default;
};

struct SplashScreenWindow;
struct SingleInstanceBlock;

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);
using GetDefaultJavaVmInitArgsFunction = jint(JNICALL*)(void*);
using SplashCloseFunction = void(__cdecl*)();

// The call operator is only declared here, so this header can hold the window in a unique_ptr
// while its type is still incomplete; the body needs the full type.
struct SplashWindowDeleter {
    void operator()(SplashScreenWindow* window) const;
};

// The constructor publishes this object through currentLauncher, so only one may exist at a time.
// The destructor shuts the parts down in a fixed order, the splash window before the VM and the
// native splash last; only then are the remaining members destroyed, in reverse order of
// declaration.
struct Launcher {
    ExitListener* exitListener = nullptr;
    UniqueHandle splashThread;
    DWORD splashThreadId = 0;
    std::string splashImage;
    std::string splashShadow;
    JvmType jvmType = JvmType::Default;
    std::string jvmLibraryPath;
    JavaVM* javaVm = nullptr;
    JNIEnv* jniEnv = nullptr;
    std::string mainClass;
    JavaVersion selectedJavaVersion;
    JavaVersion minJavaVersion;
    JavaVersion maxJavaVersion;
    std::vector<std::string> arguments;
    std::unique_ptr<SplashScreenWindow, SplashWindowDeleter> splashWindow;
    HWND volatile ownerWindow = nullptr;
    bool isService = false;
    bool jdkWanted = false;
    bool jreWanted = false;
    bool favorMode = true;
    bool jrockitAllowed = false;
    bool javaSoftAllowed = true;
    bool ibmAllowed = false;
    bool jrockitFavored = false;
    bool javaSoftFavored = true;
    bool ibmFavored = false;
    bool modernRuntimes = true;
    std::string productName;
    std::string productCode;
    std::vector<std::string> jvmOptions;
    std::vector<std::string> preferredVersions;
    std::string jrePath;
    std::string libraryPath;
    // Declared before mappingHandle, so any handle still held closes first and the view is
    // unmapped after it. Windows permits this, since a mapped view keeps its section alive.
    UniqueView sharedBlock;
    UniqueHandle mappingHandle;
    UniqueHandle listenerThread;
    DWORD listenerThreadId = 0;
    UINT channelMessage = 0;
    // Read together with singleInstance: a start that has that set and this clear skips runtime
    // resolution and only waits for a reply.
    bool isFirstInstance = false;
    bool singleInstance = false;
    std::string outputFile;
    std::string errorFile;
    std::string systemPath;
    std::string commandArguments;
    std::string pairProduct;
    bool pairReturnCode = false;
    bool showExceptionDialog = false;
    bool overrideWorkingDir = false;
    DWORD threadStackSize = 0;
    SplashCloseFunction splashCloseEntry = nullptr;
    UniqueHandle startEvent;
    bool runPairProduct = false;
    CreateJavaVmFunction createJavaVmEntry = nullptr;
    GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgsEntry = nullptr;
    // The configuration's sections as this start read them, shared by its readers.
    std::vector<ConfigSection> configSections;

    Launcher();
    ~Launcher();
    // currentLauncher holds the object's address, so it can be neither copied nor moved.
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // True does not always mean that a runtime was found: a later single instance returns true
    // before that step.
    bool initialize();
    // Call only after initialize returned true. The companion program is tested first, then the
    // waiting instance; only what remains starts a VM.
    int run();
};

// The launcher of this process, set by its constructor (null before and after).
Launcher* currentLauncher();

// Full path of the running executable; shows message 202/208 on failure.
bool getModulePath(std::string& path);
// bufferSize includes the terminating null: with 260, a path of 259 characters fits, while a
// returned length of 260 means it was cut. On failure path is left unchanged.
bool readModulePath(DWORD bufferSize, std::string& path);

// Posts WM_QUIT to a thread until it has ended.
void stopThread(HANDLE thread, DWORD threadId);
