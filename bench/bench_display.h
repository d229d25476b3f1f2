// The first X display number a benchmark's own Xvfb tries: TOLVAR_BENCH_DISPLAY when it is
// set (as bench/peak_memory.sh takes it), else one picked by the process id, 400 and up, so
// that benchmarks started side by side seldom try the same one. The server takes the first
// free number from there.
#pragma once

#include <unistd.h>

#include <cstdlib>

inline int bench_display_base() {
    const char* number = std::getenv("TOLVAR_BENCH_DISPLAY");
    const int given = number ? std::atoi(number) : 0;
    return given > 0 ? given : 400 + int(::getpid() % 200);
}
