#include "ui/exception_dialog.h"

#include "app/launcher.h"

bool showJavaExceptionDialog(Launcher&, jthrowable, JNIEnv*) { return false; }
