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
    // Explanations: they follow a message's specified text after an empty line.
    IDS_SETTINGS_READ_FROM = 250,
    IDS_FILE_MISSING = 251,
    IDS_KEY_MISSING = 252,
    IDS_SECTION_MISSING = 253,
    IDS_UNKNOWN_KEYS = 254,
    IDS_BAD_SETTING = 255,
    IDS_SETTING_WORDS = 256,
    IDS_SETTING_VERSION = 257,
    IDS_SETTING_STOPS_SEARCH = 258,
    IDS_CLASS_PATH_UNMATCHED = 259,
    IDS_UNKNOWN_JNI_RESULT = 260,
    IDS_VM_REPORTED = 261,
    IDS_VM_PARAMETERS = 262,
    IDS_REASON_VM_ENDED = 263,
    IDS_REASON_CRASHED = 264,
    IDS_CRASH_AT = 265,
    IDS_RUNTIME_LIBRARY = 266,
    IDS_CLASS_PATH_IS = 267,
    IDS_NO_MAIN_IN_CLASS = 268,
    IDS_WRONG_ARCHITECTURE = 269,
    IDS_ACCESS_VIOLATION = 270,
    IDS_STACK_OVERFLOW = 271,
    IDS_VM_EXIT_CODE = 272,
    IDS_SYSTEM_PATH_LENGTH = 273,
    // The main jar, modules.
    IDS_MAIN_JAR_NOT_OPENED = 300,
    IDS_MAIN_JAR_UNREADABLE = 301,
    IDS_JAR_NOT_ZIP = 302,
    IDS_JAR_DAMAGED = 303,
    IDS_JAR_UNSUPPORTED = 304,
    IDS_JAR_TOO_LARGE = 305,
    IDS_JAR_READ_FAILED = 306,
    IDS_JAR_BAD_MANIFEST_LINE = 307,
    IDS_JAR_NO_MANIFEST = 308,
    IDS_JAR_NO_MAIN_CLASS = 309,
    IDS_MODULES_NEED_JAVA_9 = 310,
    IDS_MODULE_NO_MAIN_CLASS = 311,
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
// While a splash window is expected, this waits for the splash thread's setMessageOwner: that
// thread brings up the window system, which a message box on another thread must not do at the
// same time (Wine's loader can deadlock), and the box is then owned by the splash.
HWND messageOwner();
// A splash window is coming: from now on message boxes wait for its thread to set the owner. Called
// before any thread that may show a message box is started beside the splash.
void expectMessageOwner();
// The splash's thread names itself as it begins (and 0 as it ends); isMessageOwnerThread tells it
// apart from the others (its crash is its own, not the VM's, and a message about it could not wait
// for it).
void setMessageOwnerThread(DWORD threadId);
bool isMessageOwnerThread();

// text and caption may be string ids (MAKEINTRESOURCEA); a null caption gives the system's.
int showMessage(HWND owner, const char* text, const char* caption, UINT type);
// An error box owned by messageOwner().
void showError(const char* text);
void showErrorFormatted(const char* format, ...);

// Message 202 with the given inserted text and a system error code, explained by the system's text.
void showWindowsError(UINT textId, DWORD errorCode);

// The system's text for a Windows error code in the user's language (without its final line
// break), with subject (a file name) in place of its "%1"; empty when the system has none.
std::string systemErrorText(DWORD errorCode, const std::string& subject = std::string());
// A message: its specified text first, then an empty line and the explanation (nothing when the
// explanation is empty).
std::string withExplanation(const std::string& text, const std::string& explanation);
// The error box of that message.
void showExplainedError(const std::string& text, const std::string& explanation);
// Appends a line to an explanation.
void addLine(std::string& explanation, const std::string& line);

// A message for a name the process's code page cannot represent (only outside UTF-8 mode): the
// string textId formatted wide with the wide texts and numbers given (wvsprintfW), then the
// explanation 243 after an empty line.
void showCodePageError(UINT textId, ...);
