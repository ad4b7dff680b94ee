#include "config/config_file.h"

#include <windows.h>

#include "app/launcher.h"

std::string narrowName(const wchar_t* name) {
    int length = WideCharToMultiByte(CP_THREAD_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string text(length - 1, '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, name, -1, &text[0], length, nullptr, nullptr);
    return text;
}

std::string ConfigFile::getValue(const wchar_t* section, const wchar_t* key) {
    return readValue(narrowName(section), narrowName(key));
}

std::string ConfigFile::readValue(const std::string& sectionName, const std::string& keyName) {
    std::string buffer;
    for (DWORD size = 256;; size *= 2) {
        buffer.assign(size, '\0');
        DWORD length = GetPrivateProfileStringA(sectionName.c_str(), keyName.c_str(), "", &buffer[0], size,
                                                path_.c_str());
        if (length != size - 1) {
            buffer.resize(length);
            return buffer;
        }
    }
}

std::vector<std::string> ConfigFile::getSectionNames() {
    std::string buffer;
    for (DWORD size = 256;; size *= 2) {
        buffer.assign(size, '\0');
        DWORD length = GetPrivateProfileSectionNamesA(&buffer[0], size, path_.c_str());
        if (length == size - 2) continue;
        std::vector<std::string> names;
        for (size_t at = 0; at < length;) {
            size_t end = buffer.find('\0', at);
            if (end == std::string::npos || end > length) end = length;
            if (end > at) names.push_back(buffer.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
}

void ConfigFile::setValue(const wchar_t* section, const wchar_t* key, const std::string& value) {
    WritePrivateProfileStringA(narrowName(section).c_str(), narrowName(key).c_str(), value.c_str(),
                               path_.c_str());
}

std::string LayeredConfigFile::getValue(const wchar_t* section, const wchar_t* key) {
    std::string sectionName = narrowName(section), keyName = narrowName(key);
    std::string value = readValue(sectionName, keyName);
    if (!value.empty()) return value;
    value = readValue(sectionName + "+", keyName);
    if (value.empty() || value[0] == ' ') return value;
    return " " + value;
}

bool configPathFor(const std::string& programPath, std::string& path) {
    const char* lastDot = nullptr;
    for (const char* p = programPath.c_str(); *p; p = CharNextA(p))
        if (*p == '.') lastDot = p;
    if (!lastDot) return false;
    path.assign(programPath.c_str(), lastDot + 1);
    path += "ini";
    return true;
}

bool getConfigPath(const Launcher&, std::string& path) {
    std::string modulePath;
    if (!getModulePath(modulePath)) return false;
    return configPathFor(modulePath, path);
}

std::vector<std::string> splitList(const std::string& text, const std::string& separator) {
    std::vector<std::string> list;
    if (text.empty()) return list;
    if (separator.empty()) {
        list.push_back(text);
        return list;
    }
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* position = begin;
    while (position < end) {
        const char* found = nullptr;
        for (const char* p = position; p < end;) {
            if (text.compare(p - begin, separator.size(), separator) == 0) {
                found = p;
                break;
            }
            // CharNextA does not move at a NUL, which the text may hold.
            const char* next = CharNextA(p);
            p = next > p ? next : p + 1;
        }
        if (!found) {
            list.emplace_back(position, end);
            break;
        }
        list.emplace_back(position, found);
        position = found + separator.size();
    }
    return list;
}

bool equalsExact(const std::string& value, const char* expected) { return lstrcmpA(value.c_str(), expected) == 0; }

bool equalsAnyCase(const std::string& value, const char* expected) {
    return lstrcmpiA(value.c_str(), expected) == 0;
}
