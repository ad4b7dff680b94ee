// The central directory of a ZIP archive (a jar), zip64 included: which entries it holds and where
// an entry's data lies. No file access of its own: the bytes come from the caller's ZipSource.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The archive's bytes: its size and a way to read a stretch of them.
struct ZipSource {
    uint64_t size = 0;
    // Reads exactly count bytes at offset into buffer; false when they cannot be read.
    bool (*readAt)(void* context, uint64_t offset, void* buffer, size_t count) = nullptr;
    void* context = nullptr;
};

enum class ZipStatus {
    Ok,
    Missing,      // no entry of that name
    NotZip,       // no end of central directory record
    Damaged,      // records that contradict each other or lie outside the file, or damaged data
    Unsupported,  // an encrypted entry, or one compressed with a method other than deflate
    TooLarge,     // more data than the caller takes
    ReadFailed,   // the source could not read what the records name
};

// Where the central directory lies.
struct ZipDirectory {
    uint64_t offset = 0;  // file offset of its first record
    uint64_t size = 0;
    uint64_t base = 0;    // bytes in front of the archive (a program it was appended to)
};

// One entry as its central directory record describes it.
struct ZipEntry {
    uint16_t flags = 0;
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t headerOffset = 0;  // file offset of its local header
};

// The last bytes of an archive read for its end records: the end of central directory record with
// the longest comment, the zip64 locator and the zip64 end record before it.
constexpr size_t kZipTailSize = 22 + 0xFFFF + 20 + 56;

// Finds the end of central directory record among the archive's last bytes (at most kZipTailSize),
// and from it (and the zip64 end record when its fields overflow) the central directory.
ZipStatus locateDirectory(const ZipSource& source, ZipDirectory& directory);

// The entry named name, the directory read through source in pieces.
ZipStatus findEntry(const ZipSource& source, const ZipDirectory& directory, const std::string& name, bool ignoreCase,
                    ZipEntry& entry);

// The file offset of the entry's data, after its local header; Unsupported for an entry that is
// encrypted or neither stored nor deflated.
ZipStatus entryDataOffset(const ZipSource& source, const ZipEntry& entry, uint64_t& dataOffset);
