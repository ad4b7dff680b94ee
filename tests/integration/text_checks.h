// Checks on the texts a start leaves behind: message boxes, the VM's streams, the stand-in's log.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "uia/uia.h"

namespace textcheck {

// part occurs in text; a failure shows the whole text.
inline ::testing::AssertionResult Contains(const std::string& text, const std::string& part) {
    if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << part << "\" not in:\n" << text;
}

// An expected text with "{dir}" standing for the fixture's folder (ending in a backslash).
inline std::string inFixture(std::string text, const uia::Fixture& fixture) {
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at))
        text.replace(at, 5, fixture.dir());
    return text;
}

}  // namespace textcheck
