// The 32-bit launcher's start of the process, in place of the C runtime's start-up object (MinGW).
// That object brings what the launcher has no use for: the relocator of auto-imported data (it has
// none), thread-local storage callbacks, a filter that turns exceptions into signals nobody
// handles, and the parsing of the command line into argv (the launcher reads it itself). What the
// start needs is done here, in its order.
#include <windows.h>

#include <cstdlib>

#include "app/main.h"

extern "C" {
void __set_app_type(int type);  // the C runtime tells its own errors as a window program does
void _fpreset();                // the floating-point state the start-up object sets (x87, 64-bit precision)
void lxProcessStart();
// The linker's lists of the static constructors and of the destructor functions: -1 first, 0 last.
using StaticFunction = void (*)();
extern StaticFunction __CTOR_LIST__[];
extern StaticFunction __DTOR_LIST__[];
}

namespace {
// The destructor functions, first to last, at exit. (A static object's destructor is registered
// with atexit by its constructor.)
void runDestructorFunctions() {
    for (StaticFunction* function = __DTOR_LIST__ + 1; *function; ++function) (*function)();
}

// The static constructors, last to first, as the compiler's own start-up runs them.
void runStaticConstructors() {
    StaticFunction* last = __CTOR_LIST__ + 1;
    while (*last) ++last;
    while (--last > __CTOR_LIST__) (*last)();
    atexit(runDestructorFunctions);
}
}  // namespace

// The executable's exit table, in the C runtime's one (as the start-up object defines it).
extern "C" int atexit(void (*function)()) { return _onexit(reinterpret_cast<_onexit_t>(function)) ? 0 : -1; }

// The loader calls it with the stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) void lxProcessStart() {
    __set_app_type(2);  // _GUI_APP
    _fpreset();
    runStaticConstructors();
    exit(runLauncher());
}
