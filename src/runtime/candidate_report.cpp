#include "runtime/candidate_report.h"

#include "app/util/architecture.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "messages/diagnostic_report.h"
#include "runtime/jvm_library.h"

std::string registrySource(HKEY hive, const char* key, const char* subkey, const wchar_t* value,
                           bool otherArchitecture) {
    return joinText({hive == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\", key, subkey, " (",
                     otherArchitecture ? kOtherArchitectureName : kArchitectureName, " view)",
                     value ? ", value " : "", value ? narrowText(value, lstrlenW(value)) : std::string()});
}

void reportCandidate(const char* source, const std::string& home, const JreCandidate& candidate,
                     const std::string& library, const char* kind, const char* why) {
    if (!kind) kind = entryExists(home + "bin\\javac.exe") ? "JDK" : "JRE";
    bool named = !library.empty();
    bool refused = *why != '\0';
    std::string version = candidate.versioned ? formatJavaVersion(candidate.version) : std::string();
    reportLine("runtime candidate (%s): %s%s%s, %s%s%s%s%s%s: %s%s%s", source, home.c_str(),
               candidate.versioned ? ", version " : ", no version", version.c_str(), kind,
               named ? (candidate.serverVm ? ", server VM " : ", client VM ") : "", library.c_str(),
               named ? (isForeignJvmLibrary(library) ? " (" : " (not ") : "", named ? kOtherArchitectureName : "",
               named ? ")" : "", refused ? "refused (" : candidate.favored ? "offered, favoured" : "offered", why,
               refused ? ")" : "");
}

namespace {

// The bounds as a policy states them: "Minimum Version 17, no Maximum Version".
std::string boundsText(const JvmSelectionPolicy& policy) {
    bool minimum = !isUnboundedVersion(policy.minJavaVersion);
    bool maximum = !isUnboundedVersion(policy.maxJavaVersion);
    return joinText({minimum ? "Minimum Version " : "no Minimum Version",
                     minimum ? formatJavaVersion(policy.minJavaVersion) : std::string(),
                     maximum ? ", Maximum Version " : ", no Maximum Version",
                     maximum ? formatJavaVersion(policy.maxJavaVersion) : std::string()});
}

}  // namespace

std::string refusalReason(Refusal refusal, const JreCandidate& candidate, const JvmSelectionPolicy& policy) {
    switch (refusal) {
    case Refusal::None: return std::string();
    case Refusal::RelativeHome: return "not a full path: a folder of the current directory";
    case Refusal::NoHome: return "no such folder";
    case Refusal::OutsideVersionBounds:
        return candidate.versioned ? "its version is outside " + boundsText(policy)
                                   : "no version, and Minimum Version or Maximum Version is given";
    case Refusal::NotWanted: return "JVM Source or VM Provider does not admit it";
    case Refusal::OtherArchitecture: return "looked for in the other architecture's search";
    default: return "no JVM library for the JVM Type";
    }
}
