// The "Java Runtime Environment" keys that steer which runtime is chosen, as one policy.
#pragma once
#include <string>
#include <vector>

#include "runtime/java_version.h"

enum class JvmType : int { Default = 0, Server = 1, FavorServer = 2 };

// Without "JVM Source" and "VM Provider" both runtime kinds of the JavaSoft families are searched.
struct JvmSelectionPolicy {
    JavaVersion minJavaVersion;
    JavaVersion maxJavaVersion;
    std::vector<std::string> preferredVersions;
    JvmType jvmType = JvmType::Default;
    bool jdkWanted = false;
    bool jreWanted = false;
    bool favorMode = true;
    bool jrockitAllowed = false;
    bool javaSoftAllowed = true;
    bool ibmAllowed = false;
    bool jrockitFavored = false;
    bool javaSoftFavored = true;
    bool ibmFavored = false;
    bool modernRuntimes = true;  // today's installers' keys, JAVA_HOME and the Path are searched too
};

struct SelectionPolicyTexts {
    std::string minimumVersion;
    std::string maximumVersion;
    std::string preferredVersions;
    std::string jvmType;
    std::string jvmSource;
    std::string vmProvider;
    std::string modernRuntimes;
};

// The policy the key values give.
JvmSelectionPolicy parseSelectionPolicy(const SelectionPolicyTexts& texts);

// An IBM runtime may be chosen: its threads stay in the VM once they entered it.
bool allowsIbmRuntime(const JvmSelectionPolicy& policy);
