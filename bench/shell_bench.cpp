// The topic opener on a synthetic 30,000-article book, in the program with its main window
// loaded on the headless screen, so each request ends in the main window's page display:
// by title, by number, as the next page, and the first title look-up after start (the
// whole index read). The book is compiled once into a temporary folder with bookc.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

void BM_GotoTopicByTitle(benchmark::State& state) {
    auto& titles = book().titles;
    size_t i = 0;
    for (auto _ : state) {
        std::string request = titles[i++ % titles.size()];
        GOTO_TOPIC(request, 0);
        benchmark::DoNotOptimize(CurrentPage);
    }
    state.counters["records"] = shell::TitleIndex::program_index().count();
}
BENCHMARK(BM_GotoTopicByTitle)->Unit(benchmark::kMicrosecond);

// The first title look-up after start: the index file is newer than the one read, so the
// request reads the whole index again before its search.
void BM_FirstTitleLookUp(benchmark::State& state) {
    auto& titles = book().titles;
    const fs::path index_file = book().root / "program" / "encyc.inf";
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(index_file, fs::last_write_time(index_file) + std::chrono::seconds(1));
        state.ResumeTiming();
        std::string request = titles[i++ % titles.size()];
        GOTO_TOPIC(request, 0);
        benchmark::DoNotOptimize(CurrentPage);
    }
    state.counters["bytes"] = double(fs::file_size(index_file));
}
BENCHMARK(BM_FirstTitleLookUp)->Unit(benchmark::kMicrosecond);

void BM_GotoTopicByNumber(benchmark::State& state) {
    book();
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
