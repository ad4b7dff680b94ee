// System.out and System.err to files, with the folders on the way created first.
#pragma once
#include <windows.h>
#include <jni.h>

#include <string>

// System.<setter>(new PrintStream(new FileOutputStream(fileName))): setter "setOut" or "setErr" points
// System.out or System.err of the VM at a new file. False leaves the stream as it was; an exception
// on the way is printed (and so cleared).
bool redirectSystemStream(JNIEnv* env, const std::string& fileName, const char* setter);

// Creates the folders of every component but the last; 0 when they exist or were made, else the error.
DWORD createMissingFolders(const std::string& path);

// True when an absolute path names an existing file or folder; relative paths are never looked up.
bool pathExists(const std::string& path);
// "\\server\..." (but not "\\?\...").
bool isUncPath(const char* path);
// The folders createMissingFolders makes, one after the other: where the next one after the one
// ending at previous ends (the first one for npos); npos when no other follows. They end at each
// backslash after the root ("C:", "\\?\C:", "\\server", the empty root of "\Logs", a relative path's
// first component), but not at one that ends the path: the last component is the file.
size_t nextFolderEnd(const std::string& path, size_t previous);
