// Single-instance mode: a second start hands its arguments to the first one.
#pragma once

struct Launcher;

// False makes start-up fail; a second instance returns true with isFirstInstance false.
bool setupSingleInstance(Launcher& launcher);
// The second instance's exit code: the running instance's answer.
int waitForReply(Launcher& launcher);
// Tear-down: stops the listener, unmaps the block.
void shutdownSingleInstance(Launcher& launcher);
