// The window system (user32, gdi32) and advapi32 are not imported by the executable. The window
// system's start-up would bring up the display for every start, before the VM, though a start
// without a dialog, splash or link draws nothing; advapi32 brings two more libraries with it and is
// needed only for a registry search or a single-instance channel.
//
// The compiler calls each of their entry points through an import slot (__imp_<name>); here every
// slot starts at a stub of its own. The first call through a slot loads the library from the system
// folder, looks the entry up, puts it in the slot and goes on into it with the caller's arguments
// untouched; later calls go straight to the entry.
//
// The dialog and picture libraries, which need the display anyway, are loaded before the threads
// that use them start (app/util/system_libraries.h); they import the window system themselves.
#include <windows.h>

#include "app/util/system_libraries.h"

#if defined(__GNUC__)

#define LX_USER32_ENTRIES(X) \
    X(BeginPaint, "@8") \
    X(CallWindowProcA, "@20") \
    X(CreateCursor, "@28") \
    X(CreateWindowExA, "@48") \
    X(DefWindowProcA, "@16") \
    X(DestroyCursor, "@4") \
    X(DestroyWindow, "@4") \
    X(DialogBoxParamA, "@20") \
    X(DispatchMessageA, "@4") \
    X(DrawFocusRect, "@8") \
    X(DrawTextA, "@20") \
    X(EnableWindow, "@8") \
    X(EndDialog, "@8") \
    X(EndPaint, "@8") \
    X(FillRect, "@12") \
    X(GetActiveWindow, "@0") \
    X(GetCapture, "@0") \
    X(GetClassNameA, "@12") \
    X(GetClientRect, "@8") \
    X(GetCursorPos, "@4") \
    X(GetDC, "@4") \
    X(GetDlgItem, "@8") \
    X(GetFocus, "@0") \
    X(GetMessageA, "@16") \
    X(GetParent, "@4") \
    X(GetPropA, "@8") \
    X(GetSysColor, "@4") \
    X(GetSystemMetrics, "@4") \
    X(GetWindow, "@8") \
    X(GetWindowLongA, "@8") \
    X(GetWindowRect, "@8") \
    X(GetWindowTextA, "@12") \
    X(GetWindowTextLengthA, "@4") \
    X(InvalidateRect, "@12") \
    X(IsIconic, "@4") \
    X(IsWindow, "@4") \
    X(IsWindowEnabled, "@4") \
    X(IsWindowVisible, "@4") \
    X(LoadCursorA, "@8") \
    X(LoadIconA, "@8") \
    X(LoadStringA, "@16") \
    X(MapWindowPoints, "@16") \
    X(MessageBoxA, "@16") \
    X(MessageBoxW, "@16") \
    X(OffsetRect, "@12") \
    X(PostThreadMessageA, "@16") \
    X(PtInRect, "@12") \
    X(RedrawWindow, "@16") \
    X(RegisterClassExA, "@4") \
    X(ReleaseCapture, "@0") \
    X(ReleaseDC, "@8") \
    X(RemovePropA, "@8") \
    X(ScreenToClient, "@8") \
    X(SendDlgItemMessageA, "@20") \
    X(SendMessageA, "@16") \
    X(SetCapture, "@4") \
    X(SetCursor, "@4") \
    X(SetDlgItemTextA, "@12") \
    X(SetDlgItemTextW, "@12") \
    X(SetFocus, "@4") \
    X(SetPropA, "@12") \
    X(SetWindowLongA, "@12") \
    X(SetWindowPos, "@28") \
    X(ShowWindow, "@8") \
    X(SystemParametersInfoA, "@16") \
    X(TranslateMessage, "@4") \
    X(UpdateWindow, "@4") \
    X(wvsprintfA, "@12") \
    X(wvsprintfW, "@12") \
    LX_POINTER_SIZED_ENTRIES(X)

#define LX_GDI32_ENTRIES(X) \
    X(BitBlt, "@36") \
    X(CreateCompatibleBitmap, "@12") \
    X(CreateCompatibleDC, "@4") \
    X(CreateFontIndirectA, "@4") \
    X(DeleteDC, "@4") \
    X(DeleteObject, "@4") \
    X(GetDeviceCaps, "@8") \
    X(GetObjectA, "@12") \
    X(GetStockObject, "@4") \
    X(SelectObject, "@8") \
    X(SetBkMode, "@8") \
    X(SetBrushOrgEx, "@16") \
    X(SetStretchBltMode, "@8") \
    X(SetTextColor, "@8")

#define LX_ADVAPI32_ENTRIES(X) \
    X(AddAccessAllowedAce, "@16") \
    X(EqualSid, "@8") \
    X(GetLengthSid, "@4") \
    X(GetSecurityInfo, "@32") \
    X(GetTokenInformation, "@20") \
    X(InitializeAcl, "@12") \
    X(InitializeSecurityDescriptor, "@8") \
    X(OpenProcessToken, "@12") \
    X(RegCloseKey, "@4") \
    X(RegEnumKeyExA, "@32") \
    X(RegEnumValueW, "@32") \
    X(RegOpenKeyExA, "@20") \
    X(RegQueryInfoKeyA, "@48") \
    X(RegQueryValueExA, "@24") \
    X(RegQueryValueExW, "@24") \
    X(SetSecurityDescriptorDacl, "@16") \
    X(SetSecurityDescriptorOwner, "@12")

// Everything that differs by architecture: the slots' symbols (x86 decorates them with the bytes
// of arguments), the two window-long entries x86 has only as macros, and the code of the stub.
#if defined(__x86_64__)
#define LX_POINTER_SIZED_ENTRIES(X) X(GetWindowLongPtrA, "") X(SetWindowLongPtrA, "")
#define LX_SLOT(name, decoration) ".globl __imp_" #name "\n__imp_" #name ": .space 8\n"
#define LX_THUNK(name, decoration) ".globl " #name "\n" #name ": jmp *__imp_" #name "(%rip)\n"
// Keeps the four argument registers and the four argument vector registers for the entry.
#define LX_BIND_CODE \
    ".seh_proc lx_deferred_bind\n" \
    "lx_deferred_bind:\n" \
    "push %rcx\n.seh_pushreg %rcx\n" \
    "push %rdx\n.seh_pushreg %rdx\n" \
    "push %r8\n.seh_pushreg %r8\n" \
    "push %r9\n.seh_pushreg %r9\n" \
    "sub $0x60, %rsp\n.seh_stackalloc 0x60\n.seh_endprologue\n" \
    "movdqa %xmm0, 0x20(%rsp)\nmovdqa %xmm1, 0x30(%rsp)\n" \
    "movdqa %xmm2, 0x40(%rsp)\nmovdqa %xmm3, 0x50(%rsp)\n" \
    "mov 0x80(%rsp), %rcx\n" \
    "call lx_deferred_bind_entry\n" \
    "movdqa 0x20(%rsp), %xmm0\nmovdqa 0x30(%rsp), %xmm1\n" \
    "movdqa 0x40(%rsp), %xmm2\nmovdqa 0x50(%rsp), %xmm3\n" \
    "add $0x60, %rsp\n" \
    "pop %r9\npop %r8\npop %rdx\npop %rcx\n" \
    "add $8, %rsp\n" \
    "jmp *%rax\n" \
    ".seh_endproc\n"
#else
#define LX_POINTER_SIZED_ENTRIES(X)
#define LX_SLOT(name, decoration) ".globl __imp__" #name decoration "\n__imp__" #name decoration ": .space 4\n"
#define LX_THUNK(name, decoration) ".globl _" #name decoration "\n_" #name decoration ": jmp *__imp__" #name decoration "\n"
// The arguments stay on the stack; eax, ecx and edx are the callee's to change anyway.
#define LX_BIND_CODE \
    "lx_deferred_bind:\n" \
    "call lx_deferred_bind_entry\n" \
    "add $4, %esp\n" \
    "jmp *%eax\n"
#endif

// The slots are zero in the file; each is set to its stub before the program's own code runs. Each
// stub is a call of the binder, which tells the stub by the address the call returns to.
#define LX_STUB_ASM(name, decoration) ".bss\n" LX_SLOT(name, decoration) LX_CODE "call lx_deferred_bind\n"
#define LX_CODE ".section .text$lxdeferred,\"x\"\n"

asm(".bss\n.balign 8\nlx_deferred_slots:\n"
    LX_CODE "lx_deferred_stubs:\n"
    LX_USER32_ENTRIES(LX_STUB_ASM) LX_GDI32_ENTRIES(LX_STUB_ASM) LX_ADVAPI32_ENTRIES(LX_STUB_ASM)
    LX_BIND_CODE
    ".text\n");

// Calls the compiler makes without the import attribute (across a link-time optimisation) go to the
// entry's name: a jump through its slot, each in a section of its own, kept only when called.
#define LX_THUNK_ASM(name, decoration) ".section .text$lxthunk_" #name ",\"x\"\n" LX_THUNK(name, decoration)
asm(LX_USER32_ENTRIES(LX_THUNK_ASM) LX_GDI32_ENTRIES(LX_THUNK_ASM) LX_ADVAPI32_ENTRIES(LX_THUNK_ASM) ".text\n");

namespace {

constexpr size_t kStubSize = 5;  // call rel32

#define LX_NAME(name, decoration) #name "\0"
#define LX_COUNT(name, decoration) +1
const char kEntryNames[] = LX_USER32_ENTRIES(LX_NAME) LX_GDI32_ENTRIES(LX_NAME) LX_ADVAPI32_ENTRIES(LX_NAME);
constexpr size_t kEntries = 0 LX_USER32_ENTRIES(LX_COUNT) LX_GDI32_ENTRIES(LX_COUNT) LX_ADVAPI32_ENTRIES(LX_COUNT);

// The libraries in the order of their entries.
struct DeferredLibrary {
    const char* fileName;
    size_t entries;
};
const DeferredLibrary kLibraries[] = {
    {"user32.dll", 0 LX_USER32_ENTRIES(LX_COUNT)},
    {"gdi32.dll", 0 LX_GDI32_ENTRIES(LX_COUNT)},
    {"advapi32.dll", 0 LX_ADVAPI32_ENTRIES(LX_COUNT)},
};
// In .bss by name: with a section of its own for each variable, the compiler puts even a zeroed one in .data.
__attribute__((section(".bss"))) HMODULE libraries[3];

}  // namespace

extern "C" {
extern const unsigned char deferredStubs[] asm("lx_deferred_stubs");
extern void* deferredSlots[] asm("lx_deferred_slots");
void* bindDeferredEntry(const unsigned char* stubEnd) asm("lx_deferred_bind_entry");
}

// Before any static constructor of the launcher's own.
__attribute__((constructor(101))) void pointSlotsAtStubs() {
    for (size_t i = 0; i < kEntries; ++i) deferredSlots[i] = const_cast<unsigned char*>(deferredStubs + kStubSize * i);
}

// Called by the stubs with the address after the stub's call. The entry keeps the caller's last
// error: the lookup must not be seen by code that reads it around the call.
void* bindDeferredEntry(const unsigned char* stubEnd) {
    DWORD error = GetLastError();
    size_t index = static_cast<size_t>(stubEnd - deferredStubs) / kStubSize - 1;
    const char* name = kEntryNames;
    for (size_t i = 0; i < index; ++i) name += lstrlenA(name) + 1;
    size_t library = 0;
    for (size_t rest = index; rest >= kLibraries[library].entries; ++library) rest -= kLibraries[library].entries;
    if (!libraries[library]) libraries[library] = loadSystemLibrary(kLibraries[library].fileName);
    FARPROC entry = libraries[library] ? GetProcAddress(libraries[library], name) : nullptr;
    // A system library without an entry Windows has had for decades: nothing to go on with.
    if (!entry) FatalAppExitA(0, name);
    deferredSlots[index] = reinterpret_cast<void*>(entry);
    SetLastError(error);
    return reinterpret_cast<void*>(entry);
}

#endif
