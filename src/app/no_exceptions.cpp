// The launcher does not use exceptions: the library's throw helpers end the process instead,
// which keeps the unwinder and the exception classes out of the executable.
#include <cstdlib>
#include <exception>
#include <new>

namespace std {
void __throw_length_error(const char*) { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_bad_function_call() { abort(); }
}  // namespace std

// libstdc++'s verbose terminate handler brings its demangler along.
namespace __gnu_cxx {
void __verbose_terminate_handler() { abort(); }
}  // namespace __gnu_cxx

// Nothing is ever thrown, so no frame is ever unwound: the unwinder entry points that the
// library's string code refers to are never reached.
extern "C" {
void __cxa_begin_catch() { abort(); }
void __cxa_end_catch() { abort(); }
void __gxx_personality_v0() { abort(); }
void __gxx_personality_seh0() { abort(); }  // the x64 table-based unwinder's personality
void __cxa_rethrow() { abort(); }
void _Unwind_Resume() { abort(); }
}

// Allocation failure ends the process, as every other throw does here.
void* operator new(size_t size) {
    void* block = malloc(size ? size : 1);
    if (!block) abort();
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
// The library's own nothrow forms bring its unwinder along (on x64 they are built with SEH tables).
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
