#include "runtime/candidate_report.h"

#include "app/util/architecture.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "runtime/jvm_library.h"

std::string registrySource(HKEY hive, const std::string& key, const wchar_t* value, bool otherArchitecture) {
    return joinText({hive == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\", key, " (",
                     otherArchitecture ? kOtherArchitectureName : kArchitectureName, " view)",
                     value ? ", value " : "", value ? narrowText(value, lstrlenW(value)) : std::string()});
}

std::string candidateLine(const std::string& source, const std::string& home, const JreCandidate& candidate,
                          const std::string& library, const char* kind, std::string_view why) {
    if (!kind) kind = entryExists(home + "bin\\javac.exe") ? "JDK" : "JRE";
    bool named = !library.empty();
    bool refused = !why.empty();
    return joinText({"runtime candidate (", source, "): ", home, candidate.versioned ? ", version " : ", no version",
                     candidate.versioned ? formatJavaVersion(candidate.version) : std::string(), ", ", kind,
                     named ? (candidate.serverVm ? ", server VM " : ", client VM ") : "", library,
                     named ? (isForeignJvmLibrary(library) ? " (" : " (not ") : "", named ? kOtherArchitectureName : "",
                     named ? ")" : "", ": ", refused ? "refused (" : candidate.favored ? "offered, favoured" : "offered",
                     why, refused ? ")" : ""});
}

std::string boundsText(const JvmSelectionPolicy& policy) {
    bool minimum = !isUnboundedVersion(policy.minJavaVersion);
    bool maximum = !isUnboundedVersion(policy.maxJavaVersion);
    return joinText({minimum ? "Minimum Version " : "no Minimum Version",
                     minimum ? formatJavaVersion(policy.minJavaVersion) : std::string(),
                     maximum ? ", Maximum Version " : ", no Maximum Version",
                     maximum ? formatJavaVersion(policy.maxJavaVersion) : std::string()});
}
