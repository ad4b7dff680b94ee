#include "win32_stand_in.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {

std::vector<std::string> files;
UINT codePage = 932;
std::string fileContent;
size_t filePosition = 0;
std::map<std::string, std::string> environment;

bool isLead(unsigned char c) { return codePage == 932 && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)); }

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// '*' and '?' as a file search understands them, case-insensitive; linear in the lengths (a star
// retried from the last one only).
bool matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && folded(*pattern) == folded(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // Lets the last star take one more character and tries again behind it. With "*.jar"
            // and "a.b.jar", the first '.' matches but 'j' fails against 'b'; the retry starts at
            // 'b', and the second '.' then matches to the end.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // Pattern left over means the name was too short: "a?" does not match "a".
    return !*pattern;
}

struct Search {
    std::vector<std::string> names;
    size_t next = 0;
};

bool fill(Search* search, WIN32_FIND_DATAA* data) {
    if (search->next >= search->names.size()) return false;
    std::memset(data, 0, sizeof *data);
    // Cuts a name that is too long for cFileName, still null-terminated.
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", search->names[search->next++].c_str());
    return true;
}

size_t lastBackslashOf(const std::string& path) {
    size_t found = std::string::npos;
    // Steps over double-byte characters, whose second byte may be 0x5C, the backslash: in 0x83
    // 0x5C it is no separator. A lead byte at the very end counts as a single byte.
    for (size_t i = 0; i < path.size(); i += isLead(path[i]) && i + 1 < path.size() ? 2 : 1)
        if (path[i] == '\\') found = i;
    return found;
}

// Any values do that are neither null nor INVALID_HANDLE_VALUE; CloseHandle ignores them.
const int kFileHandle = 1, kMappingHandle = 2;

}  // namespace

namespace standin {

void setCodePage(UINT page) { codePage = page; }
void setFiles(const std::vector<std::string>& paths) { files = paths; }
void setFileContent(const std::string& bytes) { fileContent = bytes; }
void setEnvironment(const std::vector<std::string>& entries) {
    environment.clear();
    for (const std::string& entry : entries) {
        size_t equals = entry.find('=', 1);
        if (equals != std::string::npos) environment[upper(entry.substr(0, equals))] = entry.substr(equals + 1);
    }
}

std::vector<std::string> lines(const uint8_t* data, size_t size) {
    // Starts with one empty line, so callers may use lines[0] even for empty input. "a\n" gives
    // "a" and an empty line.
    std::vector<std::string> result(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') result.emplace_back();
        else result.back() += static_cast<char>(data[i]);
    }
    return result;
}

}  // namespace standin

extern "C" {

BOOL WINAPI IsDBCSLeadByte(BYTE c) { return isLead(c); }

UINT WINAPI GetACP(void) { return codePage; }

LCID WINAPI GetThreadLocale(void) { return 0x411; }

// Classifies byte by byte and knows only white space and digits; every other byte gets 0, whatever
// type was asked for.
BOOL WINAPI GetStringTypeExA(LCID, DWORD, LPCSTR text, INT count, LPWORD types) {
    for (INT i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        types[i] = 0;
        if (c == ' ' || (c >= '\t' && c <= '\r')) types[i] |= C1_SPACE;
        if (c >= '0' && c <= '9') types[i] |= C1_DIGIT;
    }
    return TRUE;
}

INT WINAPI lstrlenA(LPCSTR text) { return text ? static_cast<INT>(std::strlen(text)) : 0; }
INT WINAPI lstrlenW(LPCWSTR text) {
    INT length = 0;
    while (text && text[length]) ++length;
    return length;
}
// Plain byte order, not the locale's sorting as in Windows; equality is what findArgument needs.
INT WINAPI lstrcmpA(LPCSTR a, LPCSTR b) { return std::strcmp(a, b); }
INT WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) { return std::strcmp(upper(a).c_str(), upper(b).c_str()); }

INT WINAPI LCMapStringW(LCID, DWORD, LPCWSTR source, INT length, LPWSTR target, INT capacity) {
    if (capacity < length) return 0;
    for (INT i = 0; i < length; ++i)
        target[i] = source[i] >= 'a' && source[i] <= 'z' ? static_cast<WCHAR>(source[i] - 'a' + 'A') : source[i];
    return length;
}

INT WINAPI MultiByteToWideChar(UINT, DWORD, LPCSTR text, INT length, LPWSTR wide, INT capacity) {
    if (length < 0) length = static_cast<INT>(std::strlen(text)) + 1;
    INT count = 0;
    for (INT i = 0; i < length; ++count) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        WCHAR w = c;
        if (isLead(c) && i + 1 < length) {
            // Not real Unicode but a reversible packing: 0x83 0x41 becomes 0x18341, and bit
            // 0x10000 tells WideCharToMultiByte to write two bytes again. WCHAR must therefore be
            // wider than 16 bits.
            w = static_cast<WCHAR>(0x10000 | c << 8 | static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            ++i;
        }
        if (capacity) {
            // Too small a buffer gives 0 after it has been filled; WideCharToMultiByte instead
            // checks before it writes.
            if (count >= capacity) return 0;
            wide[count] = w;
        }
    }
    return count;
}

INT WINAPI WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, INT length, LPSTR text, INT capacity, LPCSTR, LPBOOL) {
    if (length < 0) {
        length = 0;
        while (wide[length]) ++length;
        ++length;
    }
    std::string out;
    for (INT i = 0; i < length; ++i) {
        if (wide[i] & 0x10000) {
            out += static_cast<char>((wide[i] >> 8) & 0xFF);
            out += static_cast<char>(wide[i] & 0xFF);
        } else {
            out += static_cast<char>(wide[i] & 0xFF);
        }
    }
    if (capacity) {
        if (static_cast<INT>(out.size()) > capacity) return 0;
        std::memcpy(text, out.data(), out.size());
    }
    return static_cast<INT>(out.size());
}

// The wide calls take their names and paths through the imitation's conversions.
static std::string narrowed(LPCWSTR wide) {
    INT length = WideCharToMultiByte(0, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> text(length > 0 ? length : 1);
    WideCharToMultiByte(0, 0, wide, -1, text.data(), length, nullptr, nullptr);
    return std::string(text.data());
}

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    auto found = environment.find(upper(narrowed(name)));
    if (found == environment.end()) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    INT count = MultiByteToWideChar(0, 0, found->second.c_str(), -1, nullptr, 0);
    if (static_cast<DWORD>(count) > size) return count;
    MultiByteToWideChar(0, 0, found->second.c_str(), -1, buffer, count);
    return count - 1;
}

static DWORD lastError;
DWORD WINAPI GetLastError(void) { return lastError; }
void WINAPI SetLastError(DWORD error) { lastError = error; }

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    std::string text = pattern;
    size_t slash = lastBackslashOf(text);
    // Folders are compared whole, without case, and only the last part may hold wildcards. For
    // "C:\App\lib\*.jar" a file "C:\App\lib\sub\a.jar" is not found, since its folder differs.
    std::string folder = slash == std::string::npos ? std::string() : upper(text.substr(0, slash + 1));
    std::string namePattern = slash == std::string::npos ? text : text.substr(slash + 1);
    Search* search = new Search;
    for (const std::string& file : files) {
        size_t fileSlash = lastBackslashOf(file);
        std::string fileFolder = fileSlash == std::string::npos ? std::string() : upper(file.substr(0, fileSlash + 1));
        std::string name = fileSlash == std::string::npos ? file : file.substr(fileSlash + 1);
        if (fileFolder == folder && matches(namePattern.c_str(), name.c_str())) search->names.push_back(name);
    }
    // No match means no handle to close, so the search is freed here.
    if (!fill(search, data)) {
        delete search;
        return INVALID_HANDLE_VALUE;
    }
    return search;
}

// A file of the fake file system by its name, any case.
DWORD WINAPI GetFileAttributesA(LPCSTR path) {
    for (const std::string& file : files)
        if (upper(file) == upper(path)) return FILE_ATTRIBUTE_NORMAL;
    // Only listed paths exist: a folder that merely contains listed files is not found.
    return INVALID_FILE_ATTRIBUTES;
}

static BOOL fillWide(HANDLE handle, WIN32_FIND_DATAW* data) {
    WIN32_FIND_DATAA narrow;
    if (!fill(static_cast<Search*>(handle), &narrow)) return FALSE;
    std::memset(data, 0, sizeof *data);
    INT count = MultiByteToWideChar(0, 0, narrow.cFileName, -1, nullptr, 0);
    if (count > MAX_PATH) count = MAX_PATH;
    MultiByteToWideChar(0, 0, narrow.cFileName, -1, data->cFileName, count);
    data->cFileName[MAX_PATH - 1] = 0;
    return TRUE;
}

HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    WIN32_FIND_DATAA narrow;
    HANDLE search = FindFirstFileA(narrowed(pattern).c_str(), &narrow);
    if (search == INVALID_HANDLE_VALUE) return search;
    static_cast<Search*>(search)->next = 0;
    fillWide(search, data);
    return search;
}

BOOL WINAPI FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data) { return fillWide(handle, data); }

DWORD WINAPI GetFileAttributesW(LPCWSTR path) { return GetFileAttributesA(narrowed(path).c_str()); }

// A full path is its own full path; a relative one has none here.
DWORD WINAPI GetFullPathNameW(LPCWSTR path, DWORD size, LPWSTR buffer, LPWSTR* file) {
    DWORD length = 0;
    while (path[length]) ++length;
    if (length < 3 || path[1] != ':') return 0;
    if (length >= size) return length + 1;
    std::memcpy(buffer, path, (length + 1) * sizeof(WCHAR));
    if (file) *file = nullptr;
    return length;
}

// Each open reads the file from its start.
HANDLE WINAPI CreateFileW(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    filePosition = 0;
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(kFileHandle));
}
BOOL WINAPI FindClose(HANDLE handle) {
    delete static_cast<Search*>(handle);
    return TRUE;
}

HANDLE WINAPI CreateFileA(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    return CreateFileW(nullptr, 0, 0, nullptr, 0, 0, nullptr);
}
// From the file's position, or from the offset an OVERLAPPED names, into a buffer of exactly count
// bytes (a copy, so that the sanitizer sees every read past what was read).
BOOL WINAPI ReadFile(HANDLE, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED at) {
    size_t from = at ? at->Offset : filePosition;
    size_t n = from < fileContent.size() ? std::min<size_t>(count, fileContent.size() - from) : 0;
    std::memcpy(buffer, fileContent.data() + from, n);
    if (!at) filePosition = from + n;
    *read = static_cast<DWORD>(n);
    return TRUE;
}
HANDLE WINAPI CreateFileMappingA(HANDLE, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCSTR) {
    return fileContent.empty() ? nullptr : reinterpret_cast<HANDLE>(static_cast<intptr_t>(kMappingHandle));
}
LPVOID WINAPI MapViewOfFile(HANDLE, DWORD, DWORD, DWORD, SIZE_T) {
    // A copy of its own, so that the sanitizer sees every read past the end.
    char* view = static_cast<char*>(std::malloc(fileContent.size()));
    std::memcpy(view, fileContent.data(), fileContent.size());
    return view;
}
BOOL WINAPI UnmapViewOfFile(LPCVOID view) {
    std::free(const_cast<void*>(view));
    return TRUE;
}
BOOL WINAPI CloseHandle(HANDLE) { return TRUE; }
BOOL WINAPI ReleaseMutex(HANDLE) { return TRUE; }

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
    // Sets just the two fields machineMemoryFigures reads. 2 GiB is 0x80000000, which still fits
    // an unsigned 32-bit count but not a signed one.
    status->dwTotalPhys = 2048u * 1024 * 1024;
    status->dwAvailVirtual = 1536u * 1024 * 1024;
}

// The 64-bit figures: a machine with more memory than a 32-bit count can hold.
BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
    status->ullTotalPhys = 32ull * 1024 * 1024 * 1024;
    status->ullAvailVirtual = 128ull * 1024 * 1024 * 1024 * 1024;
    return TRUE;
}

}  // extern "C"
