#include "splash/splash_choice.h"

#include "app/launcher.h"

bool showSplash(Launcher&) { return true; }
