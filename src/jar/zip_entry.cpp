#include "jar/zip_entry.h"

#include <zlib.h>

#include <memory>

namespace {

const size_t kInputChunk = 64 * 1024;
const int kWindowBits = 15;  // deflate's largest window, which ZIP entries may use

// What the inflater's callbacks read from and write to.
struct Inflation {
    const ZipSource& source;
    uint64_t position;
    uint64_t remaining;
    size_t limit;
    bool (*enough)(const std::string& data, size_t from);
    std::string& data;
    std::string input;
    ZipStatus stop = ZipStatus::Damaged;  // why a callback ended the inflation
};

unsigned readInput(void* context, z_const unsigned char** buffer) {
    Inflation& inflation = *static_cast<Inflation*>(context);
    size_t count = inflation.remaining < kInputChunk ? static_cast<size_t>(inflation.remaining) : kInputChunk;
    inflation.input.resize(count);
    if (count == 0) return 0;  // the data ends before the deflate stream does
    if (!inflation.source.readAt(inflation.source.context, inflation.position, &inflation.input[0], count)) {
        inflation.stop = ZipStatus::ReadFailed;
        return 0;
    }
    inflation.position += count;
    inflation.remaining -= count;
    *buffer = reinterpret_cast<unsigned char*>(&inflation.input[0]);
    return static_cast<unsigned>(count);
}

int writeOutput(void* context, unsigned char* buffer, unsigned count) {
    Inflation& inflation = *static_cast<Inflation*>(context);
    size_t from = inflation.data.size();
    if (inflation.limit - from < count) {
        inflation.stop = ZipStatus::TooLarge;
        return 1;
    }
    inflation.data.append(reinterpret_cast<const char*>(buffer), count);
    if (inflation.enough && inflation.enough(inflation.data, from)) {
        inflation.stop = ZipStatus::Ok;
        return 1;
    }
    return 0;
}

ZipStatus readDeflated(const ZipSource& source, const ZipEntry& entry, uint64_t dataOffset, size_t limit,
                       bool (*enough)(const std::string& data, size_t from), std::string& data) {
    Inflation inflation{source, dataOffset, entry.compressedSize, limit, enough, data, {}};
    std::unique_ptr<unsigned char[]> window(new unsigned char[size_t(1) << kWindowBits]);
    z_stream stream = {};
    if (inflateBackInit(&stream, kWindowBits, window.get()) != Z_OK)
        return ZipStatus::TooLarge;
    int result = inflateBack(&stream, readInput, &inflation, writeOutput, &inflation);
    inflateBackEnd(&stream);
    if (result != Z_STREAM_END) return result == Z_MEM_ERROR ? ZipStatus::TooLarge : inflation.stop;
    // Like the JDK reading a jar's entries, the CRC is not checked: the size is.
    return data.size() == entry.size ? ZipStatus::Ok : ZipStatus::Damaged;
}

// The entry whose data begins at dataOffset, as readNamedEntry reads it.
ZipStatus readEntryData(const ZipSource& source, const ZipEntry& entry, uint64_t dataOffset, size_t limit,
                        bool (*enough)(const std::string& data, size_t from), std::string& data) {
    data.clear();
    if (entry.method != 0) return readDeflated(source, entry, dataOffset, limit, enough, data);
    if (entry.compressedSize != entry.size) return ZipStatus::Damaged;
    // A stored entry is read whole, or as much as the caller takes when it may stop early.
    bool whole = entry.size <= limit;
    if (!whole && !enough) return ZipStatus::TooLarge;
    data.resize(whole ? static_cast<size_t>(entry.size) : limit);
    if (!data.empty() && !source.readAt(source.context, dataOffset, &data[0], data.size())) return ZipStatus::ReadFailed;
    return whole || enough(data, 0) ? ZipStatus::Ok : ZipStatus::TooLarge;
}

}  // namespace

ZipStatus readNamedEntry(const ZipSource& source, const ZipDirectory& directory, const std::string& name,
                         bool ignoreCase, size_t limit, bool (*enough)(const std::string& data, size_t from),
                         std::string& data) {
    ZipEntry entry;
    ZipStatus status = findEntry(source, directory, name, ignoreCase, entry);
    uint64_t dataOffset = 0;
    if (status == ZipStatus::Ok) status = entryDataOffset(source, entry, dataOffset);
    if (status == ZipStatus::Ok) status = readEntryData(source, entry, dataOffset, limit, enough, data);
    return status;
}
