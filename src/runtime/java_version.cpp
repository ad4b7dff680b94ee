#include "runtime/java_version.h"
