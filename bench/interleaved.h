// Benchmarks that compare sides (ours against a peer or a floor) in the same run: every
// iteration runs each side once, in an order that turns from one iteration to the next, so
// that no side gains from a warmer cache or a quieter machine. Each run of a side is timed
// by the wall clock and by CPU time (this process's and its waited-for children's, plus what
// a side reports of a program it keeps running). The benchmark's own time is side 0's wall time (register it
// with UseManualTime); comparisons are medians of the ratios of runs made side by side.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

inline double seconds_of(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

// CPU seconds this process has used so far (every thread), and its children that ended and
// were waited for.
inline double process_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9 + seconds_of(children.ru_utime) +
           seconds_of(children.ru_stime);
}

// Waits for a started peer program to end: `cpu` is its user and system seconds, from the
// system's account of the ended process (wait4); false when it did not end with exit code 0.
inline bool wait_for_program(pid_t pid, double& cpu) {
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return false;
    cpu = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct InterleavedTimes {
    std::vector<std::vector<double>> samples;      // each run's wall seconds per side
    std::vector<std::vector<double>> cpu_samples;  // each run's CPU seconds per side
    int64_t runs = 0;
    double median_us(size_t side) const { return median(samples[side]) * 1e6; }
    double median_ms(size_t side) const { return median(samples[side]) * 1e3; }
    double median_cpu_us(size_t side) const { return median(cpu_samples[side]) * 1e6; }
    double median_cpu_ms(size_t side) const { return median(cpu_samples[side]) * 1e3; }
    // The median over the runs of side a's wall time divided by side b's in the same run.
    double median_ratio(size_t a, size_t b) const { return median_of_ratios(samples[a], samples[b]); }
    // The same by CPU time.
    double median_cpu_ratio(size_t a, size_t b) const {
        return median_of_ratios(cpu_samples[a], cpu_samples[b]);
    }
    static double median_of_ratios(const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> r;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (b[i] > 0) r.push_back(a[i] / b[i]);
        return median(r);
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        const size_t mid = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
        if (v.size() % 2) return v[mid];
        const double upper = v[mid];
        return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
    }
    // Counters for side `side` under `name`: its median wall and CPU times in microseconds.
    void report_side(benchmark::State& state, const std::string& name, size_t side) const {
        state.counters[name + "_us"] = median_us(side);
        state.counters[name + "_cpu_us"] = median_cpu_us(side);
    }
    // Counters for side `a` against side `b` under `name`: medians of the paired ratios.
    void report_ratio(benchmark::State& state, const std::string& name, size_t a, size_t b) const {
        state.counters[name] = median_ratio(a, b);
        state.counters[name + "_cpu"] = median_cpu_ratio(a, b);
    }
};

struct Side {
    std::string name;
    std::function<bool()> run;  // false when it failed: the benchmark stops with an error
    // CPU seconds that a program driven by the side spent on its last run (none: 0).
    std::function<double()> outside_cpu = {};
};

// Runs one side once: its wall and CPU seconds; false when it failed.
inline bool time_side(const Side& side, double& wall, double& cpu) {
    const double cpu_start = process_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = side.run();
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = process_cpu_seconds() - cpu_start + (side.outside_cpu ? side.outside_cpu() : 0.0);
    return ok;
}

// `next` (untimed) readies the input of each iteration, which every side then works on.
inline InterleavedTimes run_interleaved(benchmark::State& state, const std::vector<Side>& sides,
                                        const std::function<void()>& next = {}) {
    InterleavedTimes t;
    t.samples.assign(sides.size(), {});
    t.cpu_samples.assign(sides.size(), {});
    std::vector<double> wall(sides.size()), cpu(sides.size());
    for (auto _ : state) {
        if (next) {
            state.PauseTiming();
            next();
            state.ResumeTiming();
        }
        bool ok = true;
        size_t failed = 0;
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t side = (static_cast<size_t>(t.runs) + k) % sides.size();
            if (!time_side(sides[side], wall[side], cpu[side])) ok = false, failed = side;
        }
        if (!ok) {
            static std::string message;
            message = sides[failed].name + " failed";
            state.SkipWithError(message.c_str());
            break;
        }
        state.SetIterationTime(wall[0]);
        for (size_t k = 0; k < sides.size(); ++k) {
            t.samples[k].push_back(wall[k]);
            t.cpu_samples[k].push_back(cpu[k]);
        }
        ++t.runs;
    }
    return t;
}
