#include "app/text.h"

const char* findCharacter(const char* text, char c) {
    for (const char* p = text; *p; p = CharNextA(p))
        if (*p == c) return p;
    return nullptr;
}

bool hasCharacterType(const char* p, WORD flag) {
    if (IsDBCSLeadByte(static_cast<BYTE>(*p))) return false;
    WORD type = 0;
    return GetStringTypeExA(GetThreadLocale(), CT_CTYPE1, p, 1, &type) && (type & flag);
}
