// The launcher's own splash window, on a thread of its own.
#pragma once

struct Launcher;

// Closes the own splash window and waits for its thread; harmless when there is none.
void closeSplashWindow(Launcher& launcher);
