// The named shared block of the single-instance channel: which process is the first instance.
#pragma once
#include <windows.h>

// Written only by the first instance, right after it made the block; second starts read it and
// take an answer only from the process it names.
struct SingleInstanceBlock {
    volatile DWORD primaryProcessId;
};

// primaryProcessId while the first instance is still making its channel.
constexpr DWORD kPrimaryNotYetNamed = 0;
// primaryProcessId once the first instance has given its channel up and runs on without it (no
// process has this id: they are multiples of four).
constexpr DWORD kChannelGivenUp = 0xFFFFFFFF;
