#include "jar/main_jar.h"

#include <windows.h>

#include <cstdarg>

#include "app/util/environment.h"
#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "jar/zip_directory.h"
#include "jar/zip_entry.h"
#include "messages/error_reporter.h"

namespace {

const char kManifestName[] = "META-INF/MANIFEST.MF";
// More than any manifest's main section or splash picture; a 32-bit process can hold it.
const size_t kEntryLimit = 16 * 1024 * 1024;

// The jar as a ZipSource: reads at an offset, keeping the error of a read that fails.
struct JarFile {
    UniqueFile file;
    DWORD error = ERROR_SUCCESS;
};

bool readJarAt(void* context, uint64_t offset, void* buffer, size_t count) {
    JarFile& jar = *static_cast<JarFile*>(context);
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    if (!ReadFile(jar.file.get(), buffer, static_cast<DWORD>(count), &read, &at)) {
        jar.error = GetLastError();
        return false;
    }
    if (read != count) jar.error = ERROR_HANDLE_EOF;
    return read == count;
}

// The UTF-8 text of a manifest in the ANSI code page.
std::string ansiFromUtf8(const std::string& text) {
    WideText wide = widenText(text, CP_UTF8);
    return narrowText(wide.c_str(), wide.length);
}

void convertList(std::vector<std::string>& list) {
    for (std::string& entry : list) entry = ansiFromUtf8(entry);
}

// Shows the message of string id, formatted with the arguments; false.
bool refuse(UINT id, ...) {
    va_list arguments;
    va_start(arguments, id);
    std::string text = formatStringV(loadString(id).c_str(), arguments);
    va_end(arguments);
    showError(text.c_str());
    return false;
}

// The reason message 301 gives for a status.
UINT reasonFor(ZipStatus status) {
    static const struct {
        ZipStatus status;
        UINT reason;
    } reasons[] = {{ZipStatus::NotZip, IDS_JAR_NOT_ZIP},
                   {ZipStatus::Unsupported, IDS_JAR_UNSUPPORTED},
                   {ZipStatus::TooLarge, IDS_JAR_TOO_LARGE},
                   {ZipStatus::ReadFailed, IDS_JAR_READ_FAILED}};
    for (const auto& entry : reasons)
        if (entry.status == status) return entry.reason;
    return IDS_JAR_DAMAGED;
}

}  // namespace

std::string mainJarPath(const std::string& value, const std::string& launcherFolder) {
    std::string path = expandEnvironment(value);
    return isAbsolutePath(path) ? path : launcherFolder + path;
}

bool readMainJar(const std::string& path, bool needsMainClass, std::string* picture, MainJar& jar) {
    jar.path = path;
    JarFile file;
    file.file.reset(CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!file.file || !GetFileSizeEx(file.file.get(), &size)) {
        DWORD error = GetLastError();
        return refuse(IDS_MAIN_JAR_NOT_OPENED, path.c_str(), static_cast<int>(error));
    }
    ZipSource source;
    source.size = static_cast<uint64_t>(size.QuadPart);
    source.readAt = readJarAt;
    source.context = &file;

    ZipDirectory directory;
    std::string text;
    ZipStatus status = locateDirectory(source, directory);
    // The name as the JDK finds it: in any case.
    if (status == ZipStatus::Ok) status = readNamedEntry(source, directory, kManifestName, true, kEntryLimit, holdsMainSection, text);
    if (status == ZipStatus::Missing) return !needsMainClass || refuse(IDS_JAR_NO_MANIFEST, path.c_str());
    std::vector<ManifestHeader> headers;
    size_t badLine = 0;
    std::string reason;
    if (status != ZipStatus::Ok)
        reason = formatResourceString(reasonFor(status), static_cast<int>(file.error));
    else if (!parseManifest(text, headers, badLine))
        reason = formatResourceString(IDS_JAR_BAD_MANIFEST_LINE, static_cast<int>(badLine));
    if (!reason.empty()) return refuse(IDS_MAIN_JAR_UNREADABLE, path.c_str(), reason.c_str());
    jar.manifest = launchAttributes(headers);
    jar.manifest.mainClass = ansiFromUtf8(jar.manifest.mainClass);
    convertList(jar.manifest.addExports);
    convertList(jar.manifest.addOpens);
    if (needsMainClass && jar.manifest.mainClass.empty()) return refuse(IDS_JAR_NO_MAIN_CLASS, path.c_str());
    // As with a picture file, one that cannot be read shows nothing.
    if (picture && !jar.manifest.splashImage.empty() &&
        readNamedEntry(source, directory, jar.manifest.splashImage, false, kEntryLimit, nullptr, *picture) !=
            ZipStatus::Ok)
        picture->clear();
    return true;
}
