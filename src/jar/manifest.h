// A jar manifest's main section (META-INF/MANIFEST.MF), and what `java -jar` takes from it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// One "Name: value" header, continuation lines joined.
struct ManifestHeader {
    std::string name;
    std::string value;  // UTF-8, as the manifest holds it
};

// Parses the main section: the headers up to the first empty line. Lines end in CR LF, LF or CR and
// are continued by lines that begin with a space; a last line without its line break is not part of
// the manifest. False, with the number of the line (from 1), for a line that is no header or a
// continuation with nothing to continue.
bool parseManifest(const std::string& text, std::vector<ManifestHeader>& headers, size_t& badLine);

// The text holds the whole main section (it has an empty line): the rest need not be read. from: the
// bytes before it were looked at already.
bool holdsMainSection(const std::string& text, size_t from = 0);

// The value of the last header of that name, ASCII letters compared in any case; null without one.
const std::string* manifestValue(const std::vector<ManifestHeader>& headers, const char* name);

// What starting the jar as an application takes from its manifest.
struct JarLaunchAttributes {
    std::string mainClass;                // Main-Class, blanks around it removed; empty without one
    std::vector<std::string> addExports;  // the "module/package" entries of Add-Exports
    std::vector<std::string> addOpens;    // and of Add-Opens
    bool enableNativeAccess = false;      // Enable-Native-Access: ALL-UNNAMED
    std::string splashImage;              // SplashScreen-Image: the name of the picture's entry
};

JarLaunchAttributes launchAttributes(const std::vector<ManifestHeader>& headers);
