// The topic opener on a synthetic 30,000-article book, in the program with its main window
// loaded on the headless screen. The title look-up GOTO_TOPIC makes (the index checked
// against its file, the search on the request's key, the record read) and the first one
// after start (a new index: the whole file read into new memory), each against a plain
// binary search over the same titles held in memory, timed the same way in the same run;
// and whole requests, which end in the main window's page display: by title, by number and
// as the next page. Each is warmed up by one request before timing. The book is compiled
// once into a temporary folder with bookc.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "bench/program_on_book.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"

namespace {

namespace fs = std::filesystem;

struct SyntheticBook {
    ProgramOnSyntheticBook program{"tolvar-shell-bench", 30000};
    fs::path root = program.root();
    std::vector<std::string> titles;  // a spread of the index's titles
    SyntheticBook() {
        auto& index = shell::TitleIndex::program_index();
        for (int32_t n = 0; n < index.count(); n += 997) titles.push_back(rt::RTrim(index.record(n)->Title));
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

// The peer: a binary search over the titles' keys, read once into memory.
struct PlainTitles {
    std::vector<std::string> keys;
    PlainTitles() {
        auto& index = shell::TitleIndex::program_index();
        for (int32_t n = 0; n < index.count(); ++n) keys.push_back(shell::title_key(index.title_bytes(n)));
    }
    int32_t find(const std::string& request) const {
        const std::string key = shell::title_key(request);
        return static_cast<int32_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    }
};

void BM_TitleLookUp_VsPlainBinarySearch(benchmark::State& state) {
    auto& titles = book().titles;
    static const PlainTitles plain;
    look_up(shell::TitleIndex::program_index(), titles[0]);
    size_t i = 0, j = 0;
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
    state.counters["look_up_us"] = t.median_ms(0) * 1e3 / 100;
    state.counters["plain_search_us"] = t.median_ms(1) * 1e3 / 100;
    state.counters["look_up_vs_plain"] = t.median_ratio(0, 1);
}
BENCHMARK(BM_TitleLookUp_VsPlainBinarySearch)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// The first title look-up after start: a new index, so the whole file is read into new
// memory before the search; the peer reads the same file into new memory with one read()
// and does the plain search.
void BM_FirstTitleLookUp_VsPlainRead(benchmark::State& state) {
    auto& titles = book().titles;
    static const PlainTitles plain;
    const std::string windows_path = AppPath + "\\encyc.inf";
    const fs::path index_file = book().root / "program" / "encyc.inf";
    // Memory as a process gets it at start: a block this large comes fresh from the system
    // every time (without this, the allocator keeps the first freed one and hands it out
    // again, its pages already in place).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    size_t i = 0;
    const InterleavedTimes t = run_interleaved(
        state, {{"the first look-up",
                 [&] {
                     auto index = std::make_unique<shell::TitleIndex>(windows_path);
                     return look_up(*index, titles[i % titles.size()]) >= 0;
                 }},
                {"a plain read and search", [&] {
                     std::ifstream in(index_file, std::ios::binary);
                     auto bytes = std::make_unique<char[]>(fs::file_size(index_file));
                     in.read(bytes.get(), static_cast<std::streamsize>(fs::file_size(index_file)));
                     benchmark::DoNotOptimize(bytes.get());
                     return plain.find(titles[i++ % titles.size()]) >= 0;
                 }}});
    if (t.runs == 0) return;
    state.counters["first_look_up_ms"] = t.median_ms(0);
    state.counters["plain_read_ms"] = t.median_ms(1);
    state.counters["first_vs_plain"] = t.median_ratio(0, 1);
    state.counters["bytes"] = double(fs::file_size(index_file));
}
BENCHMARK(BM_FirstTitleLookUp_VsPlainRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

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
    int32_t n = 0;
    for (auto _ : state) {
        std::string request = std::to_string(n);
        n = (n + 7919) % 30000;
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
