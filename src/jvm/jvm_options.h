// The option list handed to the VM: class path, VM parameters, "Cmd" arguments.
#pragma once

struct Launcher;

// False (message 209 shown) when there is no class path.
bool assembleJvmOptions(Launcher& launcher);
