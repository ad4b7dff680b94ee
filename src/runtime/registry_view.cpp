#include "runtime/registry_view.h"

#include "app/architecture.h"
#include "app/launcher.h"

bool registryViewAccess(const Launcher& launcher, RegistryView view, REGSAM& access) {
    access = KEY_READ;
    if (view == RegistryView::Own) return true;
    if (launcher.pairProduct.empty()) return false;
    access |= kOtherRegistryView;
    return true;
}
