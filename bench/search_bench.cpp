// The search window on a synthetic 30,000-article book, in the program with its main window
// loaded on the headless screen; absolute timings: a word search of three two-word phrases
// from the query to the first page painted, the "Article" list over every item (each of the
// book's items is an article, so every one is listed), and one type-ahead keystroke with
// its repaint. The book is compiled once into a temporary folder with bookc. A list that
// comes out empty stops the benchmark: it would time nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/program_on_book.h"
#include "menus/menus_state.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/shell_state.h"

namespace {

namespace fs = std::filesystem;

struct SyntheticBook {
    ProgramOnSyntheticBook program{"tolvar-search-bench", 30000};
    SyntheticBook() {
        TopicInfo.ReDim(0, 30000);
        std::ifstream low(program.root() / "program" / "holdp1.inf", std::ios::binary);
        low.read(reinterpret_cast<char*>(TopicInfo.data()), 30001 * 4);
        TopicInfoHigh.ReDim(0, 0);
        itemsearch();
    }
};

SyntheticBook& book() {
    static SyntheticBook b;
    return b;
}

void BM_WordSearchThreePhrases(benchmark::State& state) {
    book();
    int k = 0;
    for (auto _ : state) {
        SearchPhrase1 = "lex" + std::to_string(k % 97) + " mix" + std::to_string(k % 89);
        SearchPhrase2 = "nod" + std::to_string(k % 83) + " oak" + std::to_string(k % 79);
        SearchPhrase3 = "lex" + std::to_string((k + 1) % 97) + " nod" + std::to_string((k + 1) % 83);
        SearchJoin = 1;
        NavigationMode = "sneaky";
        itemsearch().request(SearchRequest::quick_search);
        NavigationMode = "";
        ++k;
        benchmark::DoNotOptimize(itemsearch().ResultRowText(0));
    }
    state.counters["results"] = itemsearch().result_count();
}
BENCHMARK(BM_WordSearchThreePhrases)->Unit(benchmark::kMillisecond);

void BM_ArticleListOverEveryItem(benchmark::State& state) {
    book();
    for (auto _ : state) {
        itemsearch().search_click(1);
        benchmark::DoNotOptimize(itemsearch().ResultRowText(0));
    }
    state.counters["results"] = itemsearch().result_count();
    if (itemsearch().result_count() == 0) state.SkipWithError("the list is empty");
}
BENCHMARK(BM_ArticleListOverEveryItem)->Unit(benchmark::kMillisecond);

void BM_TypeAheadKeystroke(benchmark::State& state) {
    book();
    itemsearch().search_click(1);
    const char* typed[] = {"a", "ab", "abc", "m", "mo", "z", "zz", "q"};
    size_t i = 0;
    for (auto _ : state) {
        itemsearch().Text1.Text = typed[i++ % 8];
        benchmark::DoNotOptimize(itemsearch().SelectedPosition);
    }
}
BENCHMARK(BM_TypeAheadKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
