#include "ui/link_colours.h"

#include <climits>

#include "app/util/text.h"

int parseDecimal(const char* text) {
    const char* p = text;
    while (*p && hasCharacterType(p, C1_SPACE)) p = nextCharacter(p);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // ASCII digits only (C1_DIGIT also admits such as '\xB2', superscript two), held at INT_MAX.
    int value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value > (INT_MAX - (*p - '0')) / 10 ? INT_MAX : value * 10 + (*p - '0');
    return negative ? -value : value;
}

COLORREF parseColor(const char* text) {
    const COLORREF invalid = static_cast<COLORREF>(-1);
    int components[3];
    const char* p = text;
    for (int index = 0; index < 2; ++index) {
        const char* comma = findCharacter(p, ',');
        if (!comma) return invalid;
        components[index] = parseDecimal(p);
        if (components[index] == -1) return invalid;
        p = comma + 1;
    }
    if (!*p) return invalid;
    components[2] = parseDecimal(p);
    return (components[0] & 0xFF) | (components[1] & 0xFF) << 8 | (components[2] & 0xFF) << 16;
}
