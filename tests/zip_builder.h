// Test-side ZIP archives (jars) built in memory: stored and deflated entries, zip64 records, bytes
// in front of the archive, and offsets into them for the damage a reader must notice. Header only;
// deflates with zlib, which the launcher's library brings along.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zipbuild {

struct Entry {
    Entry(std::string name_, std::string data_, uint16_t method_ = 8, uint16_t flags_ = 0, std::string comment = "")
        : name(std::move(name_)), data(std::move(data_)), method(method_), flags(flags_),
          recordComment(std::move(comment)) {}
    std::string name;
    std::string data;
    uint16_t method;  // 0 stored, 8 deflated (any other number: data stored under that method)
    uint16_t flags;
    std::string recordComment;  // the comment of its central directory record
};

struct Options {
    bool zip64 = false;          // every size and offset in a zip64 field, with the zip64 end records
    size_t zip64Extensible = 0;  // bytes of extensible data in the zip64 end record
    std::string prefix;          // bytes before the archive (a program it was appended to)
    std::string comment;         // the archive's comment
};

inline void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
inline void put64(std::string& out, uint64_t value) {
    put32(out, static_cast<uint32_t>(value));
    put32(out, static_cast<uint32_t>(value >> 32));
}

// Raw deflate data, as a ZIP entry holds it.
inline std::string deflated(const std::string& data) {
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline uint32_t crcOf(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline std::string build(const std::vector<Entry>& entries, const Options& options = {}) {
    std::string zip = options.prefix;
    std::string directory;
    const uint32_t overflow = options.zip64 ? 0xFFFFFFFF : 0;
    for (const Entry& entry : entries) {
        std::string stored = entry.method == 8 ? deflated(entry.data) : entry.data;
        uint64_t offset = zip.size() - options.prefix.size();
        std::string extra;
        if (options.zip64) {
            put16(extra, 0x0001);
            put16(extra, 24);
            put64(extra, entry.data.size());
            put64(extra, stored.size());
            put64(extra, offset);
        }
        put32(zip, 0x04034b50);
        put16(zip, options.zip64 ? 45 : 20);
        put16(zip, entry.flags);
        put16(zip, entry.method);
        put32(zip, 0);  // time and date
        put32(zip, crcOf(entry.data));
        put32(zip, overflow ? overflow : static_cast<uint32_t>(stored.size()));
        put32(zip, overflow ? overflow : static_cast<uint32_t>(entry.data.size()));
        put16(zip, static_cast<uint32_t>(entry.name.size()));
        put16(zip, 0);
        zip += entry.name + stored;

        put32(directory, 0x02014b50);
        put16(directory, options.zip64 ? 45 : 20);
        put16(directory, options.zip64 ? 45 : 20);
        put16(directory, entry.flags);
        put16(directory, entry.method);
        put32(directory, 0);
        put32(directory, crcOf(entry.data));
        put32(directory, overflow ? overflow : static_cast<uint32_t>(stored.size()));
        put32(directory, overflow ? overflow : static_cast<uint32_t>(entry.data.size()));
        put16(directory, static_cast<uint32_t>(entry.name.size()));
        put16(directory, static_cast<uint32_t>(extra.size()));
        put16(directory, static_cast<uint32_t>(entry.recordComment.size()));
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, overflow ? overflow : static_cast<uint32_t>(offset));
        directory += entry.name + extra + entry.recordComment;
    }
    uint64_t directoryOffset = zip.size() - options.prefix.size();
    zip += directory;
    if (options.zip64) {
        uint64_t recordOffset = zip.size() - options.prefix.size();
        put32(zip, 0x06064b50);
        put64(zip, 44 + options.zip64Extensible);
        put16(zip, 45);
        put16(zip, 45);
        put32(zip, 0);
        put32(zip, 0);
        put64(zip, entries.size());
        put64(zip, entries.size());
        put64(zip, directory.size());
        put64(zip, directoryOffset);
        zip += std::string(options.zip64Extensible, 'x');
        put32(zip, 0x07064b50);
        put32(zip, 0);
        put64(zip, recordOffset);
        put32(zip, 1);
    }
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, options.zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size()));
    put16(zip, options.zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size()));
    put32(zip, overflow ? overflow : static_cast<uint32_t>(directory.size()));
    put32(zip, overflow ? overflow : static_cast<uint32_t>(directoryOffset));
    put16(zip, static_cast<uint32_t>(options.comment.size()));
    zip += options.comment;
    return zip;
}

// Offset of the nth record with that signature (little-endian, as the file holds it), or npos.
inline size_t findSignature(const std::string& zip, uint32_t signature, size_t nth = 0) {
    std::string bytes;
    put32(bytes, signature);
    size_t at = zip.find(bytes);
    for (; at != std::string::npos && nth > 0; --nth) at = zip.find(bytes, at + 1);
    return at;
}

// A jar whose only entry is the manifest.
inline std::string jarWithManifest(const std::string& manifest, uint16_t method = 8) {
    return build({{"META-INF/MANIFEST.MF", manifest, method}});
}

}  // namespace zipbuild
