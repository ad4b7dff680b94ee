// Chooses between no splash, the runtime's splash library and the own window.
#pragma once

struct Launcher;

// False only when the configuration path is not available.
bool showSplash(Launcher& launcher);
