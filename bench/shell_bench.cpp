// The topic opener on a synthetic 99,000-article book, in the program with its main window
// loaded on the headless screen.
// - The title look-up GOTO_TOPIC makes (the index asked whether it changed, the search on
//   the request's key, the record read), warm (the index open and searched before), of
//   titles spread over the whole index, each looked up once, against a floor: a plain binary
//   search over the same titles held in memory. Goal: 3 us.
// - The viewer's first look-up after its start (bench/first_look_up: the viewer started
//   afresh for each run, its whole start-up on the headless display, then the look-up as
//   GOTO_TOPIC makes it, with whatever the start-up read already, timed there by wall clock
//   and by the CPU time of its thread), against a floor: the same file opened and searched by
//   reading only the probed records with pread, in a small program started afresh too
//   (bench_first_look_up_floor).
//   Goal: 1 ms.
// - Whole requests, which end in the main window's page display (absolute timings): by
//   title, by number and as the next page. Each is warmed up by one request before timing.
// The book is compiled once into a temporary folder with bookc.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "bench/interleaved.h"
#include "bench/program_on_book.h"
#include "bench/smoke.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"

namespace {

namespace fs = std::filesystem;

constexpr int kArticles = 99000;

struct SyntheticBook {
    ProgramOnSyntheticBook program{"tolvar-shell-bench", kArticles};
    fs::path root = program.root();
    std::vector<std::string> titles;  // a spread of the index's titles, every 997th
    // Every title of the index, in an order that jumps over the whole of it (a step of 7919
    // records, or the next step with no factor in common with the count), as a reader's
    // look-ups do. Read by a pass that keeps no record in the index.
    std::vector<std::string> every_title;
    SyntheticBook() {
        auto& index = shell::TitleIndex::program_index();
        std::vector<std::string> in_order;
        index.scan(0, index.count(), [&in_order](int32_t, std::string_view bytes) {
            in_order.push_back(rt::RTrim(bytes.substr(0, 100)));
        });
        const size_t count = in_order.size();
        for (size_t n = 0; n < count; n += 997) titles.push_back(in_order[n]);
        size_t step = 7919;
        while (count > 1 && std::gcd(step, count) != 1) ++step;
        for (size_t k = 0, n = 0; k < count; ++k, n = (n + step) % count) every_title.push_back(in_order[n]);
    }
};

SyntheticBook& book() {
    static SyntheticBook b;
    return b;
}

// What GOTO_TOPIC does for a title before it shows the page.
int32_t look_up(shell::TitleIndex& index, const std::string& request) {
    const int32_t topic = index.find_title(shell::title_key(request));
    benchmark::DoNotOptimize(index.record(topic));
    return topic;
}

// The peer: a binary search over the titles' keys, read once into memory (by a pass over
// the file that keeps nothing in the index, as a list of every title reads it: the records
// the look-up keeps are those its searches read).
struct PlainTitles {
    std::vector<std::string> keys;
    PlainTitles() {
        auto& index = shell::TitleIndex::program_index();
        index.scan(0, index.count(), [this](int32_t, std::string_view bytes) {
            keys.push_back(shell::title_key(bytes.substr(0, 100)));
        });
    }
    int32_t find(const std::string& request) const {
        const std::string key = shell::title_key(request);
        return static_cast<int32_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    }
};

void BM_TitleLookUp_Warm_VsFloorPlainSearch(benchmark::State& state) {
    auto& titles = book().every_title;
    static const PlainTitles plain;
    // Warm: the index open and asked once. Each timed title is then one not looked up before
    // in the run, far from the one before it, as a reader's next look-up is: the records of the
    // search's first steps are kept from earlier searches, those near its end mostly not.
    look_up(shell::TitleIndex::program_index(), titles[0]);
    size_t i = 1, j = 1;
    const InterleavedTimes t =
        run_interleaved(state, {{"the look-up",
                                 [&] {
                                     // Repeated so that one timing is well above the clock's resolution.
                                     for (int k = 0; k < 100; ++k)
                                         benchmark::DoNotOptimize(look_up(shell::TitleIndex::program_index(),
                                                                          titles[i++ % titles.size()]));
                                     return true;
                                 }},
                                {"a plain binary search", [&] {
                                     for (int k = 0; k < 100; ++k)
                                         benchmark::DoNotOptimize(plain.find(titles[j++ % titles.size()]));
                                     return true;
                                 }}});
    if (t.runs == 0) return;
    state.counters["look_up_us"] = t.median_us(0) / 100;
    state.counters["look_up_cpu_us"] = t.median_cpu_us(0) / 100;
    state.counters["floor_plain_search_us"] = t.median_us(1) / 100;
    t.report_ratio(state, "look_up_vs_floor", 0, 1);
    state.counters["goal_us"] = 3;
    state.counters["records"] = shell::TitleIndex::program_index().count();
}
BENCHMARK(BM_TitleLookUp_Warm_VsFloorPlainSearch)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench_iterations(200));

// One run of the viewer's first look-up (bench_first_look_up) or of its floor
// (bench_first_look_up_floor) on the book: the wall and CPU seconds of the look-up; false
// when it failed.
bool first_look_up(const char* program, const std::string& title, double& wall, double& cpu) {
    const std::string command =
        std::string(program) + " '" + (book().root / "program").string() + "' '" + title + "'";
    FILE* out = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!out) return false;
    long long wall_ns = 0, cpu_ns = 0;
    int found = -1;
    bool read = false;
    // The line the program prints for its look-up, among whatever else the viewer prints.
    char line[512];
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, "first look-up: %lld %lld %d", &wall_ns, &cpu_ns, &found) == 3) read = true;
    const int status = ::pclose(out);
    wall = double(wall_ns) * 1e-9;
    cpu = double(cpu_ns) * 1e-9;
    return read && status == 0 && found >= 0;
}

// Each run starts the viewer afresh and times its first look-up once its start-up is over,
// against the floor in a small program started afresh too; the two take turns.
void BM_FirstTitleLookUp_AfterStart_VsFloorPreadSearch(benchmark::State& state) {
    auto& titles = book().titles;
    InterleavedTimes t;
    t.samples.assign(2, {});
    t.cpu_samples.assign(2, {});
    size_t i = 0;
    for (auto _ : state) {
        std::string title = titles[i++ % titles.size()];
        // A title with a quote would end the shell's quoting: the next one is taken.
        while (title.find('\'') != std::string::npos) title = titles[i++ % titles.size()];
        double wall[2], cpu[2];
        bool ok = true;
        for (int k = 0; k < 2; ++k) {
            const int side = (t.runs + k) % 2;
            ok = first_look_up(side == 0 ? TOLVAR_FIRST_LOOK_UP : TOLVAR_FIRST_LOOK_UP_FLOOR, title,
                               wall[side], cpu[side]) &&
                 ok;
        }
        if (!ok) {
            state.SkipWithError("a first look-up failed");
            return;
        }
        state.SetIterationTime(wall[0]);
        for (int k = 0; k < 2; ++k) t.samples[k].push_back(wall[k]), t.cpu_samples[k].push_back(cpu[k]);
        ++t.runs;
    }
    if (t.runs == 0) return;
    state.counters["first_look_up_us"] = t.median_us(0);
    state.counters["first_look_up_cpu_us"] = t.median_cpu_us(0);
    state.counters["floor_pread_search_us"] = t.median_us(1);
    state.counters["floor_pread_search_cpu_us"] = t.median_cpu_us(1);
    t.report_ratio(state, "first_vs_floor", 0, 1);
    state.counters["goal_us"] = 1000;
    state.counters["bytes"] = double(fs::file_size(book().root / "program" / "encyc.inf"));
}
BENCHMARK(BM_FirstTitleLookUp_AfterStart_VsFloorPreadSearch)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench_iterations(100));

// A whole request by title: the look-up and the page display.
void BM_GotoTopicByTitle_WithPageDisplay(benchmark::State& state) {
    auto& titles = book().titles;
    std::string warm = titles[0];
    GOTO_TOPIC(warm, 0);
    size_t i = 1;
    for (auto _ : state) {
        std::string request = titles[i++ % titles.size()];
        GOTO_TOPIC(request, 0);
        benchmark::DoNotOptimize(CurrentPage);
    }
    state.counters["records"] = shell::TitleIndex::program_index().count();
}
BENCHMARK(BM_GotoTopicByTitle_WithPageDisplay)->Unit(benchmark::kMicrosecond);

void BM_GotoTopicByNumber(benchmark::State& state) {
    book();
    GOTO_TOPIC("1", 0);
    const int32_t articles = shell::TitleIndex::program_index().count();
    int32_t n = 0;
    for (auto _ : state) {
        std::string request = std::to_string(n);
        n = (n + 7919) % articles;
        GOTO_TOPIC(request, 0);
        benchmark::DoNotOptimize(CurrentPage);
    }
}
BENCHMARK(BM_GotoTopicByNumber)->Unit(benchmark::kMicrosecond);

void BM_GotoTopicNextPage(benchmark::State& state) {
    book();
    GOTO_TOPIC("1", 0);
    for (auto _ : state) {
        state.PauseTiming();
        CurrentChapter = 1;
        CurrentSection = 1;
        CurrentPage = 1;
        state.ResumeTiming();
        std::string request;
        GOTO_TOPIC(request, 0);
        benchmark::DoNotOptimize(CurrentPage);
    }
}
BENCHMARK(BM_GotoTopicNextPage)->Unit(benchmark::kMicrosecond);

}  // namespace
