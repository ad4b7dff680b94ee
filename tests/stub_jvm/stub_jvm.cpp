// A stand-in for a Java runtime's jvm.dll: the Invocation API exports and the JNIEnv calls a host
// makes, working on simple fake objects. Scripted by jvm.ini beside the DLL (section [jvm]); every
// event is appended to jvm.log beside it. See README.md for the keys and the log lines.
#define _JNI_IMPLEMENTATION_
#include <windows.h>
#include <psapi.h>
#include <jni.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- control file and log -------------------------------------------------------------------

std::wstring moduleDir;  // folder of this DLL, with a trailing backslash

// UTF-16 text in a code page; empty when it cannot be converted.
std::string toCodePage(UINT codePage, const std::wstring& text) {
    int n = WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    if (n > 0) WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

// The reverse of toUtf8 with a selectable code page: CP_ACP for settings, paths and keys, CP_UTF8
// for the contents of a byte stream.
std::wstring fromCodePage(UINT codePage, const std::string& text) {
    int n = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

// A value of section [jvm] in UTF-8 (the file itself is read in the ANSI code page).
std::string setting(const char* key, const char* fallback = "") {
    std::wstring ini = moduleDir + L"jvm.ini";
    std::wstring name = fromCodePage(CP_ACP, key);
    std::wstring def = fromCodePage(CP_ACP, fallback);
    std::vector<wchar_t> buffer(32768);
    DWORD n = GetPrivateProfileStringW(L"jvm", name.c_str(), def.c_str(), buffer.data(), (DWORD)buffer.size(),
                                       ini.c_str());
    return toCodePage(CP_UTF8, std::wstring(buffer.data(), n));
}

// The fallback applies to an absent or empty key only; text that is not a number gives 0. Base 0
// lets the value carry a prefix: "0x10" is 16 and "010" is 8.
int settingInt(const char* key, int fallback = 0) {
    std::string value = setting(key);
    return value.empty() ? fallback : (int)strtol(value.c_str(), nullptr, 0);
}

// Empty pieces are dropped, so "a;;b;" gives just "a" and "b", and empty text gives no parts at
// all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        // After the last piece, end equals the text's size, so start moves past it and the loop
        // stops.
        start = end + 1;
    }
    return parts;
}

// Entries are compared exactly, with case and inner spaces: "a; b" lists "a" and " b", not "b".
bool listed(const char* key, const std::string& name) {
    for (const std::string& entry : split(setting(key), ';'))
        if (entry == name) return true;
    return false;
}

// Lines of text: "|" in a setting stands for a line break ("\r\n", as Java prints on Windows).
std::string settingLines(const char* key) {
    // "a|b" becomes "a\r\nb\r\n". An absent key gives an empty string, which callers use to tell
    // that nothing was scripted. Because split drops empty pieces, "a||b" yields no blank line.
    std::string out;
    for (const std::string& line : split(setting(key), '|')) out += line + "\r\n";
    return out;
}

// Control characters become \xHH, so each record stays on its line; backslashes stay as they are.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The cast matters: where char is signed, the bytes of a UTF-8 sequence are negative and
        // would all pass as control characters. A tab becomes \x09.
        if ((unsigned char)c < 0x20) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", (unsigned char)c);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// One write per call, so blocks from several threads or processes never interleave.
// Wine loses lines when threads append to one file at the same time: the writes of a process take
// turns. The log stays open once it is opened: a real runtime's calls cost no file opening, and
// each line logged on the way to the VM would otherwise count against the host that made the call.
SRWLOCK logLock = SRWLOCK_INIT;
// Guarded by logLock, and still invalid until the first successful open in writeLog.
HANDLE logFile = INVALID_HANDLE_VALUE;

void writeLog(const std::string& block) {
    DWORD savedError = GetLastError();
    AcquireSRWLockExclusive(&logLock);
    std::wstring path = moduleDir + L"jvm.log";
    for (int attempt = 0; logFile == INVALID_HANDLE_VALUE && attempt < 50; ++attempt) {
        logFile = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (logFile == INVALID_HANDLE_VALUE) Sleep(10);
    }
    DWORD written = 0;
    if (logFile != INVALID_HANDLE_VALUE) WriteFile(logFile, block.data(), (DWORD)block.size(), &written, nullptr);
    ReleaseSRWLockExclusive(&logLock);
    SetLastError(savedError);
}

void logLine(const std::string& line) { writeLog(line + "\n"); }

// ---- fake objects ---------------------------------------------------------------------------

enum class Kind { Class, String, CharArray, ObjectArray, FileStream, PrintStream, ByteStream, Throwable };

// One struct serves every kind; the kind decides which fields carry meaning. Pointers to other
// objects are plain links with no ownership, which works because objects are not freed.
struct Object {
    Object(Kind k, const std::string& n) : kind(k), name(n) {}
    Kind kind;
    std::string name;            // Class, Throwable: class name; FileStream: file name
    std::wstring chars;          // String, CharArray
    std::vector<Object*> items;  // ObjectArray
    Object* target = nullptr;    // PrintStream: its OutputStream
    // FileStream: set by the constructor call in invoke. It stays invalid if the open failed, and
    // writeStream then skips it.
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string bytes;  // ByteStream: contents; Throwable: its stack trace
};

// Its address is the jmethodID given to the host. The signature is kept because it decides how the
// variadic calls read their argument.
struct Method {
    std::string owner, name, signature;
    bool isStatic;
};

CRITICAL_SECTION lock;
std::set<Object*> objects;                 // never freed: a test double lives as long as its process
std::map<std::string, Object*> classes;
std::map<std::string, Method*> methods;
std::vector<HANDLE> nonDaemonThreads;
Object* systemOut = nullptr;  // PrintStreams; null = the process's own standard handle
Object* systemErr = nullptr;
void(JNICALL* exitHook)(jint) = nullptr;
void(JNICALL* abortHook)() = nullptr;
[[maybe_unused]] jint(JNICALL* printHook)(FILE*, const char*, va_list) = nullptr;
bool created = false;

// Holds the object lock for the rest of the enclosing scope, so early returns release it too. Some
// callers open an inner block just to keep that scope short.
struct Lock {
    Lock() { EnterCriticalSection(&lock); }
    ~Lock() { LeaveCriticalSection(&lock); }
};

// Registration in the set is what makes the address acceptable to deref; an Object created without
// it would be reported as a bad reference.
Object* make(Kind kind, const std::string& name = "") {
    Object* object = new Object(kind, name);
    Lock held;
    objects.insert(object);
    return object;
}

// A reference handed in by the host; anything that is not one of ours is logged.
Object* deref(jobject reference, const char* where) {
    if (!reference) return nullptr;
    Object* object = reinterpret_cast<Object*>(reference);
    Lock held;
    // The address is looked up before anything is read through it, so a stray value is merely
    // compared. A null reference returned earlier without a log line, because null is a legal Java
    // value.
    if (!objects.count(object)) {
        logLine(std::string("bad reference ") + where);
        return nullptr;
    }
    return object;
}

// A reference is simply the object's address. There is no table of local references, so it stays
// valid across threads and calls.
jobject ref(Object* object) { return reinterpret_cast<jobject>(object); }

// Creates the class on first request without asking whether it should exist; FindClass checks that
// beforehand, and GetObjectClass may name classes that FindClass would refuse.
Object* classObject(const std::string& name) {
    Lock held;
    Object*& entry = classes[name];
    if (!entry) {
        entry = new Object(Kind::Class, name);
        objects.insert(entry);
    }
    return entry;
}

// ---- threads and pending exceptions ---------------------------------------------------------

struct ThreadEnv {
    JNIEnv_ env;  // first member: a JNIEnv* is a ThreadEnv*
    // The thread that attached; self compares it with the caller.
    DWORD threadId;
    // The exception waiting on this thread, or null. It belongs to the thread, so a throw on one
    // thread is not seen on another.
    Object* pending;
};

// One table shared by every ThreadEnv, filled once by fillTables.
JNINativeInterface_ envTable;
JNIInvokeInterface_ vmTable;
JavaVM_ theVm;
// Holds the thread's ThreadEnv. A null value means the thread is not attached, which is how GetEnv
// decides.
DWORD envSlot = TLS_OUT_OF_INDEXES;
// Identifiers of threads that have attached and not yet left. DestroyJavaVM waits until only its
// own caller remains.
std::set<DWORD> attachedThreads;

// Attaching an attached thread again returns the same environment and keeps its pending exception.
ThreadEnv* attachThread() {
    ThreadEnv* current = static_cast<ThreadEnv*>(TlsGetValue(envSlot));
    if (!current) {
        // The inner braces set the function table pointer inside env, which is what the host calls
        // through.
        current = new ThreadEnv{{&envTable}, GetCurrentThreadId(), nullptr};
        TlsSetValue(envSlot, current);
        Lock held;
        attachedThreads.insert(current->threadId);
    }
    return current;
}

// The cast relies on env being the first member. Use on the wrong thread is only logged; the call
// then continues with the environment it was given.
ThreadEnv* self(JNIEnv* env) {
    ThreadEnv* thread = reinterpret_cast<ThreadEnv*>(env);
    if (thread->threadId != GetCurrentThreadId()) logLine("env used on a foreign thread");
    return thread;
}

// Replaces an exception that is already pending. The trace goes into bytes, where printStackTrace
// and ExceptionDescribe pick it up. The class name stays in slash form because GetObjectClass
// hands it to classObject.
void throwNew(ThreadEnv* thread, const std::string& className, const std::string& trace) {
    Object* throwable = make(Kind::Throwable, className);
    throwable->bytes = trace;
    thread->pending = throwable;
}

// Builds a trace as Java prints it: "java/lang/NoSuchMethodError" with the message "run" starts
// "java.lang.NoSuchMethodError: run", followed by one made-up frame.
void throwSimple(JNIEnv* env, const char* className, const std::string& message) {
    std::string javaName = className;
    for (char& c : javaName)
        if (c == '/') c = '.';
    throwNew(self(env), className, javaName + ": " + message + "\r\n\tat stub.Frame(Stub.java)\r\n");
}

// ---- streams --------------------------------------------------------------------------------

void writeStream(Object* stream, const std::string& text) {
    // Unwraps a single level, from a PrintStream to what it writes to. A null stream, a
    // PrintStream without a target or one wrapped around another PrintStream swallows the text.
    if (stream && stream->kind == Kind::PrintStream) stream = stream->target;
    if (!stream) return;
    if (stream->kind == Kind::ByteStream) {
        stream->bytes += text;
    } else if (stream->kind == Kind::FileStream && stream->file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(stream->file, text.data(), (DWORD)text.size(), &written, nullptr);
    }
}

// A stream set through System.setOut or setErr takes the text; otherwise it goes to the process's
// standard handle, looked up at each call so that a handle the host has replaced is honoured.
void printTo(Object* stream, DWORD standardHandle, const std::string& text) {
    if (stream) {
        writeStream(stream, text);
        return;
    }
    HANDLE handle = GetStdHandle(standardHandle);
    DWORD written = 0;
    // A process without a console can have a null standard handle; the output is then dropped,
    // without an error.
    if (handle && handle != INVALID_HANDLE_VALUE) WriteFile(handle, text.data(), (DWORD)text.size(), &written, nullptr);
}

std::string describeStream(Object* printStream) {
    Object* target = printStream ? printStream->target : nullptr;
    if (!target) return "<none>";
    return target->kind == Kind::FileStream ? target->name : "<memory>";
}

// ---- the Java side: what the known methods do -----------------------------------------------

const char* const builtinClasses[] = {"java/lang/Object",      "java/lang/String",        "java/lang/System",
                                      "java/lang/Throwable",   "java/io/OutputStream",    "java/io/PrintStream",
                                      "java/io/FileOutputStream", "java/io/ByteArrayOutputStream"};

// The order sets the priority: missing_classes hides even a built-in class. The default "app/Main"
// counts only while the "classes" key is absent; a list that is given replaces it.
bool classExists(const std::string& name) {
    if (listed("missing_classes", name)) return false;
    for (const char* builtin : builtinClasses)
        if (name == builtin) return true;
    for (const std::string& entry : split(setting("classes", "app/Main"), ';'))
        if (entry == name) return true;
    return false;
}

// A "class.name" list entry for a method; printStackTrace is also matched as declared by Throwable.
bool listedMethod(const char* key, const std::string& owner, const std::string& name) {
    // An entry for java/lang/Throwable.printStackTrace covers every owner, because a host usually
    // looks the method up on the class of the exception it caught.
    return listed(key, owner + "." + name) || (name == "printStackTrace" && listed(key, "java/lang/Throwable." + name));
}

// Everything outside the built-in list counts, including exception classes such as
// java/lang/RuntimeException. That is why printStackTrace can be found on them.
bool isApplicationClass(const std::string& name) {
    for (const char* builtin : builtinClasses)
        if (name == builtin) return false;
    return true;
}

// Decides by exact name, signature and static flag. missing_methods is asked first and beats the
// rest; then come the fixed table, printStackTrace, and the two entry points of an application
// class, which depend on the settings.
bool methodExists(const std::string& owner, const std::string& name, const std::string& signature, bool isStatic) {
    if (listedMethod("missing_methods", owner, name)) return false;
    struct Known {
        const char* owner;
        const char* name;
        const char* signature;
        bool isStatic;
    };
    // A method added here also needs a branch in invoke, unless doing nothing is right, as for the
    // ByteArrayOutputStream constructor, whose new object already starts empty.
    static const Known known[] = {
        {"java/lang/String", "<init>", "([C)V", false},
        {"java/io/FileOutputStream", "<init>", "(Ljava/lang/String;)V", false},
        {"java/io/PrintStream", "<init>", "(Ljava/io/OutputStream;)V", false},
        {"java/io/ByteArrayOutputStream", "<init>", "()V", false},
        {"java/io/ByteArrayOutputStream", "toString", "()Ljava/lang/String;", false},
        {"java/lang/System", "exit", "(I)V", true},
        {"java/lang/System", "setOut", "(Ljava/io/PrintStream;)V", true},
        {"java/lang/System", "setErr", "(Ljava/io/PrintStream;)V", true},
    };
    for (const Known& k : known)
        if (owner == k.owner && name == k.name && signature == k.signature && isStatic == k.isStatic) return true;
    if (!isStatic && name == "printStackTrace" && signature == "(Ljava/io/PrintStream;)V")
        return owner == "java/lang/Throwable" || isApplicationClass(owner);
    if (!isStatic || !isApplicationClass(owner)) return false;
    // Only "yes" lets main be found. Of the other values, "none" has a further effect in lookup:
    // it leaves no exception pending.
    if (name == "main" && signature == "([Ljava/lang/String;)V") return setting("main", "yes") == "yes";
    if (name == "secondaryMain") {
        // The setting picks the return type, so at most one of the two signatures can be found at
        // a time.
        std::string variant = setting("secondary_main", "none");
        return (variant == "void" && signature == "([Ljava/lang/String;)V") ||
               (variant == "int" && signature == "([Ljava/lang/String;)I");
    }
    return false;
}

std::string argumentBlock(const char* event, Object* array) {
    std::string block;
    if (!array || array->kind != Kind::ObjectArray) return std::string(event) + " <not an array>\n";
    block += std::string(event) + " " + std::to_string(array->items.size()) + "\n";
    for (Object* item : array->items)
        block += std::string(event) + "_arg " + (item ? escape(toCodePage(CP_UTF8, item->chars)) : "<null>") + "\n";
    return block;
}

// Changed and read with interlocked calls, since runMain polls it while other threads run
// secondaryMain.
LONG secondaryReturns = 0;  // secondaryMain calls that have returned

// Waits, with a relative name, until the file beside this DLL exists.
void waitForFile(const std::string& name) {
    while (GetFileAttributesW((moduleDir + fromCodePage(CP_UTF8, name)).c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(10);
}

// The parameter is the delay in milliseconds itself, carried in the pointer. The thread does not
// attach to the VM; DestroyJavaVM waits for it through its handle.
DWORD WINAPI nonDaemonThread(void* parameter) {
    Sleep((DWORD)(UINT_PTR)parameter);
    std::string release = setting("non_daemon_wait_file");
    if (!release.empty()) waitForFile(release);
    logLine("non-daemon thread ended");
    return 0;
}

// The hook runs first, as a runtime does with the "exit" option, and may end the process itself.
// If it returns, ExitProcess follows, so control does not come back to the caller.
void systemExit(jint code) {
    logLine("System.exit " + std::to_string(code) + (exitHook ? " hook" : " nohook"));
    if (exitHook) exitHook(code);
    ExitProcess((UINT)code);
}

// Plays the script of main in a fixed order: delay, arguments, output, background thread, waits,
// and finally the action. Steps whose keys are absent are skipped, so an empty script logs the
// arguments and returns.
void runMain(JNIEnv* env, Object* array) {
    if (int ms = settingInt("main_start_delay_ms")) Sleep(ms);
    writeLog(argumentBlock("main", array));
    printTo(systemOut, STD_OUTPUT_HANDLE, settingLines("stdout_lines"));
    printTo(systemErr, STD_ERROR_HANDLE, settingLines("stderr_lines"));
    // Started before the waits below, so the thread can outlive main. With the value 0 no thread
    // exists, and non_daemon_wait_file then has no effect.
    if (int ms = settingInt("non_daemon_ms")) {
        HANDLE thread = CreateThread(nullptr, 0, nonDaemonThread, (void*)(UINT_PTR)ms, 0, nullptr);
        Lock held;
        if (thread) nonDaemonThreads.push_back(thread);
    }
    // Keeps main running until that many secondaryMain calls have returned, counted since the DLL
    // was loaded. The compare-exchange of 0 with 0 changes nothing and serves as an atomic read.
    if (int count = settingInt("main_wait_secondary"))
        while (InterlockedCompareExchange(&secondaryReturns, 0, 0) < count) Sleep(10);
    if (int ms = settingInt("main_delay_ms")) Sleep(ms);
    // Held until the test has seen what it looks for while main runs.
    std::string release = setting("main_wait_file");
    if (!release.empty()) waitForFile(release);
    // A value other than "exit", "abort" or "throw" falls through to a normal return.
    std::string action = setting("main_action", "return");
    if (action == "exit") systemExit(settingInt("exit_code"));
    if (action == "abort") {
        logLine(std::string("abort ") + (abortHook ? "hook" : "nohook"));
        if (abortHook) abortHook();
        ExitProcess(134);
    }
    if (action == "throw") {
        throwNew(self(env), "java/lang/RuntimeException",
                 settingLines("throw_trace").empty() ? "java.lang.RuntimeException: stub\r\n" : settingLines("throw_trace"));
        // The exception stays pending on the thread, and the host learns of it only by asking,
        // since the call itself returns normally.
        logLine("main threw");
        return;
    }
    logLine("main returned");
}

// The result follows secondary_result: "count" gives the number of arguments, "hash" a checksum of
// their text, and other text is read as a number. It is worked out before the delay and returned
// even when secondary_throw also leaves an exception.
jint runSecondaryMain(JNIEnv* env, Object* array) {
    writeLog(argumentBlock("secondaryMain", array));
    std::string rule = setting("secondary_result", "0");
    jint result = 0;
    if (rule == "count") {
        result = array ? (jint)array->items.size() : 0;
    } else if (rule == "hash") {
        // Java's String.hashCode over the arguments, each followed by a '\n'.
        unsigned hash = 0;
        // The single argument "a" gives 97, then 97 * 31 + 10 = 3017. The closing '\n' keeps the
        // one argument "ab" apart from the two arguments "a" and "b". A null item counts like an
        // empty string.
        if (array)
            for (Object* item : array->items) {
                for (wchar_t c : item ? item->chars : std::wstring()) hash = hash * 31 + (unsigned)c;
                hash = hash * 31 + '\n';
            }
        // Keeps the low 15 bits, so the result lies between 0 and 32767 and cannot be negative.
        result = (jint)(hash & 0x7FFF);
    } else {
        result = (jint)strtol(rule.c_str(), nullptr, 0);
    }
    if (int ms = settingInt("secondary_delay_ms")) Sleep(ms);
    std::string trace = settingLines("secondary_throw");
    if (!trace.empty()) throwNew(self(env), "java/lang/RuntimeException", trace);
    logLine("secondaryMain returned " + std::to_string(result));
    // Comes after the log line, so when runMain stops waiting on the counter, the "returned"
    // record has already been handed to the log.
    InterlockedIncrement(&secondaryReturns);
    return result;
}

// Runs a method; the one argument (if any) is an int or a reference, as the signature says.
jvalue invoke(JNIEnv* env, Object* target, jmethodID id, jvalue argument) {
    jvalue result;
    result.j = 0;
    Method* method = reinterpret_cast<Method*>(id);
    {
        Lock held;
        bool known = false;
        for (auto& entry : methods) known = known || entry.second == method;
        if (!known) {
            logLine("bad method id");
            return result;
        }
    }
    if (self(env)->pending) logLine("call with an exception pending: " + method->name);
    if (listedMethod("throwing_methods", method->owner, method->name)) {
        throwSimple(env, "java/lang/IllegalStateException", "scripted failure of " + method->name);
        return result;
    }
    Object* arg = method->signature.compare(0, 2, "(I") == 0 ? nullptr : deref(argument.l, method->name.c_str());
    const std::string& key = method->owner + "." + method->name;
    if (key == "java/lang/String.<init>") {
        if (arg) target->chars = arg->chars;
    } else if (key == "java/io/FileOutputStream.<init>") {
        target->name = arg ? toCodePage(CP_UTF8, arg->chars) : "";
        target->file = arg ? CreateFileW(arg->chars.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE;
        DWORD error = GetLastError();
        logLine("FileOutputStream " + escape(target->name) +
                (target->file != INVALID_HANDLE_VALUE ? " opened" : " failed " + std::to_string(error)));
        if (target->file == INVALID_HANDLE_VALUE) {
            throwSimple(env, "java/io/FileNotFoundException", target->name + " (cannot open)");
            result.l = nullptr;
            return result;
        }
    } else if (key == "java/io/PrintStream.<init>") {
        target->target = arg;
    } else if (key == "java/io/ByteArrayOutputStream.toString") {
        Object* text = make(Kind::String);
        text->chars = fromCodePage(CP_UTF8, target->bytes);
        result.l = ref(text);
    } else if (method->name == "printStackTrace") {
        writeStream(arg, target->bytes);
    } else if (key == "java/lang/System.exit") {
        systemExit(argument.i);
    } else if (key == "java/lang/System.setOut" || key == "java/lang/System.setErr") {
        bool out = method->name == "setOut";
        (out ? systemOut : systemErr) = arg;
        logLine(method->name + " " + escape(describeStream(arg)));
    } else if (method->name == "main") {
        runMain(env, arg);
    } else if (method->name == "secondaryMain") {
        result.i = runSecondaryMain(env, arg);
    }
    return result;
}

// At most one argument is read, with the type its signature names: "(I)V" takes an int, "([C)V" a
// reference, and "()V" leaves the list untouched. A null id gives zero and is reported later by
// invoke as a bad method id.
jvalue firstArgument(jmethodID id, va_list args) {
    jvalue value;
    value.j = 0;
    Method* method = reinterpret_cast<Method*>(id);
    if (!method || method->signature.compare(0, 2, "()") == 0) return value;
    if (method->signature.compare(0, 2, "(I") == 0)
        value.i = va_arg(args, jint);
    else
        value.l = va_arg(args, jobject);
    return value;
}

// The whole union is copied, so the signature is not needed; invoke picks the member.
jvalue firstArgument(const jvalue* args) {
    jvalue value;
    value.j = 0;
    if (args) value = args[0];
    return value;
}

// ---- JNIEnv functions -----------------------------------------------------------------------

jclass JNICALL FindClass(JNIEnv* env, const char* name) {
    // A null name is treated as a missing class, so the host gets the log line and a
    // NoClassDefFoundError as for any unknown name.
    bool exists = name && classExists(name);
    logLine(std::string("FindClass ") + escape(name ? name : "<null>") + (exists ? " found" : " missing"));
    if (!exists) {
        throwSimple(env, "java/lang/NoClassDefFoundError", name ? name : "");
        return nullptr;
    }
    return reinterpret_cast<jclass>(classObject(name));
}

// Shared by the static and the instance lookup. A bad class reference or a null name or signature
// throws without a "missing" line in the log.
jmethodID lookup(JNIEnv* env, jclass cls, const char* name, const char* signature, bool isStatic) {
    Object* owner = deref(cls, "GetMethodID");
    if (!owner || owner->kind != Kind::Class || !name || !signature) {
        throwSimple(env, "java/lang/NoSuchMethodError", name ? name : "");
        return nullptr;
    }
    // Such a key reads "app/Main.main([Ljava/lang/String;)V static". The suffix keeps a static and
    // an instance method of equal signature apart.
    std::string key = owner->name + "." + name + signature + (isStatic ? " static" : "");
    bool exists = methodExists(owner->name, name, signature, isStatic);
    logLine(std::string(isStatic ? "GetStaticMethodID " : "GetMethodID ") + owner->name + "." + name + signature +
            (exists ? " found" : " missing"));
    if (!exists) {
        // A runtime throws NoSuchMethodError; main=none leaves nothing pending.
        bool silent = isStatic && std::string(name) == "main" && setting("main", "yes") == "none";
        if (!silent) throwSimple(env, "java/lang/NoSuchMethodError", name);
        return nullptr;
    }
    // Taken only for the map, after the settings have been read and the result logged. The first
    // lookup creates the Method and later ones return the same address.
    Lock held;
    Method*& method = methods[key];
    if (!method) method = new Method{owner->name, name, signature, isStatic};
    return reinterpret_cast<jmethodID>(method);
}

jmethodID JNICALL GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    return lookup(env, cls, name, signature, false);
}

jmethodID JNICALL GetStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    return lookup(env, cls, name, signature, true);
}

jclass JNICALL GetObjectClass(JNIEnv* env, jobject reference) {
    Object* object = deref(reference, "GetObjectClass");
    if (!object) return nullptr;
    // Indexed by Kind, so the order must follow the enumeration. Throwable comes last there and
    // has no entry: it carries its own class name, and the test below keeps its index out of this
    // array.
    static const char* const names[] = {"java/lang/Class",       "java/lang/String",         "[C",
                                        "[Ljava/lang/Object;",   "java/io/FileOutputStream", "java/io/PrintStream",
                                        "java/io/ByteArrayOutputStream"};
    std::string name = object->kind == Kind::Throwable ? object->name : names[(int)object->kind];
    return reinterpret_cast<jclass>(classObject(name));
}

// Makes the blank object that a constructor call then fills in. Other classes, application classes
// included, cannot be instantiated and give null.
Object* kindForConstructor(Object* cls) {
    if (cls->name == "java/lang/String") return make(Kind::String);
    if (cls->name == "java/io/FileOutputStream") return make(Kind::FileStream);
    if (cls->name == "java/io/PrintStream") return make(Kind::PrintStream);
    if (cls->name == "java/io/ByteArrayOutputStream") return make(Kind::ByteStream);
    return nullptr;
}

jobject construct(JNIEnv* env, jclass cls, jmethodID id, jvalue argument) {
    Object* owner = deref(cls, "NewObject");
    Method* method = reinterpret_cast<Method*>(id);
    Object* object = owner ? kindForConstructor(owner) : nullptr;
    // The constructor must belong to the very class being created; otherwise invoke would fill in
    // fields of an object of another kind.
    if (!object || !method || method->name != "<init>" || method->owner != owner->name) {
        logLine("NewObject with a bad class or constructor");
        return nullptr;
    }
    // Remembered so that only an exception thrown by this constructor makes the result null; one
    // that was already pending does not count against it.
    Object* before = self(env)->pending;
    invoke(env, object, id, argument);
    return self(env)->pending && self(env)->pending != before ? nullptr : ref(object);
}

jobject JNICALL NewObjectV(JNIEnv* env, jclass cls, jmethodID id, va_list args) {
    return construct(env, cls, id, firstArgument(id, args));
}

jobject JNICALL NewObject(JNIEnv* env, jclass cls, jmethodID id, ...) {
    va_list args;
    va_start(args, id);
    jobject result = NewObjectV(env, cls, id, args);
    va_end(args);
    return result;
}

jobject JNICALL NewObjectA(JNIEnv* env, jclass cls, jmethodID id, const jvalue* args) {
    return construct(env, cls, id, firstArgument(args));
}

jobjectArray JNICALL NewObjectArray(JNIEnv* env, jsize length, jclass elementClass, jobject initial) {
    if (length < 0) {
        throwSimple(env, "java/lang/NegativeArraySizeException", std::to_string(length));
        return nullptr;
    }
    Object* array = make(Kind::ObjectArray);
    // Every slot starts with the same object, or with null if no initial value was passed.
    array->items.assign(length, deref(initial, "NewObjectArray"));
    return reinterpret_cast<jobjectArray>(array);
}

void JNICALL SetObjectArrayElement(JNIEnv* env, jobjectArray reference, jsize index, jobject value) {
    Object* array = deref(reference, "SetObjectArrayElement");
    // A null or unknown array is reported with the same exception as an index out of range. Valid
    // indexes run from 0 to size - 1.
    if (!array || index < 0 || (size_t)index >= array->items.size()) {
        throwSimple(env, "java/lang/ArrayIndexOutOfBoundsException", std::to_string(index));
        return;
    }
    // A null value is stored as it is; an unknown reference is logged by deref and stored as null.
    array->items[index] = deref(value, "SetObjectArrayElement");
}

jcharArray JNICALL NewCharArray(JNIEnv* env, jsize length) {
    if (length < 0) {
        throwSimple(env, "java/lang/NegativeArraySizeException", std::to_string(length));
        return nullptr;
    }
    Object* array = make(Kind::CharArray);
    // Fixes the length for good: SetCharArrayRegion writes into existing positions and does not
    // grow the array.
    array->chars.assign(length, L'\0');
    return reinterpret_cast<jcharArray>(array);
}

void JNICALL SetCharArrayRegion(JNIEnv* env, jcharArray reference, jsize start, jsize length, const jchar* chars) {
    Object* array = deref(reference, "SetCharArrayRegion");
    // The sum is formed as size_t, so two large values do not overflow jsize. In an array of 4,
    // start 2 with length 3 ends at 5 and throws, while start 4 with length 0 is accepted.
    if (!array || start < 0 || length < 0 || (size_t)start + length > array->chars.size()) {
        throwSimple(env, "java/lang/ArrayIndexOutOfBoundsException", std::to_string(start));
        return;
    }
    // Both types hold one UTF-16 unit on Windows, so surrogate pairs pass through unchanged.
    for (jsize i = 0; i < length; ++i) array->chars[start + i] = (wchar_t)chars[i];
}

const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring reference, jboolean* isCopy) {
    Object* text = deref(reference, "GetStringUTFChars");
    if (!text || text->kind != Kind::String) return nullptr;
    if (isCopy) *isCopy = JNI_TRUE;
    std::string utf8 = toCodePage(CP_UTF8, text->chars);
    char* copy = static_cast<char*>(malloc(utf8.size() + 1));
    memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return copy;
}

// Must stay paired with the malloc in GetStringUTFChars. Null is accepted, as free ignores it.
void JNICALL ReleaseStringUTFChars(JNIEnv*, jstring, const char* chars) { free(const_cast<char*>(chars)); }

jstring JNICALL NewString(JNIEnv* env, const jchar* chars, jsize length) {
    if (length < 0 || (length > 0 && !chars)) {
        throwSimple(env, "java/lang/NullPointerException", "NewString");
        return nullptr;
    }
    Object* text = make(Kind::String);
    text->chars.assign(reinterpret_cast<const wchar_t*>(chars), length);
    return reinterpret_cast<jstring>(text);
}

jsize JNICALL GetStringLength(JNIEnv*, jstring reference) {
    Object* text = deref(reference, "GetStringLength");
    return text && text->kind == Kind::String ? (jsize)text->chars.size() : 0;
}

void JNICALL GetStringRegion(JNIEnv* env, jstring reference, jsize start, jsize length, jchar* buffer) {
    Object* text = deref(reference, "GetStringRegion");
    if (!text || start < 0 || length < 0 || (size_t)start + length > text->chars.size()) {
        throwSimple(env, "java/lang/StringIndexOutOfBoundsException", std::to_string(start));
        return;
    }
    for (jsize i = 0; i < length; ++i) buffer[i] = (jchar)text->chars[start + i];
}

// Deletes nothing; deref merely logs a reference that is not one of ours. The object stays usable
// afterwards.
void JNICALL DeleteLocalRef(JNIEnv*, jobject reference) { deref(reference, "DeleteLocalRef"); }

// Objects live as long as the process: a global reference is the object itself.
jobject JNICALL NewGlobalRef(JNIEnv*, jobject reference) {
    return deref(reference, "NewGlobalRef") ? reference : nullptr;
}

// A null or unknown target yields zero and no exception, and the method does not run. For static
// calls the target is the class reference.
jvalue call(JNIEnv* env, jobject target, jmethodID id, jvalue argument, const char* where) {
    Object* object = deref(target, where);
    if (!object) {
        jvalue none;
        none.j = 0;
        return none;
    }
    return invoke(env, object, id, argument);
}

// The three forms of a Call...Method: variadic, va_list and jvalue array.
#define LX_CALLS(Name, Result, Target, member)                                                    \
    Result JNICALL Name##V(JNIEnv* env, Target target, jmethodID id, va_list args) {              \
        return static_cast<Result>(call(env, target, id, firstArgument(id, args), #Name).member); \
    }                                                                                             \
    Result JNICALL Name##A(JNIEnv* env, Target target, jmethodID id, const jvalue* args) {        \
        return static_cast<Result>(call(env, target, id, firstArgument(args), #Name).member);     \
    }                                                                                             \
    Result JNICALL Name(JNIEnv* env, Target target, jmethodID id, ...) {                          \
        va_list args;                                                                             \
        va_start(args, id);                                                                       \
        jvalue result = call(env, target, id, firstArgument(id, args), #Name);                    \
        va_end(args);                                                                             \
        return static_cast<Result>(result.member);                                                \
    }

// Each use defines three functions whose names must match the table members that fillTables sets.
// For the void results the member named last does not matter, as its value is cast away.
LX_CALLS(CallStaticVoidMethod, void, jclass, l)
LX_CALLS(CallStaticIntMethod, jint, jclass, i)
LX_CALLS(CallObjectMethod, jobject, jobject, l)
LX_CALLS(CallVoidMethod, void, jobject, l)
#undef LX_CALLS

jthrowable JNICALL ExceptionOccurred(JNIEnv* env) { return reinterpret_cast<jthrowable>(self(env)->pending); }

jboolean JNICALL ExceptionCheck(JNIEnv* env) { return self(env)->pending ? JNI_TRUE : JNI_FALSE; }

// Does nothing when no exception is pending. The log gets only the first line of the trace, while
// the whole text goes to the stream that stands for System.err.
void JNICALL ExceptionDescribe(JNIEnv* env) {
    ThreadEnv* thread = self(env);
    Object* throwable = thread->pending;
    if (!throwable) return;
    thread->pending = nullptr;  // as in a runtime, describing clears the exception
    // For "java.lang.RuntimeException: stub\r\n" this logs the part before '\r'. Without a '\r',
    // find returns npos and substr takes the whole text.
    logLine("ExceptionDescribe " + escape(throwable->bytes.substr(0, throwable->bytes.find('\r'))));
    printTo(systemErr, STD_ERROR_HANDLE, throwable->bytes);
}

void JNICALL ExceptionClear(JNIEnv* env) {
    ThreadEnv* thread = self(env);
    // Logged only if there was something to clear, so routine calls leave no trace in the log.
    if (thread->pending) logLine("ExceptionClear");
    thread->pending = nullptr;
}

// ---- JavaVM functions -----------------------------------------------------------------------

// Like a runtime, waits while other threads are attached; one that ended attached would keep a
// runtime waiting forever, so it is logged and passed over.
void waitForAttachedThreads() {
    for (;;) {
        std::set<DWORD> others;
        {
            // Copies the set so that the thread checks and the sleep run without the lock; a
            // detaching thread needs it to remove itself.
            Lock held;
            others = attachedThreads;
        }
        // The calling thread may be attached itself and must not wait for its own departure.
        others.erase(GetCurrentThreadId());
        if (others.empty()) return;
        for (DWORD id : others) {
            HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
            // A wait of zero only asks for the state: a timeout means the thread still runs. If
            // the thread cannot be opened, it is treated as ended.
            bool alive = thread && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
            if (thread) CloseHandle(thread);
            if (alive) continue;
            logLine("DestroyJavaVM: a thread ended without leaving the VM");
            Lock held;
            // Without this removal the ended thread would be found again on every pass and the
            // loop would not finish.
            attachedThreads.erase(id);
        }
        Sleep(10);
    }
}

// Waits first for the scripted background threads, then for attached ones, and logs how long that
// took. The answer comes from destroy_result, 0 by default.
jint JNICALL DestroyJavaVM(JavaVM*) {
    logLine("DestroyJavaVM");
    DWORD start = GetTickCount();
    std::vector<HANDLE> threads;
    {
        Lock held;
        // Copied so that the waits below happen without the lock, which other threads need in the
        // meantime.
        threads = nonDaemonThreads;
    }
    for (HANDLE thread : threads) WaitForSingleObject(thread, INFINITE);
    waitForAttachedThreads();
    logLine("DestroyJavaVM returned " + std::to_string(GetTickCount() - start) + "ms");
    return settingInt("destroy_result");
}

jint JNICALL AttachCurrentThread(JavaVM*, void** penv, void*) {
    // Any nonzero setting makes the attach fail with that value, leaving *penv and the set of
    // attached threads untouched.
    if (jint result = settingInt("attach_result")) {
        logLine("AttachCurrentThread failed " + std::to_string(result));
        return result;
    }
    *penv = attachThread();
    logLine("AttachCurrentThread");
    return JNI_OK;
}

jint JNICALL DetachCurrentThread(JavaVM*) {
    ThreadEnv* thread = static_cast<ThreadEnv*>(TlsGetValue(envSlot));
    jint result = settingInt("detach_result");
    // Logged before anything changes, so " pending" shows an exception the host left behind on
    // this thread.
    logLine(std::string("DetachCurrentThread ") + std::to_string(result) +
            (thread && thread->pending ? " pending" : ""));
    // A scripted failure keeps the thread attached, and DestroyJavaVM on another thread then waits
    // until it ends. On success the ThreadEnv is not freed; it is only unlinked, so the next
    // attach makes a new one. Detaching a thread that was not attached also reports the scripted
    // result.
    if (result == JNI_OK && thread) {
        TlsSetValue(envSlot, nullptr);
        Lock held;
        attachedThreads.erase(thread->threadId);
    }
    return result;
}

// Answers from the thread's own slot and does not attach. The requested version is not looked at.
jint JNICALL GetEnv(JavaVM*, void** penv, jint) {
    *penv = TlsGetValue(envSlot);
    return *penv ? JNI_OK : JNI_EDETACHED;
}

// ---- unset slots ----------------------------------------------------------------------------

template <std::size_t Slot, typename F>
struct Unexpected;
// Gives every unset table slot a function of its own. The slot number is part of the type, so the
// log can name the position, and the exact signature keeps the calling convention right, which
// matters where the callee removes the arguments from the stack. The result is zero, null or
// nothing.
template <std::size_t Slot, typename R, typename... A>
struct Unexpected<Slot, R(JNICALL*)(A...)> {
    static R JNICALL call(A...) {
        logLine("unexpected slot " + std::to_string(Slot));
        return R();
    }
};
// Variadic members have a different function type, which the specialisation above does not match.
template <std::size_t Slot, typename R, typename... A>
struct Unexpected<Slot, R(JNICALL*)(A..., ...)> {
    static R JNICALL call(A..., ...) {
        logLine("unexpected slot " + std::to_string(Slot));
        return R();
    }
};

void fillTables() {
#define LX_SLOT(name) \
    envTable.name = &Unexpected<offsetof(JNINativeInterface_, name) / sizeof(void*), decltype(envTable.name)>::call;
#include "jni_slots.inc"
#undef LX_SLOT
#define LX_SET(name) envTable.name = name;
    LX_SET(FindClass) LX_SET(GetMethodID) LX_SET(GetStaticMethodID) LX_SET(GetObjectClass)
    LX_SET(NewObject) LX_SET(NewObjectV) LX_SET(NewObjectA) LX_SET(NewObjectArray) LX_SET(SetObjectArrayElement)
    LX_SET(NewCharArray) LX_SET(SetCharArrayRegion) LX_SET(GetStringUTFChars) LX_SET(ReleaseStringUTFChars)
    LX_SET(NewString) LX_SET(GetStringLength) LX_SET(GetStringRegion)
    LX_SET(DeleteLocalRef) LX_SET(NewGlobalRef) LX_SET(CallStaticVoidMethod) LX_SET(CallStaticVoidMethodV) LX_SET(CallStaticVoidMethodA)
    LX_SET(CallStaticIntMethod) LX_SET(CallStaticIntMethodV) LX_SET(CallStaticIntMethodA)
    LX_SET(CallObjectMethod) LX_SET(CallObjectMethodV) LX_SET(CallObjectMethodA)
    LX_SET(CallVoidMethod) LX_SET(CallVoidMethodV) LX_SET(CallVoidMethodA)
    LX_SET(ExceptionOccurred) LX_SET(ExceptionCheck) LX_SET(ExceptionDescribe) LX_SET(ExceptionClear)
#undef LX_SET
    vmTable.DestroyJavaVM = DestroyJavaVM;
    vmTable.AttachCurrentThread = AttachCurrentThread;
    vmTable.DetachCurrentThread = DetachCurrentThread;
    vmTable.GetEnv = GetEnv;
    vmTable.AttachCurrentThreadAsDaemon = AttachCurrentThread;
    theVm.functions = &vmTable;
}

#ifndef STUB_NO_CREATE
// ---- what the creating thread and process look like -----------------------------------------

// Read wide and converted: the ANSI call cuts a double-byte value short.
std::string environmentLine(const char* name) {
    static wchar_t buffer[32768];
    std::wstring wideName = fromCodePage(CP_ACP, name);
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetEnvironmentVariableW(wideName.c_str(), buffer, 32768);
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::string("env ") + name + " <unset>\n";
    return std::string("env ") + name + "=" + escape(toCodePage(CP_ACP, std::wstring(buffer, n < 32768 ? n : 0))) +
           "\n";
}

// Reserved size of the calling thread's stack: from its allocation base up to its top.
size_t stackReservation() {
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return high - low;
}

// Reads the default stack size from the headers of the running program in memory, not of this DLL.
// Logged next to stack_reserved, it shows whether the creating thread uses that default or a size
// of its own.
size_t exeStackReserve() {
    char* base = reinterpret_cast<char*>(GetModuleHandleA(nullptr));
    IMAGE_NT_HEADERS* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    return headers->OptionalHeader.SizeOfStackReserve;
}

// Microseconds from the creation of this process until now.
long long sinceProcessStart() {
    FILETIME creation, exitTime, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user);
    // The precise clock is needed because the plain one advances only in timer ticks of
    // milliseconds.
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER a{{creation.dwLowDateTime, creation.dwHighDateTime}};
    ULARGE_INTEGER b{{now.dwLowDateTime, now.dwHighDateTime}};
    // File times count units of 100 nanoseconds, so dividing by 10 gives microseconds: 25000 units
    // are 2500.
    return (long long)(b.QuadPart - a.QuadPart) / 10;
}
#endif

}  // namespace

// ---- exports --------------------------------------------------------------------------------

extern "C" {

#ifndef STUB_NO_DEFAULT_ARGS
// The head of the JDK 1.1 initialisation arguments, laid out as the runtime's own C compiler does.
struct Jdk11ArgsHead {
    // Order and types fix the offset of javaStackSize, 24 in a 64-bit build and 16 in a 32-bit
    // one, so the members before it must stay even though only version is read.
    jint version;
    char** properties;
    jint checkSource;
    jint nativeStackSize;
    jint javaStackSize;
};

// What JNI_GetDefaultJavaVMInitArgs answers, read with the library: a real runtime answers from
// memory, and the launcher's start-up is measured with this call in it.
struct DefaultArgs {
    // Both values are filled from jvm.ini in DllMain, before the host can call an export.
    int stackSize = 0;
    int result = 0;
} defaultArgs;

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* args) {
    Jdk11ArgsHead* fields = static_cast<Jdk11ArgsHead*>(args);
    logLine("JNI_GetDefaultJavaVMInitArgs version=0x" + [&] {
        char hex[16];
        snprintf(hex, sizeof hex, "%lx", fields ? (unsigned long)fields->version : 0ul);
        return std::string(hex);
    }());
    if (fields && fields->version == JNI_VERSION_1_1) fields->javaStackSize = defaultArgs.stackSize;
    return defaultArgs.result;
}
#endif

// The dialog and picture libraries in the process, by base name: a library loaded by full path is
// not found by GetModuleHandle under the common controls' activation context.
static std::string loadedSystemLibraries() {
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes)) return "unknown";
    std::string found;
    for (const char* library : {"comctl32.dll", "ole32.dll", "oleaut32.dll", "shell32.dll"}) {
        for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
            char name[MAX_PATH];
            if (K32GetModuleBaseNameA(GetCurrentProcess(), modules[i], name, MAX_PATH) && lstrcmpiA(name, library) == 0) {
                found += (found.empty() ? "" : " ") + std::string(library);
                break;
            }
        }
    }
    return found;
}

#ifndef STUB_NO_CREATE
// What a runtime prints while it starts: through the "vfprintf" hook when it was given one, with the
// stream of this library's C runtime, else straight to that stream.
static void printWhileCreating(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (printHook)
        printHook(stderr, format, args);
    else
        vfprintf(stderr, format, args);
    va_end(args);
}

JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** pvm, void** penv, void* args) {
    long long startup = sinceProcessStart();
    JavaVMInitArgs* init = static_cast<JavaVMInitArgs*>(args);
    char header[128];
    snprintf(header, sizeof header, "JNI_CreateJavaVM version=0x%lx nOptions=%ld ignoreUnrecognized=%d\n",
             (unsigned long)init->version, (long)init->nOptions, (int)init->ignoreUnrecognized);
    std::string block = "startup_us " + std::to_string(startup) + "\n" + header;
    for (jint i = 0; i < init->nOptions; ++i) {
        const JavaVMOption& option = init->options[i];
        std::string text = option.optionString ? option.optionString : "<null>";
        block += "option " + escape(text) + "\n";
        if (option.extraInfo) block += "extra " + escape(text) + "\n";
        if (text == "exit") exitHook = reinterpret_cast<void(JNICALL*)(jint)>(option.extraInfo);
        if (text == "abort") abortHook = reinterpret_cast<void(JNICALL*)()>(option.extraInfo);
        if (text == "vfprintf") printHook = reinterpret_cast<jint(JNICALL*)(FILE*, const char*, va_list)>(option.extraInfo);
    }
    block += "stack_reserved " + std::to_string(stackReservation()) + "\n";
    block += "exe_stack_reserve " + std::to_string(exeStackReserve()) + "\n";
    block += environmentLine("LX_JVM_PATH") + environmentLine("LX_JVM_HOME") + environmentLine("Path");
    static wchar_t directory[32768];
    DWORD n = GetCurrentDirectoryW(32768, directory);
    block += "cwd " + escape(toCodePage(CP_ACP, std::wstring(directory, n < 32768 ? n : 0))) + "\n";
    block += "acp " + std::to_string(GetACP()) + "\n";
    std::string libraries = loadedSystemLibraries();
    block += "system_libraries " + (libraries.empty() ? std::string("none") : libraries) + "\n";
    writeLog(block);

    if (int ms = settingInt("create_delay_ms")) Sleep(ms);
    for (const std::string& line : split(setting("vfprintf_lines"), '|')) printWhileCreating("%s%c", line.c_str(), '\n');
    std::string action = setting("create_action", "return");
    if (action == "crash") {
        logLine("JNI_CreateJavaVM crashes");
        *static_cast<volatile int*>(nullptr) = 1;
    }
    if (action == "abort") {
        logLine(std::string("JNI_CreateJavaVM aborts ") + (abortHook ? "hook" : "nohook"));
        if (abortHook) abortHook();
        ExitProcess(1);
    }
    if (action == "exit") {
        logLine(std::string("JNI_CreateJavaVM exits ") + (exitHook ? "hook" : "nohook"));
        if (exitHook) exitHook(settingInt("exit_code", 1));
        ExitProcess((UINT)settingInt("exit_code", 1));
    }
    jint result = settingInt("create_result");
    if (result == JNI_OK && created) result = JNI_EEXIST;
    logLine("JNI_CreateJavaVM result " + std::to_string(result));
    if (result != JNI_OK) return result;
    created = true;
    *pvm = &theVm;
    *penv = attachThread();
    return JNI_OK;
}
#endif

JNIEXPORT jint JNICALL JNI_GetCreatedJavaVMs(JavaVM** vms, jsize capacity, jsize* count) {
    // Reports the number of VMs even if the array has no room, so a host can ask for the count
    // alone.
    if (count) *count = created ? 1 : 0;
    if (created && vms && capacity > 0) vms[0] = &theVm;
    return JNI_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Wide and at any length: the tests put runtimes in folders of any script and length.
        static wchar_t path[32768];
        DWORD n = GetModuleFileNameW(instance, path, 32768);
        std::wstring full(path, n < 32768 ? n : 0);
        moduleDir = full.substr(0, full.find_last_of(L'\\') + 1);
        InitializeCriticalSection(&lock);
        envSlot = TlsAlloc();
        fillTables();
#ifndef STUB_NO_DEFAULT_ARGS
        defaultArgs = DefaultArgs{settingInt("stack_size"), settingInt("default_args_result")};
#endif
        std::string libraries = loadedSystemLibraries();
        writeLog("loaded " + escape(toCodePage(CP_UTF8, full)) + "\nsystem_libraries_at_load " +
                 (libraries.empty() ? "none" : libraries) + "\n");
    }
    return TRUE;
}

}  // extern "C"
