#include "jvm/jvm_options.h"

#include "app/launcher.h"

bool assembleJvmOptions(Launcher&) { return false; }
