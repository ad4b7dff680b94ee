#include "jvm/jvm_loader.h"

#include "app/launcher.h"

bool loadJvmLibrary(Launcher&) { return false; }

DWORD runJvm(Launcher&) { return 1; }

void destroyJavaVm(Launcher&) {}
