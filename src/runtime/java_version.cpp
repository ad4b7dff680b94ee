#include "runtime/java_version.h"

#include <windows.h>

#include <climits>

#include "app/util/text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Steps over double-byte characters of the ANSI code page as whole characters.
const char* findDigit(const char* p) {
    while (*p && !isDigit(*p)) p = nextCharacter(p);
    return p;
}

}  // namespace

// "1.8.0_202" gives 1, 8, 0, 202, as any non-digits separate parts. "17" with fill 65535 gives 17
// followed by three times 65535.
bool parseJavaVersion(const std::string& text, int fill, JavaVersion& version) {
    version = JavaVersion();
    const char* p = findDigit(text.c_str());
    if (!*p) return false;

    JavaVersion result;
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        for (; isDigit(*p); ++p) {
            int digit = *p - '0';
            // Tested before multiplying, so value * 10 + digit cannot exceed INT_MAX.
            if (value > (INT_MAX - digit) / 10) return false;
            value = value * 10 + digit;
        }
        result.parts[i] = value;
        p = findDigit(p);
        if (!*p) {
            result.partCount = i + 1;
            break;
        }
        // Digits remain after the fourth part: the count 5 records that, but their value is
        // dropped.
        if (i == 3) result.partCount = 5;
    }
    for (int i = result.partCount; i < 4; ++i) result.parts[i] = fill;
    version = result;
    return true;
}

std::string formatJavaVersion(const JavaVersion& version) {
    int last = 3;
    while (last >= 0 && (version.parts[last] == 0 || version.parts[last] == 65535)) --last;
    if (last < 0) return "0.0.0.0";
    if (last == 0) last = 1;
    std::string text;
    for (int i = 0; i <= last; ++i) {
        if (i > 0) text += '.';
        text += decimalText(static_cast<unsigned>(version.parts[i]));
    }
    return text;
}

int compareJavaVersions(const JavaVersion& a, const JavaVersion& b) {
    // The first differing part decides; partCount plays no role, so "1.8" filled with 0 equals
    // "1.8.0".
    for (int i = 0; i < 4; ++i) {
        if (a.parts[i] < b.parts[i]) return -1;
        if (a.parts[i] > b.parts[i]) return 1;
    }
    return 0;
}

bool operator==(const JavaVersion& a, const JavaVersion& b) { return compareJavaVersions(a, b) == 0; }

bool operator!=(const JavaVersion& a, const JavaVersion& b) { return !(a == b); }

bool isUnboundedVersion(const JavaVersion& version) {
    bool zeros = true;
    bool maxima = true;
    for (int part : version.parts) {
        zeros = zeros && part == 0;
        maxima = maxima && part == 65535;
    }
    // The parts must be all 0 or all 65535; a mixture counts as a real bound.
    return zeros || maxima;
}

bool matchesVersionPattern(const JavaVersion& pattern, const JavaVersion& version) {
    // Trailing zero parts of the pattern are wildcards.
    int significant = 4;
    while (significant > 0 && pattern.parts[significant - 1] == 0) --significant;
    for (int i = 0; i < significant; ++i)
        if (pattern.parts[i] != version.parts[i]) return false;
    return true;
}

bool isWithinBounds(const JavaVersion& version, const JavaVersion& minimum, const JavaVersion& maximum) {
    return compareJavaVersions(version, minimum) >= 0 && compareJavaVersions(version, maximum) <= 0;
}
