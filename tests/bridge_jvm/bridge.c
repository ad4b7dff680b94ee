/* A Winelib jvm.dll: the JNI Invocation API of a 32-bit or 64-bit Windows runtime, served by
 * the Linux i386 or amd64 libjvm.so loaded into the same process.
 *
 * Windows callers use stdcall and a 4-byte aligned stack; libjvm is cdecl and expects 16
 * bytes. The caller gets its own JavaVM and JNIEnv tables whose entries (generated from
 * jni.h into jni_thunks.c) swap in the real pointer and realign the stack. */
#define _GNU_SOURCE /* dladdr */
#include <windows.h>

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* jni.h declares the exports cdecl; ours are the Windows (stdcall) ones. */
#define JNI_CreateJavaVM linux_JNI_CreateJavaVM
#define JNI_GetDefaultJavaVMInitArgs linux_JNI_GetDefaultJavaVMInitArgs
#define JNI_GetCreatedJavaVMs linux_JNI_GetCreatedJavaVMs
#include <jni.h>
#undef JNI_CreateJavaVM
#undef JNI_GetDefaultJavaVMInitArgs
#undef JNI_GetCreatedJavaVMs

#if defined(__x86_64__)
/* Windows x64 code calls with the Microsoft convention; libjvm uses the System V one. A Windows
 * argument list is a row of 8-byte slots, which the ...A entries read as jvalues (a jfloat passed
 * through "..." arrives as a double there and is not converted: nothing here passes one). */
#define BRIDGE_CALL __attribute__((ms_abi))
#define BRIDGE_VARARGS __attribute__((ms_abi))
typedef __builtin_ms_va_list win_va_list;
#define win_va_start __builtin_ms_va_start
#define win_va_end __builtin_ms_va_end
#define WIN_ARGS_AS_JVALUES 1
#define DEFAULT_LIBJVM "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so"
#else
#define BRIDGE_CALL __attribute__((stdcall, force_align_arg_pointer))
#define BRIDGE_VARARGS __attribute__((force_align_arg_pointer))
typedef va_list win_va_list;
#define win_va_start va_start
#define win_va_end va_end
#define WIN_ARGS_AS_JVALUES 0
#define DEFAULT_LIBJVM "/usr/lib/jvm/java-17-openjdk-i386/lib/server/libjvm.so"
#endif

struct BridgeEnv {
    const void *const *functions;
    JNIEnv *real;
};

struct BridgeVm {
    const void *const *functions;
    JavaVM *real;
};

typedef jint (*CreateJavaVmFn)(JavaVM **, void **, void *);
typedef jint (*DefaultArgsFn)(void *);
typedef jint (*CreatedVmsFn)(JavaVM **, jsize, jsize *);
typedef void (WINAPI *WinExitHook)(jint);
typedef void (WINAPI *WinAbortHook)(void);
/* A Windows va_list is a pointer to the arguments' slots, on x86 and x64 alike. */
typedef jint (WINAPI *WinPrintHook)(void *stream, const char *format, void *args);

static CreateJavaVmFn real_create;
static DefaultArgsFn real_default_args;
static CreatedVmsFn real_created_vms;

static pthread_key_t env_key;
static struct BridgeVm bridge_vm;
static jmethodID file_stream_init; /* java.io.FileOutputStream(String) */

static JNIEnv *real_env(JNIEnv *env) { return ((struct BridgeEnv *)env)->real; }
static JavaVM *real_vm(JavaVM *vm) { return ((struct BridgeVm *)vm)->real; }

#include "jni_thunks.c"

/* One wrapper per thread: a JNIEnv is only valid on its own thread. */
static JNIEnv *wrap_env(JNIEnv *real)
{
    struct BridgeEnv *w = pthread_getspecific(env_key);
    if (!w) {
        w = calloc(1, sizeof *w);
        if (!w) return NULL;
        pthread_setspecific(env_key, w);
    }
    w->functions = env_table;
    w->real = real;
    return (JNIEnv *)w;
}

/* ---- paths ------------------------------------------------------------------------------ */

/* Wine maps a drive letter through the prefix's dosdevices folder ("dosdevices/c:/..."), whose
 * ':' would split a Unix path list: the path with its links resolved instead, the folder alone when
 * the last part does not exist (a "*.jar" wildcard). Takes mapped; malloc'd or NULL. */
static char *resolved(char *mapped)
{
    char *full = realpath(mapped, NULL);
    char *slash = strrchr(mapped, '/');
    if (!full && slash && slash != mapped) {
        *slash = '\0';
        char *folder = realpath(mapped, NULL);
        *slash = '/';
        if (folder && (full = malloc(strlen(folder) + strlen(slash) + 1))) {
            strcpy(full, folder);
            strcat(full, slash);
        }
        free(folder);
    }
    if (full) {
        free(mapped);
        return full;
    }
    return mapped;
}

/* One Windows path to its Unix form; NULL when Wine cannot map it. malloc'd. */
static char *unix_path(const char *dos)
{
    int n = MultiByteToWideChar(CP_ACP, 0, dos, -1, NULL, 0);
    if (n <= 0) return NULL;
    WCHAR *wide = malloc(n * sizeof(WCHAR));
    if (!wide) return NULL;
    MultiByteToWideChar(CP_ACP, 0, dos, -1, wide, n);
    char *mapped = wine_get_unix_file_name(wide);
    free(wide);
    if (!mapped) return NULL;
    char *copy = strdup(mapped);
    HeapFree(GetProcessHeap(), 0, mapped);
    return copy ? resolved(copy) : NULL;
}

/* "prefix" + a ';' list of Windows paths becomes "prefix" + a ':' list of Unix paths.
 * Empty entries are dropped; an entry Wine cannot map is kept as written. */
static char *translate_path_option(const char *option, size_t prefix_len)
{
    const char *list = option + prefix_len;
    size_t cap = prefix_len + 1, len = prefix_len;
    char *out = malloc(cap);
    if (!out) return NULL;
    memcpy(out, option, prefix_len);
    while (*list) {
        const char *end = strchr(list, ';');
        size_t n = end ? (size_t)(end - list) : strlen(list);
        if (n) {
            char *entry = strndup(list, n);
            char *mapped = entry ? unix_path(entry) : NULL;
            const char *piece = mapped ? mapped : entry;
            size_t need = len + 1 + (piece ? strlen(piece) : 0) + 1;
            if (piece && need > cap) {
                char *grown = realloc(out, need * 2);
                if (grown) { out = grown; cap = need * 2; }
            }
            if (piece && need <= cap) {
                if (len > prefix_len) out[len++] = ':';
                memcpy(out + len, piece, strlen(piece));
                len += strlen(piece);
            }
            free(mapped);
            free(entry);
        }
        list += n;
        if (*list == ';') ++list;
    }
    out[len] = '\0';
    return out;
}

static const char *const path_options[] = {
    "-Djava.class.path=", "-Djava.library.path=", "-Xbootclasspath/a:", "--module-path=",
};

static size_t path_option_prefix(const char *option)
{
    for (size_t i = 0; i < sizeof path_options / sizeof path_options[0]; ++i) {
        size_t n = strlen(path_options[i]);
        if (strncmp(option, path_options[i], n) == 0) return n;
    }
    return 0;
}

/* FileOutputStream(String) made through JNI gets the file name in its Unix form. */
static jobject new_file_stream(JNIEnv *r, jclass clazz, jmethodID mid, jstring name)
{
    jstring mapped_name = NULL;
    if (name) {
        jsize n = (*r)->GetStringLength(r, name);
        WCHAR *wide = calloc(n + 1, sizeof(WCHAR));
        if (wide) {
            (*r)->GetStringRegion(r, name, 0, n, (jchar *)wide);
            char *mapped = wine_get_unix_file_name(wide);
            if (mapped) {
                mapped_name = (*r)->NewStringUTF(r, mapped);
                HeapFree(GetProcessHeap(), 0, mapped);
            }
            free(wide);
        }
    }
    jobject stream = (*r)->NewObject(r, clazz, mid, mapped_name ? mapped_name : name);
    if (mapped_name) (*r)->DeleteLocalRef(r, mapped_name);
    return stream;
}

jobject BRIDGE_VARARGS bridge_env_NewObject(JNIEnv *env, jclass clazz, jmethodID methodID, ...)
{
    win_va_list ap;
    win_va_start(ap, methodID);
    jobject result = bridge_env_NewObjectV(env, clazz, methodID, ap);
    win_va_end(ap);
    return result;
}

jobject BRIDGE_CALL bridge_env_NewObjectV(JNIEnv *env, jclass clazz, jmethodID methodID, win_va_list args)
{
#if WIN_ARGS_AS_JVALUES
    return bridge_env_NewObjectA(env, clazz, methodID, (const jvalue *)args);
#else
    JNIEnv *r = real_env(env);
    if (methodID && methodID == file_stream_init) return new_file_stream(r, clazz, methodID, va_arg(args, jstring));
    return (*r)->NewObjectV(r, clazz, methodID, args);
#endif
}

jobject BRIDGE_CALL bridge_env_NewObjectA(JNIEnv *env, jclass clazz, jmethodID methodID, const jvalue *args)
{
    JNIEnv *r = real_env(env);
    if (methodID && methodID == file_stream_init) return new_file_stream(r, clazz, methodID, (jstring)args[0].l);
    return (*r)->NewObjectA(r, clazz, methodID, args);
}

jint BRIDGE_CALL bridge_env_GetJavaVM(JNIEnv *env, JavaVM **vm)
{
    JNIEnv *r = real_env(env);
    jint rc = (*r)->GetJavaVM(r, vm);
    if (rc == JNI_OK) *vm = (JavaVM *)&bridge_vm;
    return rc;
}

/* ---- threads ---------------------------------------------------------------------------- */

static jint attach(JavaVM *vm, void **penv, void *args, int daemon)
{
    JavaVM *r = real_vm(vm);
    JNIEnv *e = NULL;
    jint rc = daemon ? (*r)->AttachCurrentThreadAsDaemon(r, (void **)&e, args)
                     : (*r)->AttachCurrentThread(r, (void **)&e, args);
    if (rc == JNI_OK) *penv = wrap_env(e);
    return rc;
}

jint BRIDGE_CALL bridge_vm_AttachCurrentThread(JavaVM *vm, void **penv, void *args)
{
    return attach(vm, penv, args, 0);
}

jint BRIDGE_CALL bridge_vm_AttachCurrentThreadAsDaemon(JavaVM *vm, void **penv, void *args)
{
    return attach(vm, penv, args, 1);
}

jint BRIDGE_CALL bridge_vm_GetEnv(JavaVM *vm, void **penv, jint version)
{
    if (version & 0x30000000) { /* JVMTI and other tool interfaces have no thunks */
        fprintf(stderr, "jvm bridge: GetEnv version 0x%x is not bridged\n", (unsigned)version);
        *penv = NULL;
        return JNI_EVERSION;
    }
    JavaVM *r = real_vm(vm);
    JNIEnv *e = NULL;
    jint rc = (*r)->GetEnv(r, (void **)&e, version);
    *penv = rc == JNI_OK ? wrap_env(e) : NULL;
    return rc;
}

struct DestroyJob {
    JavaVM *vm;
    jint result;
};

static void *destroy_thread(void *arg)
{
    struct DestroyJob *job = arg;
    job->result = (*job->vm)->DestroyJavaVM(job->vm);
    return NULL;
}

/* The VM cannot attach a Win32 thread to destroy itself from; an unattached caller
 * waits on a plain pthread that does it. */
jint BRIDGE_CALL bridge_vm_DestroyJavaVM(JavaVM *vm)
{
    JavaVM *r = real_vm(vm);
    void *e;
    if ((*r)->GetEnv(r, &e, JNI_VERSION_1_2) == JNI_OK) return (*r)->DestroyJavaVM(r);
    struct DestroyJob job = {r, JNI_ERR};
    pthread_t thread;
    if (pthread_create(&thread, NULL, destroy_thread, &job) != 0) return JNI_ERR;
    pthread_join(thread, NULL);
    return job.result;
}

/* ---- hooks ------------------------------------------------------------------------------ */

/* The VM calls its hooks on its own threads, which Wine does not know; Windows code run
 * there crashes. A parked Win32 thread makes the calls instead. */
enum { HOOK_EXIT = 1, HOOK_ABORT = 2 };

static WinExitHook caller_exit;
static WinAbortHook caller_abort;
static sem_t hook_request, hook_done;
static volatile int hook_kind, hook_taken;
static volatile jint hook_code;

static DWORD WINAPI hook_thread(void *unused)
{
    while (sem_wait(&hook_request) != 0 && errno == EINTR) {}
    if (hook_kind == HOOK_ABORT) {
        if (caller_abort) caller_abort();
        sem_post(&hook_done);
        return 0;
    }
    if (caller_exit) caller_exit(hook_code);
    ExitProcess((UINT)hook_code);
    return 0;
}

static void hand_over(int kind, jint code)
{
    if (__sync_lock_test_and_set(&hook_taken, 1)) {
        for (;;) pause(); /* the first hook call ends the process */
    }
    hook_kind = kind;
    hook_code = code;
    sem_post(&hook_request);
}

static void bridge_exit_hook(jint code)
{
    hand_over(HOOK_EXIT, code);
    for (;;) pause();
}

static void bridge_abort_hook(void)
{
    hand_over(HOOK_ABORT, 0);
    while (sem_wait(&hook_done) != 0 && errno == EINTR) {}
}

/* ---- the vfprintf hook ------------------------------------------------------------------ */

/* The caller's hook gets the text formatted here, as "%s" with one argument, and the stream of
 * msvcrt that matches the VM's (stdout or stderr), so that it can pass the text on through that
 * runtime as a Windows VM's hook passes on its own stream. Only the thread that called
 * JNI_CreateJavaVM is a Win32 thread: text printed on the VM's own threads goes out directly. */
static WinPrintHook caller_print;
static pthread_t creating_thread;

/* msvcrt's FILE, for the size of an entry of its _iob array. */
struct MsvcrtFile {
    char *ptr;
    int cnt;
    char *base;
    int flag;
    int file;
    int charbuf;
    int bufsiz;
    char *tmpfname;
};

static void *msvcrt_stream(FILE *fp)
{
    static char *iob;
    if (!iob) {
        HMODULE msvcrt = LoadLibraryA("msvcrt.dll");
        void *(CDECL *iob_func)(void) = msvcrt ? (void *(CDECL *)(void))GetProcAddress(msvcrt, "__iob_func") : NULL;
        iob = iob_func ? iob_func() : NULL;
    }
    if (!iob) return NULL;
    return iob + (fp == stdout ? 1 : 2) * sizeof(struct MsvcrtFile);
}

static jint bridge_print_hook(FILE *fp, const char *format, va_list args)
{
    if (!caller_print || !pthread_equal(pthread_self(), creating_thread)) return vfprintf(fp, format, args);
    char *text = NULL;
    if (vasprintf(&text, format, args) < 0) return 0;
    void *slots[1] = {text};
    jint written = caller_print(msvcrt_stream(fp), "%s", slots);
    free(text);
    return written;
}

/* ---- signals ---------------------------------------------------------------------------- */

/* Wine's i386 handlers need its alternate signal stack: libjvm's handlers must run there too. */
static void reinstall_jvm_signal_handlers(void)
{
    Dl_info jvm;
    if (!dladdr((void *)real_create, &jvm)) return;
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction sa;
        if (sigaction(sig, NULL, &sa) != 0) continue;
        void *handler = (sa.sa_flags & SA_SIGINFO) ? (void *)sa.sa_sigaction : (void *)sa.sa_handler;
        if (handler == (void *)SIG_DFL || handler == (void *)SIG_IGN || (sa.sa_flags & SA_ONSTACK)) continue;
        Dl_info info;
        if (!dladdr(handler, &info) || info.dli_fbase != jvm.dli_fbase) continue;
        sa.sa_flags |= SA_ONSTACK;
        sigaction(sig, &sa, NULL);
    }
}

/* ---- standard streams ------------------------------------------------------------------- */

extern NTSTATUS CDECL wine_server_handle_to_fd(HANDLE handle, unsigned int access, int *unix_fd,
                                               unsigned int *options);

/* A Windows runtime writes to the process's standard handles; Wine gives a new process only
 * its standard input and output as Unix descriptors, so the VM's stderr is set up here. */
static void adopt_standard_handle(DWORD which, int unix_fd)
{
    HANDLE handle = GetStdHandle(which);
    int fd = -1;
    if (!handle || handle == INVALID_HANDLE_VALUE) return;
    if (wine_server_handle_to_fd(handle, FILE_WRITE_DATA, &fd, NULL) != 0 || fd < 0) return;
    if (fd != unix_fd) {
        dup2(fd, unix_fd);
        close(fd);
    }
}

/* ---- exports ---------------------------------------------------------------------------- */

jint WINAPI JNI_GetDefaultJavaVMInitArgs(void *args)
{
    return real_default_args(args);
}

jint WINAPI JNI_GetCreatedJavaVMs(JavaVM **vms, jsize count, jsize *found)
{
    jint rc = real_created_vms(vms, count, found);
    if (rc == JNI_OK && bridge_vm.real)
        for (jsize i = 0; i < count && i < *found; ++i)
            if (vms[i] == bridge_vm.real) vms[i] = (JavaVM *)&bridge_vm;
    return rc;
}

static void remember_file_stream_constructor(JNIEnv *r)
{
    jclass cls = (*r)->FindClass(r, "java/io/FileOutputStream");
    if (cls) {
        file_stream_init = (*r)->GetMethodID(r, cls, "<init>", "(Ljava/lang/String;)V");
        (*r)->DeleteLocalRef(r, cls);
    }
    if ((*r)->ExceptionCheck(r)) (*r)->ExceptionClear(r);
}

jint WINAPI JNI_CreateJavaVM(JavaVM **pvm, void **penv, void *vargs)
{
    const JavaVMInitArgs *in = vargs;
    JavaVMOption *options = calloc(in->nOptions + 2, sizeof *options);
    char **owned = calloc(in->nOptions + 1, sizeof *owned);
    if (!options || !owned) {
        free(options);
        free(owned);
        return JNI_ENOMEM;
    }
    jint count = 0, nowned = 0;
    for (jint i = 0; i < in->nOptions; ++i) {
        const JavaVMOption *o = &in->options[i];
        if (strcmp(o->optionString, "exit") == 0) {
            caller_exit = (WinExitHook)o->extraInfo;
            continue;
        }
        if (strcmp(o->optionString, "abort") == 0) {
            caller_abort = (WinAbortHook)o->extraInfo;
            options[count].optionString = "abort";
            options[count++].extraInfo = (void *)bridge_abort_hook;
            continue;
        }
        if (strcmp(o->optionString, "vfprintf") == 0) {
            caller_print = (WinPrintHook)o->extraInfo;
            creating_thread = pthread_self();
            options[count].optionString = "vfprintf";
            options[count++].extraInfo = (void *)bridge_print_hook;
            continue;
        }
        size_t prefix = path_option_prefix(o->optionString);
        char *mapped = prefix ? translate_path_option(o->optionString, prefix) : NULL;
        if (mapped) owned[nowned++] = mapped;
        options[count].optionString = mapped ? mapped : o->optionString;
        options[count++].extraInfo = o->extraInfo;
    }
    /* Always ours: without it System.exit(n) reaches a Windows parent as exit code 0. */
    options[count].optionString = "exit";
    options[count++].extraInfo = (void *)bridge_exit_hook;

    jint rc = JNI_ERR;
    HANDLE parked = CreateThread(NULL, 0, hook_thread, NULL, 0, NULL);
    if (!parked) {
        fprintf(stderr, "jvm bridge: cannot start the hook thread (error %lu)\n", (unsigned long)GetLastError());
    } else {
        CloseHandle(parked);
        JavaVMInitArgs args = *in;
        args.options = options;
        args.nOptions = count;
        JavaVM *vm = NULL;
        JNIEnv *env = NULL;
        rc = real_create(&vm, (void **)&env, &args);
        if (rc == JNI_OK) {
            reinstall_jvm_signal_handlers();
            bridge_vm.functions = vm_table;
            bridge_vm.real = vm;
            remember_file_stream_constructor(env);
            *pvm = (JavaVM *)&bridge_vm;
            *penv = wrap_env(env);
        }
    }
    for (jint i = 0; i < nowned; ++i) free(owned[i]);
    free(owned);
    free(options);
    return rc;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void *reserved)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    adopt_standard_handle(STD_OUTPUT_HANDLE, 1);
    adopt_standard_handle(STD_ERROR_HANDLE, 2);
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("LX_BRIDGE_LIBJVM", path, sizeof path);
    const char *lib = n > 0 && n < sizeof path ? path : DEFAULT_LIBJVM;
    void *jvm = dlopen(lib, RTLD_NOW);
    if (!jvm) {
        fprintf(stderr, "jvm bridge: cannot load %s: %s\n", lib, dlerror());
        return FALSE;
    }
    real_create = (CreateJavaVmFn)dlsym(jvm, "JNI_CreateJavaVM");
    real_default_args = (DefaultArgsFn)dlsym(jvm, "JNI_GetDefaultJavaVMInitArgs");
    real_created_vms = (CreatedVmsFn)dlsym(jvm, "JNI_GetCreatedJavaVMs");
    if (!real_create || !real_default_args || !real_created_vms) {
        fprintf(stderr, "jvm bridge: %s lacks the JNI invocation exports\n", lib);
        return FALSE;
    }
    if (pthread_key_create(&env_key, free) != 0 || sem_init(&hook_request, 0, 0) != 0 ||
        sem_init(&hook_done, 0, 0) != 0) {
        fprintf(stderr, "jvm bridge: cannot set up its thread state\n");
        return FALSE;
    }
    return TRUE;
}
