// String-table texts, wvsprintf-style formatting and the error message box.
#pragma once
#include <windows.h>

#include <string>

// String-table ids of the executable.
enum StringId : UINT {
    IDS_WINDOWS_EXCEPTION = 202,
    IDS_JNI_EXCEPTION = 203,
    IDS_COM_ERROR = 204,
    IDS_JNI_EXCEPTION_SHORT = 205,
    IDS_JRE_NOT_FOUND_SERVER = 206,
    IDS_JRE_NOT_FOUND = 207,
    IDS_MODULE_PATH_FAILED = 208,
    IDS_NO_CLASS_PATH = 209,
    IDS_NO_MAIN_CLASS = 210,
    IDS_MAIN_CLASS_NOT_LOADED = 211,
    IDS_NO_CREATE_JAVA_VM = 212,
    IDS_CREATE_VM_FAILED = 213,
    IDS_BROWSE_TITLE = 214,
    IDS_MAIN_CLASS_NOT_FOUND = 215,
    IDS_NO_MAIN_METHOD = 216,
    IDS_LATEST_VERSION = 217,
    IDS_MAXIMUM_VERSION = 218,
    IDS_MINIMUM_VERSION = 219,
    IDS_EXACT_VERSION = 220,
    IDS_VERSION_BETWEEN = 221,
    IDS_JVM_LOAD_FAILED = 222,
    IDS_INIT_FAILED = 223,
    IDS_INIT_MODULE_FAILED = 224,
    IDS_REASON_UNKNOWN = 225,
    IDS_REASON_DETACHED = 226,
    IDS_REASON_VERSION = 227,
    IDS_REASON_NO_MEMORY = 228,
    IDS_REASON_EXISTS = 229,
    IDS_REASON_INVALID = 230,
    IDS_PAIR_START_FAILED = 232,
    IDS_PATH_TOO_LONG = 233,
    IDS_NAME_OUTSIDE_CODE_PAGE = 240,
    IDS_COMMAND_LINE_OUTSIDE_CODE_PAGE = 241,
    IDS_VALUE_OUTSIDE_CODE_PAGE = 242,
    IDS_CODE_PAGE_EXPLANATION = 243,
    IDS_ARGUMENTS_TOO_LONG = 244,
};

// The text of a string-table entry in the process's code page; empty when missing.
std::string loadString(UINT id);

// wvsprintfA formatting; the result is at most 1024 characters.
std::string formatString(const char* format, ...);
std::string formatStringV(const char* format, va_list args);
std::string formatResourceString(UINT id, ...);

// The owner of every message box: the splash window while it is shown, else none. Set by the splash
// thread, read by whichever thread shows a message.
void setMessageOwner(HWND owner);
HWND messageOwner();

// text and caption may be string ids (MAKEINTRESOURCEA); a null caption gives the system's.
int showMessage(HWND owner, const char* text, const char* caption, UINT type);
// An error box owned by messageOwner().
void showError(const char* text);
void showErrorFormatted(const char* format, ...);

// Message 202 with the given inserted text and a system error code.
void showWindowsError(UINT textId, DWORD errorCode);

// A message for a name the process's code page cannot represent (only outside UTF-8 mode): the
// string textId formatted wide with the wide texts and numbers given (wvsprintfW), then the
// explanation 243 after an empty line.
void showCodePageError(UINT textId, ...);
