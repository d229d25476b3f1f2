// A smoke run of a benchmark program: with TOLVAR_BENCH_SMOKE set in its environment (the
// test command's bench/smoke.sh sets it), every benchmark runs one iteration, whatever count
// it sets for a measurement, so that a program that no longer runs shows at once. Its figures
// measure nothing (the test build is sanitized and barely optimised).
#pragma once

#include <cstdint>
#include <cstdlib>

inline bool bench_smoke_run() {
    static const bool smoke = std::getenv("TOLVAR_BENCH_SMOKE") != nullptr;
    return smoke;
}

// The iteration count of a benchmark that sets its own: `n`, or one in a smoke run.
inline int64_t bench_iterations(int64_t n) {
    return bench_smoke_run() ? 1 : n;
}
