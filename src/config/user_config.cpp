#include "config/user_config.h"

#include "app/launcher.h"
#include "config/config_file.h"

std::string readJrePath(Launcher&, LayeredConfigFile& config) {
    return config.getValue(L"Java Runtime Environment", L"JRE Path");
}
