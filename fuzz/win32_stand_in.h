// The few Win32 calls of the pure parsers, for a native build against Wine's declarations.
// Characters follow a double-byte rule like code page 932 (lead bytes 0x81-0x9F and 0xE0-0xFC),
// or with setCodePage(65001) the UTF-8 process's rule (no lead bytes; GetACP tells the walkers),
// so that the parsers' stepping over characters of several bytes is exercised in both.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace standin {

// The process's code page GetACP reports: 932 (the default) or 65001.
void setCodePage(UINT codePage);
// Both, by the input's length: the same input format serves both walks.
inline void chooseCodePage(size_t inputSize) { setCodePage(inputSize % 2 ? 65001 : 932); }

// Files the fake file system holds, full paths as FindFirstFileA sees them.
void setFiles(const std::vector<std::string>& paths);
// The bytes behind the one file CreateFileA opens (for the PE header).
void setFileContent(const std::string& bytes);
// Environment variables: name=value entries.
void setEnvironment(const std::vector<std::string>& entries);

// The fuzz input cut at each line feed.
std::vector<std::string> lines(const uint8_t* data, size_t size);

}  // namespace standin
