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

// Which texts name none of their key's words (compared in any letter case), or for a bound, are
// neither "any" nor a version. An empty text is always understood.
struct PolicyRejects {
    bool minimumVersion = false;
    bool maximumVersion = false;
    bool jvmType = false;
    bool jvmSource = false;
    bool vmProvider = false;
    bool modernRuntimes = false;
    std::vector<std::string> preferredVersions;  // the entries that are no version
};

// The policy the key values give; an unknown word leaves what an empty value gives, except for
// "JVM Source", which then searches no family.
JvmSelectionPolicy parseSelectionPolicy(const SelectionPolicyTexts& texts, PolicyRejects* rejects = nullptr);

// The words of a key, for a message: "server, favor_server, client".
std::string jvmTypeWords();
std::string jvmSourceWords();
std::string vmProviderWords();
std::string modernRuntimesWords();

// An IBM runtime may be chosen: its threads stay in the VM once they entered it.
bool allowsIbmRuntime(const JvmSelectionPolicy& policy);
