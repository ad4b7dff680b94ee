#include "jar/zip_directory.h"

#include <cstring>

#include "app/util/text.h"

namespace {

// Record signatures and fixed sizes (little-endian fields throughout).
const uint32_t kEndSignature = 0x06054b50;
const uint32_t kZip64LocatorSignature = 0x07064b50;
const uint32_t kZip64EndSignature = 0x06064b50;
const uint32_t kDirectorySignature = 0x02014b50;
const uint32_t kLocalSignature = 0x04034b50;
const size_t kEndSize = 22;
const size_t kZip64LocatorSize = 20;
const size_t kZip64EndSize = 56;
const size_t kDirectoryRecordSize = 46;
const size_t kLocalHeaderSize = 30;
const uint16_t kZip64ExtraId = 0x0001;
const uint32_t kOverflow32 = 0xFFFFFFFF;
const uint16_t kOverflow16 = 0xFFFF;
const uint16_t kEncrypted = 0x0001;
const size_t kFirstChunk = 64 * 1024;

uint16_t read16(const char* p) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | u[1] << 8);
}

uint32_t read32(const char* p) { return read16(p) | static_cast<uint32_t>(read16(p + 2)) << 16; }

uint64_t read64(const char* p) { return read32(p) | static_cast<uint64_t>(read32(p + 4)) << 32; }

bool read(const ZipSource& source, uint64_t offset, std::string& buffer, size_t count) {
    buffer = std::string(count, '\0');
    return count == 0 || source.readAt(source.context, offset, &buffer[0], count);
}

bool sameName(const char* stored, size_t length, const std::string& name, bool ignoreCase) {
    if (length != name.size()) return false;
    return ignoreCase ? sameAsciiAnyCase(stored, name.data(), length) : memcmp(stored, name.data(), length) == 0;
}

// The end of central directory record in tail: the last one whose comment ends the file, else the
// last one whose comment fits into it (bytes appended after the archive). npos without one.
size_t findEndRecord(const std::string& tail) {
    if (tail.size() < kEndSize) return std::string::npos;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
            if (read32(&tail[at]) != kEndSignature) continue;
            size_t end = at + kEndSize + read16(&tail[at + 20]);
            if (pass == 0 ? end == tail.size() : end <= tail.size()) return at;
        }
    }
    return std::string::npos;
}

// The zip64 end record named by the locator before the end record at tailOffset + at.
ZipStatus readZip64End(const ZipSource& source, const std::string& tail, uint64_t tailOffset, size_t at,
                       ZipDirectory& directory) {
    if (at < kZip64LocatorSize) return ZipStatus::Damaged;
    const char* locator = &tail[at - kZip64LocatorSize];
    if (read32(locator) != kZip64LocatorSignature) return ZipStatus::Damaged;
    uint64_t recordOffset = read64(locator + 8);
    uint64_t locatorOffset = tailOffset + at - kZip64LocatorSize;
    if (recordOffset > locatorOffset || locatorOffset - recordOffset < kZip64EndSize) return ZipStatus::Damaged;
    std::string record;
    if (recordOffset >= tailOffset) {
        record = tail.substr(static_cast<size_t>(recordOffset - tailOffset), kZip64EndSize);
    } else if (!read(source, recordOffset, record, kZip64EndSize)) {
        return ZipStatus::ReadFailed;
    }
    if (read32(record.data()) != kZip64EndSignature) return ZipStatus::Damaged;
    directory.size = read64(&record[40]);
    directory.offset = read64(&record[48]);
    if (directory.offset > recordOffset || recordOffset - directory.offset < directory.size) return ZipStatus::Damaged;
    return ZipStatus::Ok;
}

// The values of the zip64 extended information field of a record, in place of those that overflow.
bool readZip64Extra(const char* extra, size_t length, ZipEntry& entry, bool offsetOverflows) {
    bool sizeOverflows = entry.size == kOverflow32;
    bool compressedOverflows = entry.compressedSize == kOverflow32;
    if (!sizeOverflows && !compressedOverflows && !offsetOverflows) return true;
    for (size_t at = 0; at + 4 <= length;) {
        uint16_t id = read16(extra + at);
        size_t fieldLength = read16(extra + at + 2);
        const char* field = extra + at + 4;
        at += 4 + fieldLength;
        if (at > length) return false;
        if (id != kZip64ExtraId) continue;
        size_t needed = 8 * (sizeOverflows + compressedOverflows + offsetOverflows);
        if (fieldLength < needed) return false;
        // In this order, only the values that overflow.
        if (sizeOverflows) {
            entry.size = read64(field);
            field += 8;
        }
        if (compressedOverflows) {
            entry.compressedSize = read64(field);
            field += 8;
        }
        if (offsetOverflows) entry.headerOffset = read64(field);
        return true;
    }
    return false;
}

}  // namespace

ZipStatus locateDirectory(const ZipSource& source, ZipDirectory& directory) {
    size_t tailSize = source.size < kZipTailSize ? static_cast<size_t>(source.size) : kZipTailSize;
    uint64_t tailOffset = source.size - tailSize;
    std::string tail;
    if (!read(source, tailOffset, tail, tailSize)) return ZipStatus::ReadFailed;
    size_t at = findEndRecord(tail);
    if (at == std::string::npos) return ZipStatus::NotZip;
    const char* end = &tail[at];
    uint64_t endOffset = tailOffset + at;
    uint32_t size = read32(end + 12);
    uint32_t offset = read32(end + 16);
    if (read16(end + 8) == kOverflow16 || read16(end + 10) == kOverflow16 || size == kOverflow32 ||
        offset == kOverflow32)
        return readZip64End(source, tail, tailOffset, at, directory);
    // The directory ends where the end record begins; the offsets its records hold count from the
    // start of the archive, which may lie behind other bytes.
    if (size > endOffset || endOffset - size < offset) return ZipStatus::Damaged;
    directory.offset = endOffset - size;
    directory.size = size;
    directory.base = directory.offset - offset;
    return ZipStatus::Ok;
}

namespace {

// Looks through records, a stretch of the central directory that begins with a record, for the entry
// named name (ASCII letters in any case with ignoreCase). consumed receives the bytes of the whole
// records looked at: Missing with consumed < size means the record at consumed runs on past records.
ZipStatus scanDirectoryRecords(const char* records, size_t size, uint64_t base, const std::string& name,
                               bool ignoreCase, ZipEntry& entry, size_t& consumed) {
    consumed = 0;
    while (size - consumed >= kDirectoryRecordSize) {
        const char* record = records + consumed;
        if (read32(record) != kDirectorySignature) return ZipStatus::Damaged;
        size_t nameLength = read16(record + 28);
        size_t extraLength = read16(record + 30);
        size_t length = kDirectoryRecordSize + nameLength + extraLength + read16(record + 32);
        if (size - consumed < length) return ZipStatus::Missing;
        consumed += length;
        if (!sameName(record + kDirectoryRecordSize, nameLength, name, ignoreCase)) continue;
        entry.flags = read16(record + 8);
        entry.method = read16(record + 10);
        entry.compressedSize = read32(record + 20);
        entry.size = read32(record + 24);
        uint32_t offset = read32(record + 42);
        entry.headerOffset = offset;
        if (!readZip64Extra(record + kDirectoryRecordSize + nameLength, extraLength, entry, offset == kOverflow32))
            return ZipStatus::Damaged;
        if (entry.headerOffset + base < entry.headerOffset) return ZipStatus::Damaged;
        entry.headerOffset += base;
        return ZipStatus::Ok;
    }
    return ZipStatus::Missing;
}

}  // namespace

ZipStatus findEntry(const ZipSource& source, const ZipDirectory& directory, const std::string& name, bool ignoreCase,
                    ZipEntry& entry) {
    if (directory.offset > source.size || source.size - directory.offset < directory.size) return ZipStatus::Damaged;
    uint64_t position = directory.offset;
    uint64_t end = directory.offset + directory.size;
    size_t chunkSize = kFirstChunk;
    std::string chunk;
    while (position < end) {
        size_t count = end - position < chunkSize ? static_cast<size_t>(end - position) : chunkSize;
        if (!read(source, position, chunk, count)) return ZipStatus::ReadFailed;
        size_t consumed = 0;
        ZipStatus status = scanDirectoryRecords(chunk.data(), count, directory.base, name, ignoreCase, entry, consumed);
        if (status != ZipStatus::Missing) return status;
        if (consumed == 0) {
            // A record longer than the chunk, or one that runs past the directory's end.
            if (count == end - position) return ZipStatus::Damaged;
            chunkSize *= 2;
        }
        position += consumed;
    }
    return ZipStatus::Missing;
}

ZipStatus entryDataOffset(const ZipSource& source, const ZipEntry& entry, uint64_t& dataOffset) {
    if ((entry.flags & kEncrypted) || (entry.method != 0 && entry.method != 8)) return ZipStatus::Unsupported;
    if (entry.headerOffset > source.size || source.size - entry.headerOffset < kLocalHeaderSize)
        return ZipStatus::Damaged;
    std::string header;
    if (!read(source, entry.headerOffset, header, kLocalHeaderSize)) return ZipStatus::ReadFailed;
    if (read32(header.data()) != kLocalSignature) return ZipStatus::Damaged;
    dataOffset = entry.headerOffset + kLocalHeaderSize + read16(&header[26]) + read16(&header[28]);
    if (dataOffset > source.size || source.size - dataOffset < entry.compressedSize) return ZipStatus::Damaged;
    return ZipStatus::Ok;
}
