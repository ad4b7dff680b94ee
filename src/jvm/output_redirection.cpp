#include "jvm/output_redirection.h"

#include "app/util/paths.h"
#include "app/util/text.h"
#include "jvm/java_strings.h"

namespace {

const char longPathPrefix[] = "\\\\?\\";
const size_t longPathPrefixLength = sizeof longPathPrefix - 1;

// new PrintStream(new FileOutputStream(fileName)) handed to System.<setter>.
bool redirectStream(JNIEnv* env, const std::string& fileName, const char* setter) {
    createMissingFolders(fileName);
    jstring name = newJavaString(env, fileName);
    if (!name) return false;

    jobject fileStream = newJavaObject(env, "java/io/FileOutputStream", "(Ljava/lang/String;)V", name);
    if (!fileStream) return false;
    jobject printStream = newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", fileStream);
    if (!printStream) return false;

    jclass systemClass = env->FindClass("java/lang/System");
    if (!systemClass) return false;
    jmethodID set = env->GetStaticMethodID(systemClass, setter, "(Ljava/io/PrintStream;)V");
    if (!set) return false;
    env->CallStaticVoidMethod(systemClass, set, printStream);
    if (env->ExceptionOccurred()) {
        env->ExceptionDescribe();
        return false;
    }
    return true;
}

}  // namespace

bool redirectStandardOutput(JNIEnv* env, const std::string& fileName) { return redirectStream(env, fileName, "setOut"); }

bool redirectStandardError(JNIEnv* env, const std::string& fileName) { return redirectStream(env, fileName, "setErr"); }

bool isUncPath(const std::string& path) {
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '?';
}

bool pathExists(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] != '\\' && path.find(':') == std::string::npos) return false;
    return entryExists(path);
}

std::vector<std::string> splitPathForCreation(const std::string& path) {
    std::string root;
    std::string rest = path;
    if (path.compare(0, longPathPrefixLength, longPathPrefix) == 0) {
        root = longPathPrefix;
        rest = path.substr(longPathPrefixLength);
    }
    const char* separator = findCharacter(rest.c_str() + (isUncPath(rest) ? 2 : 0), '\\');
    if (!separator) {
        root += rest;
        rest.clear();
    } else {
        size_t at = static_cast<size_t>(separator - rest.c_str());
        root += rest.substr(0, at);
        rest.erase(0, at + 1);
    }
    std::vector<std::string> parts = splitList(rest, "\\");
    // A path that starts at the drive's root keeps its empty root, so "\a" is made there and not
    // relative to the current folder.
    if (!root.empty() || !parts.empty()) parts.insert(parts.begin(), root);
    return parts;
}

DWORD createMissingFolders(const std::string& path) {
    if (pathExists(path)) return 0;
    std::vector<std::string> parts = splitPathForCreation(path);
    if (parts.empty()) return 0;
    bool unc = isUncPath(path);
    std::string current = parts[0];
    bool currentCreatedHere = false;
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        std::string candidate = current + "\\" + parts[i];
        bool created = CreateDirectoryW(filePath(candidate).c_str(), nullptr) != FALSE;
        DWORD error = created ? ERROR_SUCCESS : GetLastError();
        // A server or share cannot be created, so any error on a UNC path is passed over.
        if (!created && error != ERROR_ALREADY_EXISTS && !unc) {
            if (currentCreatedHere) RemoveDirectoryW(filePath(current).c_str());
            return error;
        }
        current = candidate;
        currentCreatedHere = created;
    }
    return 0;
}
