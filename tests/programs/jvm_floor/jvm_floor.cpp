// The smallest Windows host of a JVM library: load it, create the VM on a thread of its
// own, call the main class's static main, leave the VM and destroy it. The floor against
// which the launcher's start-up is measured.
//   jvm_floor.exe JVM_DLL MAIN_CLASS [-S<picture.bmp>] [-C<folder>\<pattern>] [-J<vm option>...] [program arguments...]
// -S shows the picture in a popup window of a thread of its own, started right after the VM's thread,
// as a splash is: the window system's start-up and one window beside the VM's creation, and no more.
// -C lists the folder's matches of the pattern (FindFirstFileA) into "-Djava.class.path=", the
// first option: the work of a wildcard class path and no more.
#include <windows.h>

#include <jni.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);

// Carries the data between the two threads without a lock: main fills it before it creates the
// thread, runMain stores the VM in it, and main reads that after the thread has ended. It must
// outlive the thread.
struct Host {
    CreateJavaVm create = nullptr;
    std::vector<std::string> options;
    std::string mainClass;
    std::vector<std::string> arguments;
    JavaVM* vm = nullptr;
    int result = 1;
};

// Converts from the ANSI code page to UTF-16, since NewStringUTF would expect modified UTF-8. The
// first call only measures. The length is passed explicitly, so no terminator is counted, and an
// empty text gives n = 0 and an empty string.
jstring javaString(JNIEnv* env, const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], n);
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), n);
}

DWORD WINAPI runMain(void* parameter) {
    Host& host = *static_cast<Host*>(parameter);
    std::vector<JavaVMOption> options;
    // The options point into host.options, so those strings must stay unchanged while the VM is
    // created.
    for (std::string& o : host.options) options.push_back({&o[0], nullptr});
    // JNI_FALSE makes creation fail on an option that the VM does not recognise.
    JavaVMInitArgs args{JNI_VERSION_1_2, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    JNIEnv* env = nullptr;
    jint rc = host.create(&host.vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        std::fprintf(stderr, "jvm_floor: JNI_CreateJavaVM failed: %ld\n", static_cast<long>(rc));
        return 1;
    }
    jclass cls = env->FindClass(host.mainClass.c_str());
    jmethodID main = cls ? env->GetStaticMethodID(cls, "main", "([Ljava/lang/String;)V") : nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = main && stringClass
                             ? env->NewObjectArray(static_cast<jsize>(host.arguments.size()), stringClass, nullptr)
                             : nullptr;
    if (!array) {
        env->ExceptionDescribe();
        return 1;
    }
    for (size_t i = 0; i < host.arguments.size(); ++i)
        env->SetObjectArrayElement(array, static_cast<jsize>(i), javaString(env, host.arguments[i]));
    env->CallStaticVoidMethod(cls, main, array);
    // The check has to come first, because ExceptionDescribe also clears the exception.
    int result = env->ExceptionCheck() ? 1 : 0;
    if (result) env->ExceptionDescribe();
    // DestroyJavaVM waits for other attached non-daemon threads, so this one has to leave the VM.
    host.vm->DetachCurrentThread();
    return result;
}

// The splash of -S: the picture as the bitmap of a static control, centred on the screen. user32 is
// loaded here, so that the host without -S imports kernel32 alone, as before.
template <typename Function>
Function entry(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

DWORD WINAPI showPicture(void* parameter) {
    HMODULE user = LoadLibraryA("user32.dll");
    HMODULE gdi = LoadLibraryA("gdi32.dll");
    if (!user || !gdi) return 1;
    auto loadImage = entry<decltype(&LoadImageA)>(user, "LoadImageA");
    auto getObject = entry<decltype(&GetObjectA)>(gdi, "GetObjectA");
    auto metric = entry<decltype(&GetSystemMetrics)>(user, "GetSystemMetrics");
    auto createWindow = entry<decltype(&CreateWindowExA)>(user, "CreateWindowExA");
    auto sendMessage = entry<decltype(&SendMessageA)>(user, "SendMessageA");
    auto showWindow = entry<decltype(&ShowWindow)>(user, "ShowWindow");
    auto updateWindow = entry<decltype(&UpdateWindow)>(user, "UpdateWindow");
    auto getMessage = entry<decltype(&GetMessageA)>(user, "GetMessageA");
    auto dispatchMessage = entry<decltype(&DispatchMessageA)>(user, "DispatchMessageA");
    HANDLE bitmap = loadImage(nullptr, static_cast<const char*>(parameter), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    BITMAP size = {};
    if (!bitmap || !getObject(bitmap, sizeof size, &size)) return 1;
    HWND window = createWindow(WS_EX_TOOLWINDOW, "STATIC", nullptr, WS_POPUP | SS_BITMAP,
                               (metric(SM_CXSCREEN) - size.bmWidth) / 2, (metric(SM_CYSCREEN) - size.bmHeight) / 2,
                               size.bmWidth, size.bmHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return 1;
    sendMessage(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    showWindow(window, SW_SHOWNORMAL);
    updateWindow(window);
    MSG message;
    while (getMessage(&message, nullptr, 0, 0) > 0) dispatchMessage(&message);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: jvm_floor JVM_DLL MAIN_CLASS [-S<picture>] [-C<pattern>] [-J<vm option>...] "
                     "[arguments...]\n");
        return 2;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    if (!library) {
        std::fprintf(stderr, "jvm_floor: cannot load %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    Host host;
    host.create = entry<CreateJavaVm>(library, "JNI_CreateJavaVM");
    if (!host.create) {
        std::fprintf(stderr, "jvm_floor: no JNI_CreateJavaVM in %s\n", argv[1]);
        return 1;
    }
    host.mainClass = argv[2];
    for (char& c : host.mainClass)
        if (c == '.') c = '/';
    int i = 3;
    const char* picture = nullptr;
    if (i < argc && argv[i][0] == '-' && argv[i][1] == 'S') picture = argv[i++] + 2;
    if (i < argc && argv[i][0] == '-' && argv[i][1] == 'C') {
        const char* pattern = argv[i++] + 2;
        const char* name = std::strrchr(pattern, '\\');
        std::string folder(pattern, name ? name + 1 : pattern);
        std::string classPath = "-Djava.class.path=";
        WIN32_FIND_DATAA match;
        HANDLE search = FindFirstFileA(pattern, &match);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                classPath += folder;
                classPath += match.cFileName;
                classPath += ';';
            } while (FindNextFileA(search, &match));
            FindClose(search);
        }
        host.options.push_back(classPath);
    }
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == 'J'; ++i) host.options.push_back(argv[i] + 2);
    for (; i < argc; ++i) host.arguments.push_back(argv[i]);

    HANDLE thread = CreateThread(nullptr, 0, runMain, &host, 0, nullptr);
    if (!thread) return 1;
    if (picture) {
        HANDLE splash = CreateThread(nullptr, 0, showPicture, const_cast<char*>(picture), 0, nullptr);
        if (!splash) return 1;
        CloseHandle(splash);  // ends with the process
    }
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    if (host.vm) host.vm->DestroyJavaVM();
    return static_cast<int>(code);
}
