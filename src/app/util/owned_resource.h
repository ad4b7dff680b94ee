// One owner for each Windows resource: the traits name the invalid value and the close call.
#pragma once
#include <windows.h>

template <typename Traits>
class Owned {
public:
    using Type = typename Traits::Type;
    Owned() noexcept : value_(Traits::invalid()) {}
    explicit Owned(Type value) noexcept : value_(value) {}
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : value_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Type get() const noexcept { return value_; }
    bool valid() const noexcept { return value_ != Traits::invalid(); }
    explicit operator bool() const noexcept { return valid(); }
    Type release() noexcept {
        Type value = value_;
        value_ = Traits::invalid();
        return value;
    }
    void reset(Type value = Traits::invalid()) noexcept {
        if (valid()) Traits::close(value_);
        value_ = value;
    }
    // For out-parameters: releases the current value and exposes the slot.
    Type* put() noexcept {
        reset();
        return &value_;
    }

private:
    Type value_;
};

struct HandleTraits {  // kernel objects whose failure value is null
    using Type = HANDLE;
    static Type invalid() { return nullptr; }
    static void close(Type h) { CloseHandle(h); }
};
struct FileHandleTraits {  // CreateFile results
    using Type = HANDLE;
    static Type invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Type h) { CloseHandle(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Type h) { FindClose(h); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type invalid() { return nullptr; }
    static void close(Type h) { RegCloseKey(h); }
};
struct ViewTraits {
    using Type = void*;
    static Type invalid() { return nullptr; }
    static void close(Type p) { UnmapViewOfFile(p); }
};
struct GdiObjectTraits {
    using Type = HGDIOBJ;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DeleteObject(h); }
};
struct IconTraits {
    using Type = HICON;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DestroyIcon(h); }
};
struct CursorTraits {
    using Type = HCURSOR;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DestroyCursor(h); }
};
struct ModuleTraits {
    using Type = HMODULE;
    static Type invalid() { return nullptr; }
    static void close(Type h) { FreeLibrary(h); }
};
struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static Type invalid() { return nullptr; }
    static void close(Type h) { GlobalFree(h); }
};
struct MemoryDcTraits {  // CreateCompatibleDC results
    using Type = HDC;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DeleteDC(h); }
};

struct ScreenDcTraits {  // GetDC(nullptr) results
    using Type = HDC;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ReleaseDC(nullptr, h); }
};
struct HeldMutexTraits {  // a mutex this thread has acquired
    using Type = HANDLE;
    static Type invalid() { return nullptr; }
    static void close(Type h) {
        ReleaseMutex(h);
        CloseHandle(h);
    }
};
struct AttributeListTraits {  // an initialised process/thread attribute list (its memory is the caller's)
    using Type = LPPROC_THREAD_ATTRIBUTE_LIST;
    static Type invalid() { return nullptr; }
    static void close(Type list) { DeleteProcThreadAttributeList(list); }
};
template <typename Interface>
struct ComTraits {  // COM interface pointers
    using Type = Interface*;
    static Type invalid() { return nullptr; }
    static void close(Type p) { p->Release(); }
};

using UniqueHandle = Owned<HandleTraits>;
using UniqueFile = Owned<FileHandleTraits>;
using UniqueFind = Owned<FindHandleTraits>;
using UniqueKey = Owned<RegKeyTraits>;
using UniqueView = Owned<ViewTraits>;
using UniqueGdiObject = Owned<GdiObjectTraits>;
using UniqueIcon = Owned<IconTraits>;
using UniqueCursor = Owned<CursorTraits>;
using UniqueModule = Owned<ModuleTraits>;
using UniqueGlobal = Owned<GlobalMemoryTraits>;
using UniqueMemoryDc = Owned<MemoryDcTraits>;
using UniqueScreenDc = Owned<ScreenDcTraits>;
using UniqueHeldMutex = Owned<HeldMutexTraits>;
using UniqueAttributeList = Owned<AttributeListTraits>;
template <typename Interface>
using UniqueCom = Owned<ComTraits<Interface>>;

// A GDI object selected into a device context for one scope; the previous one is put back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
