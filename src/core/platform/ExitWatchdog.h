#pragma once

// Bounds the end of a process: once armed, a thread of its own ends the
// process with `exitCode` when it still runs `limitMs` later (a decoder or
// a network call that never returns must not keep a program without a
// window alive, holding its files). A process that ends in time is not
// affected. Any thread; arming again changes nothing.
class ExitWatchdog {
public:
    static void arm(int limitMs, int exitCode);
};
