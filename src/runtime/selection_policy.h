// The six "Java Runtime Environment" keys that steer which runtime is chosen.
#pragma once
#include <string>

enum class JvmType : int { Default = 0, Server = 1, FavorServer = 2 };

struct Launcher;

struct SelectionPolicyTexts {
    std::string minimumVersion;
    std::string maximumVersion;
    std::string preferredVersions;
    std::string jvmType;
    std::string jvmSource;
    std::string vmProvider;
};

// Turns the key values into the policy fields of the launcher.
void applySelectionPolicy(Launcher& launcher, const SelectionPolicyTexts& texts);
