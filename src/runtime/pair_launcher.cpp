#include "runtime/pair_launcher.h"

#include "app/launcher.h"

void checkPairArchitecture(Launcher& launcher) { launcher.runPairProduct = false; }

int runPairProgram(Launcher&) { return 0; }
