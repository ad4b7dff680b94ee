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

std::wstring widenText(const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string narrowText(const std::wstring& text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string narrow(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length, nullptr,
                            nullptr);
    return narrow;
}
