// The topic opener on a synthetic 30,000-article book: by title, by number and as the
// next page. The book is compiled once into a temporary folder with bookc.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/synthetic_book.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "shell/chapter_table.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"

namespace {

namespace fs = std::filesystem;

struct SyntheticBook {
    TempSyntheticBook book{"tolvar-shell-bench", ".", 30000};
    fs::path root = book.root();
    std::vector<std::string> titles;  // a spread of the index's titles
    SyntheticBook() {
        rt::set_app_path((root / "program").string());
        AppPath = rt::app_path();
        for (auto& e : fs::directory_iterator(root / "cd")) DataDir = rt::windows_form(e.path().string());
        LOAD_CHAPTER_TABLE();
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
