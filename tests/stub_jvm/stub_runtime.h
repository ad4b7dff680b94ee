// Test-side helpers for the stand-in jvm.dll: put a runtime into a fixture folder, script it and
// read what it recorded. Header only; used by the integration and desktop tests.
#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "app/util/text.h"
#include "uia/uia.h"

namespace stubjvm {

// The built stand-in of the launcher's architecture; variant "" (full), "no_default_args" or "no_create".
inline std::string libraryPath(const std::string& variant = "",
                               const uia::LauncherArchitecture& architecture = uia::launcherArchitecture()) {
    return uia::runtimeBinDir(architecture) + "stub_jvm\\" + (variant.empty() ? "" : variant + "\\") + "jvm.dll";
}

// Makes fixture\home a runtime home: bin\java.dll (an empty marker file) and bin\<vm>\jvm.dll with
// its jvm.ini holding `control` (lines "key=value" of section [jvm]). Returns the folder of jvm.dll,
// ending with a backslash: jvm.ini and jvm.log are there.
inline std::string installRuntime(const uia::Fixture& fixture, const std::string& home = "jre",
                                  const std::string& control = "", const std::string& vm = "client",
                                  const std::string& variant = "",
                                  const uia::LauncherArchitecture& architecture = uia::launcherArchitecture()) {
    std::string folder = home + "\\bin\\" + vm + "\\";
    fixture.makeDir(folder);
    fixture.write(home + "\\bin\\java.dll", "");
    fixture.copyIn(libraryPath(variant, architecture), folder + "jvm.dll");
    fixture.write(folder + "jvm.ini", "[jvm]\r\n" + control);
    return fixture.path(folder);
}

// The log's lines, in order (empty when there is none yet).
inline std::vector<std::string> readLog(const std::string& libraryFolder) {
    return splitList(uia::readFile(libraryFolder + "jvm.log"), "\n");
}

// Undoes the log's \xHH escapes of control characters.
inline std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size() && isxdigit((unsigned char)text[i + 2]) &&
            isxdigit((unsigned char)text[i + 3])) {
            out += (char)std::stoi(text.substr(i + 2, 2), nullptr, 16);
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The values of every line "event value", in order, unescaped.
inline std::vector<std::string> values(const std::vector<std::string>& lines, const std::string& event) {
    std::vector<std::string> found;
    std::string prefix = event + " ";
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(unescape(line.substr(prefix.size())));
    return found;
}

// The value of the first line "event value", or fallback.
inline std::string value(const std::vector<std::string>& lines, const std::string& event,
                         const std::string& fallback = "") {
    std::vector<std::string> found = values(lines, event);
    return found.empty() ? fallback : found.front();
}

// What a start of the launcher ended with: its exit code, the texts of its message boxes (each one
// dismissed) and what the stand-in at libraryFolder logged.
struct Outcome {
    int exitCode = 0;
    std::vector<std::string> messages;
    std::vector<std::string> log;
};

inline Outcome runLauncher(const std::string& exe, const std::string& arguments, const uia::Environment& environment,
                           const std::string& cwd, const std::string& libraryFolder) {
    Outcome outcome;
    uia::Process process = uia::startLauncher(exe, arguments, environment, cwd);
    outcome.messages = uia::dismissAllMessageBoxes(process);
    outcome.exitCode = process.exitCode();
    outcome.log = readLog(libraryFolder);
    return outcome;
}

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace stubjvm
