// The "JRE Not Found" dialog: the last step of the runtime resolution.
#pragma once

struct Launcher;

// Shows the dialog; on OK sets jvmLibraryPath, decides the pair and saves the folder.
// False when the user cancelled (or the dialog could not be shown).
bool chooseRuntimeWithDialog(Launcher& launcher);
