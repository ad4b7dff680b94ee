#include "jvm/vm_parameters.h"

#include "app/util/text.h"

namespace {

// End of the token that starts at position: the next space outside a quoted group.
size_t nextSeparator(const std::string& text, size_t position) {
    size_t quote = text.find('"', position);
    size_t space = text.find(' ', position);
    while (quote != std::string::npos) {
        if (space == std::string::npos) return text.size();
        if (space < quote) return space;
        size_t closing = text.find('"', quote + 1);
        if (closing == std::string::npos) return space;  // an unmatched quote protects nothing
        if (closing + 1 < text.size() && text[closing + 1] == '"') ++closing;
        quote = text.find('"', closing + 1);
        space = text.find(' ', closing + 1);
    }
    return space == std::string::npos ? text.size() : space;
}

}  // namespace

VmParameters splitVmParameters(const std::string& text, MemoryFigures (*readMemory)()) {
    VmParameters parameters;
    size_t position = 0;
    for (;;) {
        while (position < text.size() && text[position] == ' ') ++position;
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
    std::string text = token;
    size_t position = 0;
    for (;;) {
        size_t opening = text.find('"', position);
        if (opening == std::string::npos) break;
        size_t closing = text.find('"', opening + 1);
        if (closing == std::string::npos) break;
        if (closing + 1 < text.size() && text[closing + 1] == '"') ++closing;  // first one stays
        std::string inner = text.substr(opening + 1, closing - opening - 1);
        text.replace(opening, closing - opening + 1, inner);
        position = opening + inner.size();
    }
    return text;
}

bool isPercentMemoryOption(const std::string& token) {
    if (!startsWith(token, "-Xms") && !startsWith(token, "-Xmx") && !startsWith(token, "-Xss")) return false;
    char last = token.back();
    return last == 'P' || last == 'p' || last == 'T' || last == 't';
}

std::string percentToKilobytes(const std::string& token, const MemoryFigures& memory) {
    NumberList parsed = parseNumberList(token);
    auto number = [&](size_t i) { return i < parsed.numbers.size() ? parsed.numbers[i] : 0u; };
    uint32_t percent = number(0);
    uint32_t minimum = number(1);
    uint32_t maximum = number(2);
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
    NumberList result{text.size(), {}};
    size_t start = text.find_first_of("0123456789:");
    if (start == std::string::npos) return result;
    result.start = start;
    result.numbers.push_back(0);
    size_t end = text.size() - 1;
    if (withLast && text[end] >= '0' && text[end] <= '9') end = text.size();
    for (size_t i = start; i < end; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            result.numbers.back() = result.numbers.back() * 10u + static_cast<uint32_t>(c - '0');
        else if (c == ':')
            result.numbers.push_back(0);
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
    if (parsed.start != 0 || parsed.numbers.size() != 1) return 0;
    return parsed.numbers[0] * sizeUnitMultiplier(value);
}
