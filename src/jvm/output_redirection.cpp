#include "jvm/output_redirection.h"

#include "app/launcher.h"

bool redirectStandardOutput(Launcher&, const std::string&) { return true; }

bool redirectStandardError(Launcher&, const std::string&) { return true; }
