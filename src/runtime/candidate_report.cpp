#include "runtime/candidate_report.h"

#include "app/util/architecture.h"
#include "app/util/paths.h"
#include "runtime/jvm_library.h"

std::string registrySource(HKEY hive, const std::string& key, const char* value, bool otherArchitecture) {
    std::string text = (hive == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\") + key + " (" +
                       (otherArchitecture ? kOtherArchitectureName : kArchitectureName) + " view)";
    return value ? text + ", value " + value : text;
}

std::string candidateLine(const char* verdict, const std::string& source, const std::string& home,
                          const JreCandidate& candidate, const std::string& library, const char* kind,
                          const std::string& why) {
    std::string line = "runtime candidate (" + source + "): " + home;
    line += candidate.versioned ? ", version " + formatJavaVersion(candidate.version) : std::string(", no version");
    if (!kind) kind = entryExists(home + "bin\\javac.exe") ? "JDK" : "JRE";
    line += std::string(", ") + kind;
    if (!library.empty()) {
        line += candidate.serverVm ? ", server VM " : ", client VM ";
        line += library + (isForeignJvmLibrary(library) ? " (" + std::string(kOtherArchitectureName) + ")"
                                                        : " (" + std::string(kArchitectureName) + " or unreadable)");
    }
    line += std::string(": ") + verdict;
    return why.empty() ? line : line + " (" + why + ")";
}

std::string boundsText(const JvmSelectionPolicy& policy) {
    std::string minimum = isUnboundedVersion(policy.minJavaVersion)
                              ? std::string("no Minimum Version")
                              : "Minimum Version " + formatJavaVersion(policy.minJavaVersion);
    std::string maximum = isUnboundedVersion(policy.maxJavaVersion)
                              ? std::string("no Maximum Version")
                              : "Maximum Version " + formatJavaVersion(policy.maxJavaVersion);
    return minimum + ", " + maximum;
}
