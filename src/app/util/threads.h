// Ending the launcher's own threads.
#pragma once
#include <windows.h>

// Posts WM_QUIT to a thread until it has ended.
void stopThread(HANDLE thread, DWORD threadId);
