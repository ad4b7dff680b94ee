#include "jar/main_jar.h"

#include <windows.h>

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
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return std::string();
    std::unique_ptr<wchar_t[]> wide(new wchar_t[length]);
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.get(), length);
    return narrowText(wide.get(), static_cast<size_t>(length));
}

void convertList(std::vector<std::string>& list) {
    for (std::string& entry : list) entry = ansiFromUtf8(entry);
}

// Message 301 with the reason a status gives.
void showUnreadable(const std::string& path, ZipStatus status, DWORD error) {
    std::string reason;
    switch (status) {
    case ZipStatus::NotZip:
        reason = loadString(IDS_JAR_NOT_ZIP);
        break;
    case ZipStatus::Unsupported:
        reason = loadString(IDS_JAR_UNSUPPORTED);
        break;
    case ZipStatus::TooLarge:
        reason = loadString(IDS_JAR_TOO_LARGE);
        break;
    case ZipStatus::ReadFailed:
        reason = formatResourceString(IDS_JAR_READ_FAILED, static_cast<int>(error));
        break;
    default:
        reason = loadString(IDS_JAR_DAMAGED);
        break;
    }
    showErrorFormatted(loadString(IDS_MAIN_JAR_UNREADABLE).c_str(), path.c_str(), reason.c_str());
}

// The entry's data; Missing when the jar has no entry of that name.
ZipStatus readEntry(const ZipSource& source, const ZipDirectory& directory, const std::string& name, bool ignoreCase,
                    bool (*enough)(const std::string&, size_t), std::string& data) {
    ZipEntry entry;
    ZipStatus status = findEntry(source, directory, name, ignoreCase, entry);
    uint64_t dataOffset = 0;
    if (status == ZipStatus::Ok) status = entryDataOffset(source, entry, dataOffset);
    if (status == ZipStatus::Ok) status = readEntryData(source, entry, dataOffset, kEntryLimit, enough, data);
    return status;
}

}  // namespace

std::string mainJarPath(const std::string& value, const std::string& launcherFolder) {
    std::string path = expandEnvironment(value);
    return isAbsolutePath(path) ? path : launcherFolder + path;
}

bool readMainJar(const std::string& path, bool needsMainClass, bool splash, MainJar& jar) {
    jar.path = path;
    JarFile file;
    file.file.reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!file.file || !GetFileSizeEx(file.file.get(), &size)) {
        DWORD error = GetLastError();
        showErrorFormatted(loadString(IDS_MAIN_JAR_NOT_OPENED).c_str(), path.c_str(), static_cast<int>(error));
        return false;
    }
    ZipSource source;
    source.size = static_cast<uint64_t>(size.QuadPart);
    source.readAt = readJarAt;
    source.context = &file;

    ZipDirectory directory;
    std::string text;
    ZipStatus status = locateDirectory(source, directory);
    // The name as the JDK finds it: in any case.
    if (status == ZipStatus::Ok) status = readEntry(source, directory, kManifestName, true, holdsMainSection, text);
    if (status == ZipStatus::Missing) {
        if (!needsMainClass) return true;
        showErrorFormatted(loadString(IDS_JAR_NO_MANIFEST).c_str(), path.c_str());
        return false;
    }
    if (status != ZipStatus::Ok) {
        showUnreadable(path, status, file.error);
        return false;
    }
    std::vector<ManifestHeader> headers;
    size_t badLine = 0;
    if (!parseManifest(text, headers, badLine)) {
        std::string reason = formatResourceString(IDS_JAR_BAD_MANIFEST_LINE, static_cast<int>(badLine));
        showErrorFormatted(loadString(IDS_MAIN_JAR_UNREADABLE).c_str(), path.c_str(), reason.c_str());
        return false;
    }
    jar.manifest = launchAttributes(headers);
    jar.manifest.mainClass = ansiFromUtf8(jar.manifest.mainClass);
    convertList(jar.manifest.addExports);
    convertList(jar.manifest.addOpens);
    if (needsMainClass && jar.manifest.mainClass.empty()) {
        showErrorFormatted(loadString(IDS_JAR_NO_MAIN_CLASS).c_str(), path.c_str());
        return false;
    }
    // As with a picture file, one that cannot be read shows nothing.
    if (splash && !jar.manifest.splashImage.empty() &&
        readEntry(source, directory, jar.manifest.splashImage, false, nullptr, jar.splashPicture) != ZipStatus::Ok)
        jar.splashPicture.clear();
    return true;
}
