#pragma once

#include <functional>

// Switching the computer off once every upload is done. Windows receive the
// function to call (a PowerOff::Function) from the program's main(), which
// hands them viaLogind; tests hand them a recording function, so no test can
// ever reach the real one.
namespace PowerOff {
using Function = std::function<void()>;

// Asks logind over the system D-Bus to power the machine off, without
// asking the user. Returns at once; failures (no bus, not permitted) are
// ignored.
void viaLogind();
}
