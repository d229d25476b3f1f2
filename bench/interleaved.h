// Benchmarks that compare sides (ours against a peer) in the same run: every iteration
// runs each side once, in an order that turns from one iteration to the next, so that no
// side gains from a warmer cache or a quieter machine. The benchmark's own time is side
// 0's (register it with UseManualTime); the others' times come back as totals and run by
// run, so that a comparison can be the median of the ratios of runs made side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct InterleavedTimes {
    std::vector<double> seconds;               // total per side
    std::vector<std::vector<double>> samples;  // each run's seconds per side
    int64_t runs = 0;
    double mean_ms(size_t side) const { return runs ? seconds[side] / static_cast<double>(runs) * 1e3 : 0; }
    double median_us(size_t side) const { return median(samples[side]) * 1e6; }
    double median_ms(size_t side) const { return median(samples[side]) * 1e3; }
    // The median over the runs of side a's time divided by side b's in the same run.
    double median_ratio(size_t a, size_t b) const {
        std::vector<double> r;
        for (size_t i = 0; i < samples[a].size(); ++i)
            if (samples[b][i] > 0) r.push_back(samples[a][i] / samples[b][i]);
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
};

struct Side {
    std::string name;
    std::function<bool()> run;  // false when it failed: the benchmark stops with an error
};

inline InterleavedTimes run_interleaved(benchmark::State& state, const std::vector<Side>& sides) {
    InterleavedTimes t;
    t.seconds.assign(sides.size(), 0.0);
    t.samples.assign(sides.size(), {});
    std::vector<double> now(sides.size());
    for (auto _ : state) {
        bool ok = true;
        size_t failed = 0;
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t side = (static_cast<size_t>(t.runs) + k) % sides.size();
            const auto start = std::chrono::steady_clock::now();
            if (!sides[side].run()) ok = false, failed = side;
            now[side] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (!ok) {
            static std::string message;
            message = sides[failed].name + " failed";
            state.SkipWithError(message.c_str());
            break;
        }
        state.SetIterationTime(now[0]);
        for (size_t k = 0; k < sides.size(); ++k) {
            t.seconds[k] += now[k];
            t.samples[k].push_back(now[k]);
        }
        ++t.runs;
    }
    return t;
}
