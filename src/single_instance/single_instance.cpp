#include "single_instance/single_instance.h"

#include "app/launcher.h"

bool setupSingleInstance(Launcher&) { return true; }

int waitForReply(Launcher&) { return 0; }

void shutdownSingleInstance(Launcher&) {}
