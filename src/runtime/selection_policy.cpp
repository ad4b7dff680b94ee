#include "runtime/selection_policy.h"

#include "app/launcher.h"

void applySelectionPolicy(Launcher&, const SelectionPolicyTexts&) {}
