#include "jvm/output_redirection.h"

#include "app/util/paths.h"
#include "app/util/text.h"
#include "jvm/java_strings.h"

namespace {

const char longPathPrefix[] = "\\\\?\\";
// sizeof counts the terminating NUL, hence the minus one: the prefix is 4 characters long.
const size_t longPathPrefixLength = sizeof longPathPrefix - 1;

}  // namespace

bool redirectSystemStream(JNIEnv* env, const std::string& fileName, const char* setter) {
    createMissingFolders(fileName);
    jstring name = newJavaString(env, fileName);
    jobject fileStream = name ? newJavaObject(env, "java/io/FileOutputStream", "(Ljava/lang/String;)V", name) : nullptr;
    jobject printStream =
        fileStream ? newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", fileStream) : nullptr;
    jclass systemClass = printStream ? env->FindClass("java/lang/System") : nullptr;
    jmethodID set = systemClass ? env->GetStaticMethodID(systemClass, setter, "(Ljava/io/PrintStream;)V") : nullptr;
    if (set) env->CallStaticVoidMethod(systemClass, set, printStream);
    if (env->ExceptionOccurred()) {
        env->ExceptionDescribe();
        return false;
    }
    return set != nullptr;
}

bool isUncPath(const char* path) { return path[0] == '\\' && path[1] == '\\' && path[2] && path[2] != '?'; }

bool pathExists(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] != '\\' && path.find(':') == std::string::npos) return false;
    return entryExists(path);
}

size_t nextFolderEnd(const std::string& path, size_t previous) {
    const char* text = path.c_str();
    const char* from;
    if (previous != std::string::npos) {
        from = text + previous;
    } else {
        // The root ends at the first backslash after the long path prefix and a UNC path's server.
        size_t skip = path.compare(0, longPathPrefixLength, longPathPrefix) == 0 ? longPathPrefixLength : 0;
        from = findCharacter(text + skip + (isUncPath(text + skip) ? 2 : 0), '\\');
        if (!from) return std::string::npos;
    }
    const char* end = findCharacter(from + 1, '\\');
    return end && end[1] ? static_cast<size_t>(end - text) : std::string::npos;
}

DWORD createMissingFolders(const std::string& path) {
    if (pathExists(path)) return 0;
    bool unc = isUncPath(path.c_str());
    size_t previous = std::string::npos;
    bool previousCreatedHere = false;
    for (size_t end = nextFolderEnd(path, previous); end != std::string::npos; end = nextFolderEnd(path, end)) {
        bool created = CreateDirectoryW(filePath(path.substr(0, end)).c_str(), nullptr) != FALSE;
        DWORD error = created ? ERROR_SUCCESS : GetLastError();
        // A server or share cannot be created, so any error on a UNC path is passed over.
        if (!created && error != ERROR_ALREADY_EXISTS && !unc) {
            if (previousCreatedHere) RemoveDirectoryW(filePath(path.substr(0, previous)).c_str());
            return error;
        }
        previous = end;
        previousCreatedHere = created;
    }
    return 0;
}
