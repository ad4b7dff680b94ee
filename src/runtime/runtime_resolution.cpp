#include "runtime/runtime_resolution.h"

#include "app/launcher.h"

bool resolveRuntime(Launcher&) { return false; }
