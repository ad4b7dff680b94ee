// How the runtime search tells the diagnostic report about a runtime it looked at: where it came
// from, what it is, and whether it was offered, refused or taken. Called only while a report is
// written, so nothing is built or probed without one.
#pragma once
#include <windows.h>

#include <string>

#include "runtime/runtime_resolution.h"

// "HKLM\<key><subkey> (32-bit (x86) view)", with ", value <name>" when a value named the home.
std::string registrySource(HKEY hive, const char* key, const char* subkey, const wchar_t* value,
                           bool otherArchitecture);

// The line "runtime candidate (<source>): <home>, version .., JDK, client VM, x86 library: offered"
// (", favoured" for a favoured candidate), or with a reason why it is no candidate "...: refused
// (<why>)"; why is empty for a candidate. kind is "JDK" or "JRE" when the source tells; null: the
// home is looked at. library may be empty.
void reportCandidate(const char* source, const std::string& home, const JreCandidate& candidate,
                     const std::string& library, const char* kind, const char* why);

// What the line says of a refusal (the bounds as the policy states them for a version outside
// them); empty for a candidate.
std::string refusalReason(Refusal refusal, const JreCandidate& candidate, const JvmSelectionPolicy& policy);
