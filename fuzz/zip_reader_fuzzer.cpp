// The ZIP reader on any bytes as a whole archive: its end records (zip64 too), the directory, the
// manifest's local header and data (inflated by zlib, stopping at the main section), the manifest
// parser, and the entry of the splash picture the manifest names.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "jar/manifest.h"
#include "jar/zip_directory.h"
#include "jar/zip_entry.h"

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
};

bool readBytes(void* context, uint64_t offset, void* buffer, size_t count) {
    const Bytes& bytes = *static_cast<const Bytes*>(context);
    if (offset > bytes.size || bytes.size - offset < count) return false;
    memcpy(buffer, bytes.data + offset, count);
    return true;
}

// A limit small enough that inflating never takes long.
const size_t kLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes{data, size};
    ZipSource source;
    source.size = size;
    source.readAt = readBytes;
    source.context = &bytes;
    ZipDirectory directory;
    if (locateDirectory(source, directory) != ZipStatus::Ok) return 0;
    if (directory.offset > size || size - directory.offset < directory.size) __builtin_trap();
    std::string text;
    if (readNamedEntry(source, directory, "META-INF/MANIFEST.MF", true, kLimit, holdsMainSection, text) != ZipStatus::Ok)
        return 0;
    std::vector<ManifestHeader> headers;
    size_t badLine = 0;
    if (!parseManifest(text, headers, badLine)) return 0;
    JarLaunchAttributes attributes = launchAttributes(headers);
    std::string picture;
    if (!attributes.splashImage.empty())
        readNamedEntry(source, directory, attributes.splashImage, false, kLimit, nullptr, picture);
    return 0;
}
