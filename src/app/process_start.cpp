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
void __main();                  // the static constructors; their destructors are registered with atexit
void lxProcessStart();
}

// The executable's exit table, in the C runtime's one (as the start-up object defines it).
extern "C" int atexit(void (*function)()) { return _onexit(reinterpret_cast<_onexit_t>(function)) ? 0 : -1; }

// The loader calls it with the stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) void lxProcessStart() {
    __set_app_type(2);  // _GUI_APP
    _fpreset();
    __main();
    exit(runLauncher());
}
