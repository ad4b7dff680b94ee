// The Java runtime's own splash library.
#pragma once
#include <string>

using SplashCloseFunction = void(__cdecl*)();

// The runtime's splash library once started: its close function, called once at the latest when
// the start ends.
struct NativeSplash {
    SplashCloseFunction splashCloseEntry = nullptr;

    NativeSplash() = default;
    ~NativeSplash();
    NativeSplash(const NativeSplash&) = delete;
    NativeSplash& operator=(const NativeSplash&) = delete;
};

// Loads the library at libraryPath and has it show image, or the picture in bytes when there are any
// (image then names its entry in jar); false means the own window is to be used. Keeps the library's
// close function in splash.
bool startNativeSplash(const std::string& libraryPath, const std::string& image, NativeSplash& splash,
                       const std::string& jar = {}, const std::string& bytes = {});

// Has the library close its splash, once: the close function is cleared first.
void closeNativeSplash(NativeSplash& splash);
