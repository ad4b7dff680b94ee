// The settings pass of start-up: every key of the configuration, read once into one value.
#pragma once
#include <string>

#include "config/config_file.h"
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"

// Section "Display".
struct SplashSettings {
    std::string image;         // "Splash Screen"; empty: no splash
    bool shadow = false;       // "Splash Screen Shadow" is "true" (in any letter case)
    bool preferNative = false; // "Preffer Native Splash Screen" is "Yes": the runtime's splash library
    // Set by the start when the INI names no picture and the main jar's manifest does: the picture's
    // bytes, image then being its entry name in that jar.
    std::string jar;
    std::string picture;
};

struct Settings {
    std::string configPath;  // the file read
    // Section "Product Information": they name the per-user copy's folders.
    std::string productName;
    std::string productCode;
    // Section "Java Runtime Environment".
    JvmSelectionPolicy policy;
    std::string jrePath;      // the saved runtime folder, the per-user copy's when there is one
    std::string mainClass;    // dots turned into slashes
    std::string mainJar;      // as written: resolved when the start reads it
    std::string mainModule;   // "module" or "module/class"
    std::string systemPath;
    std::string libraryPath;
    std::string vmParameters;
    DownloadLink downloadLink;  // "Download Page" and "Download Text": the "JRE Not Found" dialog's link
    // Section "Application".
    bool isService = false;
    bool singleInstance = false;  // "Single Instance" is "yes" (in any letter case), and not a service
    bool showExceptionDialog = false;
    bool overrideWorkingDir = false;
    std::string pairProduct;  // a full path (a relative one is taken from the launcher's folder)
    bool pairReturnCode = false;
    bool embeddedJar = false;
    std::string outputFile;  // as written: expanded when the VM starts
    std::string errorFile;
    std::string commandArguments;  // "Cmd"
    // Section "Class Path".
    std::string classPath;
    std::string modulePath;  // "Module Path": a list like the class path
    SplashSettings splash;
};

// Reads every key through config for the executable at modulePath into settings, which holds the
// defaults (as constructed); false (its message shown) when none of "Main Class", "Main Jar" and
// "Main Module" names what to run, or a key of the runtime choice holds a word it does not take. A
// key that takes fixed words matches them in any letter case; one that holds none of them is
// reported.
bool readSettings(SettingsSource& config, const std::string& modulePath, Settings& settings);

// For a message about a key that is empty: the file read, and whether it lacks the file, the
// section or the key (with the keys of that section the launcher does not know).
std::string explainMissingSetting(SettingsSource& config, const wchar_t* section, const wchar_t* key);
