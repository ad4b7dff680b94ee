// The data of one ZIP entry, stored or deflated (inflated by zlib).
#pragma once
#include <cstddef>
#include <string>

#include "jar/zip_directory.h"

// Reads the data of the entry named name (ASCII letters in any case with ignoreCase) into data, at
// most limit bytes of it, and checks its size; Missing when the directory has no entry of that name.
// enough, when given, is asked as the data grows (from: where the new bytes begin) whether the caller
// has what it needs: the read then stops early. TooLarge when the entry holds more than limit bytes
// and enough never said so.
ZipStatus readNamedEntry(const ZipSource& source, const ZipDirectory& directory, const std::string& name,
                         bool ignoreCase, size_t limit, bool (*enough)(const std::string& data, size_t from),
                         std::string& data);
