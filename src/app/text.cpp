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

bool containsAnyCase(const char* text, const char* word) {
    int length = lstrlenA(word);
    int left = lstrlenA(text);
    for (const char* p = text; left - static_cast<int>(p - text) >= length; p = CharNextA(p)) {
        if (CompareStringA(GetThreadLocale(), NORM_IGNORECASE, p, length, word, length) == CSTR_EQUAL) return true;
        if (!*p) break;
    }
    return false;
}
