// System.out and System.err to files, with the folders on the way created first.
#pragma once
#include <windows.h>
#include <jni.h>

#include <string>
#include <vector>

// Point System.out (System.err) of the VM at a new file; false leaves the stream as it was.
bool redirectStandardOutput(JNIEnv* env, const std::string& fileName);
bool redirectStandardError(JNIEnv* env, const std::string& fileName);

// Creates the folders of every component but the last; 0 when they exist or were made, else the error.
DWORD createMissingFolders(const std::string& path);

// True when an absolute path names an existing file or folder; relative paths are never looked up.
bool pathExists(const std::string& path);
// "\\server\..." (but not "\\?\...").
bool isUncPath(const std::string& path);
// The root (kept whole, "\\?\" prefix included) followed by the remaining components.
std::vector<std::string> splitPathForCreation(const std::string& path);
