// Java version numbers: parsing, formatting and the comparisons on any text.
#include <cstdint>
#include <string>

#include "runtime/java_version.h"
#include "win32_stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t half = text.find('\n');
    std::string first = text.substr(0, half), second = half == std::string::npos ? "" : text.substr(half + 1);
    JavaVersion a, b;
    bool parsedA = parseJavaVersion(first, 0, a);
    parseJavaVersion(second, 9999, b);
    if (parsedA) {
        JavaVersion again;
        parseJavaVersion(formatJavaVersion(a), 0, again);
    }
    compareJavaVersions(a, b);
    matchesVersionPattern(a, b);
    isWithinBounds(a, b, a);
    isUnboundedVersion(b);
    return 0;
}
