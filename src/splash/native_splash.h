// The Java runtime's own splash library.
#pragma once
#include <string>

struct Launcher;

// Loads the library at libraryPath and has it show image; false means the own window is to be used.
// Keeps the library's close function in launcher.splashCloseEntry.
bool startNativeSplash(const std::string& libraryPath, const std::string& image, Launcher& launcher);

// Has the library close its splash, once: the close function is cleared first.
void closeNativeSplash(Launcher& launcher);
