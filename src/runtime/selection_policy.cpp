#include "runtime/selection_policy.h"

#include "app/util/text.h"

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

void applyJvmSource(JvmSelectionPolicy& policy, const std::string& source) {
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
    if (source.empty()) {
        policy.jdkWanted = true;
        policy.jreWanted = true;
        return;
    }
    policy.favorMode = false;
    policy.jdkWanted = false;
    policy.jreWanted = false;
    for (const Row& row : kRows) {
        if (equalsExact(source, row.name)) {
            policy.favorMode = row.favorMode;
            policy.jdkWanted = row.jdkWanted;
            policy.jreWanted = row.jreWanted;
            return;
        }
    }
}

void applyVmProvider(JvmSelectionPolicy& policy, const std::string& provider) {
    if (provider.empty()) return;
    for (const VmProvider& row : kVmProviderTable) {
        if (!equalsAnyCase(provider, row.name)) continue;
        policy.jrockitAllowed = row.jrockitAllowed;
        policy.jrockitFavored = row.jrockitFavored;
        policy.javaSoftAllowed = row.javaSoftAllowed;
        policy.javaSoftFavored = row.javaSoftFavored;
        policy.ibmAllowed = row.ibmAllowed;
        policy.ibmFavored = row.ibmFavored;
        return;
    }
}

}  // namespace

JvmSelectionPolicy parseSelectionPolicy(const SelectionPolicyTexts& texts) {
    JvmSelectionPolicy policy;
    policy.minJavaVersion = versionBound(texts.minimumVersion, 0);
    policy.maxJavaVersion = versionBound(texts.maximumVersion, 65535);
    policy.preferredVersions = splitList(texts.preferredVersions, ";");

    if (equalsExact(texts.jvmType, "server"))
        policy.jvmType = JvmType::Server;
    else if (equalsExact(texts.jvmType, "favor_server"))
        policy.jvmType = JvmType::FavorServer;
    else
        policy.jvmType = JvmType::Default;

    applyJvmSource(policy, texts.jvmSource);
    applyVmProvider(policy, texts.vmProvider);
    policy.modernRuntimes = !equalsAnyCase(texts.modernRuntimes, "No");
    return policy;
}

bool allowsIbmRuntime(const JvmSelectionPolicy& policy) { return policy.ibmAllowed || policy.ibmFavored; }
