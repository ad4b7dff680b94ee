#include "ui/jre_not_found_dialog.h"

#include "app/launcher.h"

bool chooseRuntimeWithDialog(Launcher&) { return false; }
