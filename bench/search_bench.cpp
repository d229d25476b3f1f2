// The search window on a synthetic 30,000-article book, in the program with its main window
// loaded on the headless screen; absolute timings: a word search of three two-word phrases
// from the query to the first page painted, the "Article" list over every item (each of the
// book's items is an article, so every one is listed), and one type-ahead keystroke with
// its repaint. Then the first word search after the title index was read afresh (as at the
// first search after start, or after the index changed), on books of 1,000, 30,000 and
// 99,000 articles: it checks the item table against the index once. Each book is compiled
// into a temporary folder with bookc when first used. A list that comes out empty stops the
// benchmark: it would time nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/program_on_book.h"
#include "menus/menus_state.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;

struct SyntheticBook {
    const int articles;
    ProgramOnSyntheticBook program;
    explicit SyntheticBook(int n) : articles(n), program("tolvar-search-bench-" + std::to_string(n), n) {
        // The item tables as the program's start reads them.
        TopicInfo.ReDim(0, 30000);
        shell::read_item_table(AppPath + "\\holdp1.inf", TopicInfo);
        std::error_code ec;
        const auto high = fs::file_size(program.root() / "program" / "holdp2.inf", ec);
        TopicInfoHigh.ReDim(0, ec ? 0 : static_cast<int32_t>(high / 4));
        if (!ec) shell::read_item_table(AppPath + "\\holdp2.inf", TopicInfoHigh);
        itemsearch();
    }
};

// The book of `articles` articles, the program's book until another is asked for.
SyntheticBook& book(int articles = 30000) {
    static std::unique_ptr<SyntheticBook> b;
    if (!b || b->articles != articles) {
        b.reset();
        b = std::make_unique<SyntheticBook>(articles);
    }
    return *b;
}

// The word search of three phrases, the k-th of a round of different ones.
void search_three_phrases(int k) {
    SearchPhrase1 = "lex" + std::to_string(k % 97) + " mix" + std::to_string(k % 89);
    SearchPhrase2 = "nod" + std::to_string(k % 83) + " oak" + std::to_string(k % 79);
    SearchPhrase3 = "lex" + std::to_string((k + 1) % 97) + " nod" + std::to_string((k + 1) % 83);
    SearchJoin = 1;
    NavigationMode = "sneaky";
    itemsearch().request(SearchRequest::quick_search);
    NavigationMode = "";
    benchmark::DoNotOptimize(itemsearch().ResultRowText(0));
}

void BM_WordSearchThreePhrases(benchmark::State& state) {
    book();
    int k = 0;
    for (auto _ : state) search_three_phrases(k++);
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

// The first word search after the title index was read afresh: the file's time of change is
// set anew before each (untimed), so that the search finds the index changed, reads it again
// and checks the item table against it once more.
void BM_FirstWordSearchAfterIndexRead(benchmark::State& state) {
    const int articles = static_cast<int>(state.range(0));
    const std::string index = (book(articles).program.root() / "program" / "encyc.inf").string();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (::utimensat(AT_FDCWD, index.c_str(), nullptr, 0) != 0) {
            state.SkipWithError("the title index cannot be touched");
            break;
        }
        state.ResumeTiming();
        search_three_phrases(k++);
    }
    state.counters["results"] = itemsearch().result_count();
}
BENCHMARK(BM_FirstWordSearchAfterIndexRead)->Arg(1000)->Arg(30000)->Arg(99000)->Unit(benchmark::kMillisecond);

}  // namespace
