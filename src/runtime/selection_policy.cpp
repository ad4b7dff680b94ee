/*
 * Translates the configured texts into launcher fields by exact comparison and table lookup.
 * applySelectionPolicy is the only entry point; its helpers write straight into the Launcher, so
 * the policy has to be applied before a runtime search reads those fields. Nothing reports an
 * unrecognised text: each setting has its own fallback instead.
 */
#include "runtime/selection_policy.h"

#include "app/launcher.h"
#include "config/config_file.h"

namespace {

struct VmProvider {
    const char* name;
    bool jrockitAllowed;
    bool jrockitFavored;
    bool javaSoftAllowed;
    bool javaSoftFavored;
    bool ibmAllowed;
    bool ibmFavored;
};

// A favoured vendor is also allowed in its row. The "favor_" rows admit all three vendors and
// favour one, while "jrockit" and "ibm" shut the others out.
const VmProvider kVmProviderTable[] = {
    {"", false, false, true, true, false, false},
    {"jrockit", true, true, false, false, false, false},
    {"ibm", false, false, false, false, true, true},
    {"favor_sun", true, false, true, true, true, false},
    {"favor_jrockit", true, true, true, false, true, false},
    {"favor_ibm", true, false, true, false, true, true},
    {"any", true, false, true, false, true, false},
};

JavaVersion versionBound(const std::string& text, int fill) {
    JavaVersion version;
    if (equalsExact(text, "any")) {
        for (int& part : version.parts) part = fill;
        version.partCount = 4;
    } else {
        parseJavaVersion(text, fill, version);
    }
    return version;
}

void applyJvmSource(Launcher& launcher, const std::string& source) {
    struct Row {
        const char* name;
        bool favorMode;
        bool jdkWanted;
        bool jreWanted;
    };
    static const Row kRows[] = {
        {"only_JRE", false, false, true},
        {"only_JDK", false, true, false},
        {"favor_JRE", true, false, true},
        {"favor_JDK", true, true, false},
    };
    // No text means both kinds are wanted, and favorMode keeps the value it had.
    if (source.empty()) {
        launcher.jdkWanted = true;
        launcher.jreWanted = true;
        return;
    }
    // Cleared before the lookup, so a text that matches no row, including one in different case,
    // leaves neither kind wanted.
    launcher.favorMode = false;
    launcher.jdkWanted = false;
    launcher.jreWanted = false;
    for (const Row& row : kRows) {
        if (equalsExact(source, row.name)) {
            launcher.favorMode = row.favorMode;
            launcher.jdkWanted = row.jdkWanted;
            launcher.jreWanted = row.jreWanted;
            return;
        }
    }
}

// Case is ignored here, unlike in the other settings. Empty or unknown text leaves the launcher's
// six vendor flags as they were.
void applyVmProvider(Launcher& launcher, const std::string& provider) {
    if (provider.empty()) return;
    for (const VmProvider& row : kVmProviderTable) {
        if (!equalsAnyCase(provider, row.name)) continue;
        launcher.jrockitAllowed = row.jrockitAllowed;
        launcher.jrockitFavored = row.jrockitFavored;
        launcher.javaSoftAllowed = row.javaSoftAllowed;
        launcher.javaSoftFavored = row.javaSoftFavored;
        launcher.ibmAllowed = row.ibmAllowed;
        launcher.ibmFavored = row.ibmFavored;
        return;
    }
}

}  // namespace

void applySelectionPolicy(Launcher& launcher, const SelectionPolicyTexts& texts) {
    launcher.minJavaVersion = versionBound(texts.minimumVersion, 0);
    launcher.maxJavaVersion = versionBound(texts.maximumVersion, 65535);
    launcher.preferredVersions = splitList(texts.preferredVersions, ";");

    // Empty or unknown text falls through to Default.
    if (equalsExact(texts.jvmType, "server"))
        launcher.jvmType = JvmType::Server;
    else if (equalsExact(texts.jvmType, "favor_server"))
        launcher.jvmType = JvmType::FavorServer;
    else
        launcher.jvmType = JvmType::Default;

    applyJvmSource(launcher, texts.jvmSource);
    applyVmProvider(launcher, texts.vmProvider);
}
