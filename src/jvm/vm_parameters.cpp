#include "jvm/vm_parameters.h"

#include "app/util/text.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// End of the token that starts at position: the next blank outside a quoted group. A quote whose
// closing quote follows groups what lies between (a doubled closing quote closes on its second);
// an unmatched quote protects nothing. One pass: every character is looked at once.
size_t nextSeparator(const std::string& text, size_t position) {
    for (size_t i = position; i < text.size(); ++i) {
        if (isBlank(text[i])) return i;
        if (text[i] != '"') continue;
        size_t closing = text.find('"', i + 1);
        if (closing == std::string::npos) continue;  // no quote follows: the rest has none to look for
        if (closing + 1 < text.size() && text[closing + 1] == '"') ++closing;
        i = closing;
    }
    return text.size();
}

}  // namespace

VmParameters splitVmParameters(const std::string& text, MemoryFigures (*readMemory)()) {
    VmParameters parameters;
    size_t position = 0;
    for (;;) {
        while (position < text.size() && isBlank(text[position])) ++position;
        if (position >= text.size()) return parameters;
        size_t end = nextSeparator(text, position);
        processVmParameter(text.substr(position, end - position), readMemory, parameters);
        position = end;
    }
}

void processVmParameter(const std::string& token, MemoryFigures (*readMemory)(), VmParameters& parameters) {
    std::string option = unquoteToken(token);
    if (isPercentMemoryOption(option)) option = percentToKilobytes(option, readMemory());
    if (startsWith(option, "-Xss")) parameters.threadStackSize = stackSizeFromValue(option.substr(4));
    parameters.options.push_back(std::move(option));
}

std::string unquoteToken(const std::string& token) {
    std::string text;
    text.reserve(token.size());
    for (size_t i = 0; i < token.size();) {
        size_t closing = token[i] == '"' ? token.find('"', i + 1) : std::string::npos;
        if (closing == std::string::npos) {  // a plain character, or a lone quote that stays
            text += token[i++];
            continue;
        }
        if (closing + 1 < token.size() && token[closing + 1] == '"') ++closing;  // first one stays
        text.append(token, i + 1, closing - i - 1);
        i = closing + 1;
    }
    return text;
}

bool isPercentMemoryOption(const std::string& token) {
    if (!startsWith(token, "-Xms") && !startsWith(token, "-Xmx") && !startsWith(token, "-Xss")) return false;
    // The prefix test guarantees at least four characters, so back() has something to read.
    char last = token.back();
    return last == 'P' || last == 'p' || last == 'T' || last == 't';
}

std::string percentToKilobytes(const std::string& token, const MemoryFigures& memory) {
    NumberList parsed = parseNumberList(token);
    uint32_t percent = parsed.number(0);
    uint32_t minimum = parsed.number(1);
    uint32_t maximum = parsed.number(2);
    double factor = percent * 0.01;
    char unit = token.back();
    uint64_t base = (unit == 'P' || unit == 'p') ? memory.totalPhysical : memory.availableVirtual;
    double kilobytes = static_cast<double>(base / 1024) * factor;
    uint32_t size = kilobytes >= 4294967296.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(kilobytes);
    if (maximum != 0 && size > maximum * 1024u) size = maximum * 1024u;
    if (minimum * 1024u > size) size = minimum * 1024u;  // the minimum wins
    return token.substr(0, parsed.start) + decimalText(size) + 'K';
}

NumberList parseNumberList(const std::string& text, bool withLast) {
    NumberList result{text.size(), 0, {}};
    size_t start = text.find_first_of("0123456789:");
    if (start == std::string::npos) return result;
    result.start = start;
    result.count = 1;
    size_t end = text.size() - 1;
    if (withLast && text[end] >= '0' && text[end] <= '9') end = text.size();
    for (size_t i = start; i < end; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            if (result.count <= 3) {
                uint32_t& number = result.first[result.count - 1];
                number = number * 10u + static_cast<uint32_t>(c - '0');
            }
        } else if (c == ':') {
            ++result.count;
        }
    }
    return result;
}

uint32_t sizeUnitMultiplier(const std::string& value) {
    if (value.empty()) return 1;
    switch (value.back()) {
    case 'K':
    case 'k': return 1024u;
    case 'M':
    case 'm': return 1024u * 1024u;
    case 'G':
    case 'g': return 1024u * 1024u * 1024u;
    default: return 1;
    }
}

uint32_t stackSizeFromValue(const std::string& value) {
    NumberList parsed = parseNumberList(value, true);
    if (parsed.start != 0 || parsed.count != 1) return 0;
    return parsed.first[0] * sizeUnitMultiplier(value);
}
