// The launcher's run of the process.
#pragma once

// Starts, runs and tears down the launcher; the process's exit code.
int runLauncher();
