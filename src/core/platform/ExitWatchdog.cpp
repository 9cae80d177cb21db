/*
 * Starts a detached thread that sleeps for the limit and then ends the process.
 */
#include "platform/ExitWatchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

void ExitWatchdog::arm(int limitMs, int exitCode)
{
    static std::atomic<bool> armed { false };
    // The atomic exchange lets just the first caller through, so its limit and exit code stand.
    if (armed.exchange(true))
        return;
    std::thread([limitMs, exitCode] {
        std::this_thread::sleep_for(std::chrono::milliseconds(limitMs));
        std::fprintf(stderr, "the program did not end within %d s of being closed; it ends now\n", limitMs / 1000);
        std::fflush(stderr);
        ::_exit(exitCode);
    }).detach();
}
