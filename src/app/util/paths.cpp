#include "app/util/paths.h"

#include <windows.h>

#include <cstdint>

#include "app/util/owned_resource.h"
#include "app/util/text.h"

namespace {

// The length from which a path needs its long form: CreateDirectory leaves room for a file name of
// 8.3 characters in the 260 of MAX_PATH.
const size_t kLongPathLength = MAX_PATH - 12;

}  // namespace

WideText filePath(const std::string& path) {
    WideText wide = widenText(path);
    if (wide.length < kLongPathLength || startsWith(path, "\\\\?\\")) return wide;
    // The long form is taken as written, so it is made full and free of "." and ".." first.
    WideText full;
    if (!fullPathOf(wide, full)) return wide;
    if (full.chars[0] == L'\\' && full.chars[1] == L'\\')
        return wideJoin(L"\\\\?\\UNC", 7, full.c_str() + 1, full.length - 1);
    if (full.chars[1] == L':') return wideJoin(L"\\\\?\\", 4, full.c_str(), full.length);
    return wide;
}

bool fullPathOf(const WideText& path, WideText& full) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    full.chars.reset(new wchar_t[size]);
    DWORD length = GetFullPathNameW(path.c_str(), size, full.chars.get(), nullptr);
    full.length = length;
    return length != 0 && length < size;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    UniqueFile file(CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    bytes.clear();
    char chunk[16384];
    DWORD read = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr)) {
        if (read == 0) return true;
        bytes.append(chunk, read);
    }
    return false;
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    UniqueFile file(CreateFileW(filePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool entryExists(const std::string& path) {
    const char* name = path.c_str() + lastBackslash(path) + 1;  // npos + 1 is the whole path
    // The folder search finds nothing for a name that ends in a backslash.
    if (!*name) return false;
    // A plain name is looked up at once; the folder search would list the folder to find it.
    bool pattern = false;
    for (const char* p = name; *p; p = nextCharacter(p)) pattern = pattern || findCharacter("*?<>\"", *p);
    WideText wide = filePath(path);
    if (!pattern) return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(wide.c_str(), &data));
    return find.valid();
}

namespace {

// Offset of the last character of path that is one of separators; npos without one.
size_t lastOf(const std::string& path, const char* separators) {
    size_t found = std::string::npos;
    for (const char* p = path.c_str(); *p; p = nextCharacter(p))
        if (findCharacter(separators, *p)) found = static_cast<size_t>(p - path.c_str());
    return found;
}

}  // namespace

size_t lastBackslash(const std::string& path) { return lastOf(path, "\\"); }

size_t lastPathSeparator(const std::string& path) { return lastOf(path, "\\/"); }

std::string folderOf(const std::string& path) {
    size_t slash = lastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withTrailingBackslash(const std::string& folder) {
    size_t slash = lastBackslash(folder);
    if (slash != std::string::npos && slash + 1 == folder.size()) return folder;
    return folder + "\\";
}

std::string stripPathComponents(const std::string& path, int n) {
    std::string result = path;
    for (int i = 0; i < n; ++i) {
        size_t slash = lastBackslash(result);
        if (slash == std::string::npos) break;
        result.erase(slash);
    }
    return result;
}

namespace {

// The same key for two spellings of a path that differ only in the case of letters, as the file
// system compares names (not a path itself).
std::string pathKey(const std::string& path) {
    WideText wide = widenText(path);
    int length = static_cast<int>(wide.length);
    // In place: the case mappings allow it.
    if (length > 0) LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.chars.get(), length, wide.chars.get(), length);
    return std::string(reinterpret_cast<const char*>(wide.c_str()), wide.length * sizeof(wchar_t));
}

// FNV-1a over the key's bytes.
size_t hashOf(const std::string& key) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace

void PathSet::place(std::string key) {
    size_t mask = slots_.size() - 1;
    size_t i = hashOf(key) & mask;
    while (!slots_[i].empty()) i = (i + 1) & mask;
    slots_[i] = std::move(key);
}

bool PathSet::insert(const std::string& path) {
    std::string key = pathKey(path);  // never empty for a path that is not
    if (!slots_.empty()) {
        size_t mask = slots_.size() - 1;
        for (size_t i = hashOf(key) & mask; !slots_[i].empty(); i = (i + 1) & mask)
            if (slots_[i] == key) return false;
    }
    // At most half the slots in use, so that a look-up ends at a free one soon.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<std::string> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        for (std::string& kept : old)
            if (!kept.empty()) place(std::move(kept));
    }
    place(std::move(key));
    ++used_;
    return true;
}

bool isAbsolutePath(const std::string& path) {
    return path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
}

bool isFullPath(const std::string& path) {
    const char* p = path.c_str();
    bool letter = (p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z');
    if (letter && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) return true;
    return (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/');
}
