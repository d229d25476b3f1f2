// The article text window on a synthetic 30,000-article book, in the program on the headless
// screen: a resize of the window over a 32 KB article (the whole resize, its text laid out
// again and the first window page repainted), a pointer move over a window page of 300
// links, and a press on a title link to the new article's page shown.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/program_on_book.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

ProgramOnSyntheticBook& book() {
    static ProgramOnSyntheticBook b{"tolvar-article-bench", 30000};
    return b;
}

void show(const std::string& title) {
    std::string request = title;
    GOTO_TOPIC(request, 0);
}

std::string article_32k() {
    std::string t = "\\HA Long Article\\h\\b\\p";
    for (int i = 0; t.size() < 32000; ++i) {
        t += "The \\Bplanet\\b number " + std::to_string(i) + " orbits its star at a distance of " +
             std::to_string(i * 7 % 1000) + " million kilometres; see \\JPlanet " + std::to_string(i) +
             "\\j. ";
        if (i % 6 == 5) t += "\\p\\p";
    }
    return t;
}

void BM_ResizeOver32KArticle(benchmark::State& state) {
    book();
    show("1");
    PageText = article_32k();
    REFLOW_ARTICLE();
    textarea_form& w = textarea();
    const float widths[2] = {w.Width - 900, w.Width.get()};
    int i = 0;
    for (auto _ : state) {
        w.Width = widths[++i % 2];
        benchmark::DoNotOptimize(TextViewState.LineCount);
    }
    state.counters["bytes"] = double(PageText.size());
}
BENCHMARK(BM_ResizeOver32KArticle)->Unit(benchmark::kMillisecond);

void BM_PointerMoveOver300Links(benchmark::State& state) {
    book();
    show("1");
    PageText = "\\HLinks\\h\\b\\p";
    for (int i = 0; i < 300; ++i) PageText += "\\JT" + std::to_string(i) + "\\j ";
    REFLOW_ARTICLE();
    textarea_form& w = textarea();
    const float width = w.Picture1.ScaleWidth, height = w.Picture1.ScaleHeight;
    int i = 0;
    for (auto _ : state) {
        ++i;
        w.Picture1_MouseMove(0, 0, float(i * 97 % 1000) / 1000 * width, float(i * 61 % 1000) / 1000 * height);
    }
    state.counters["links"] = double(LinkAreas.UBound() + 1);
}
BENCHMARK(BM_PointerMoveOver300Links)->Unit(benchmark::kMicrosecond);

void BM_ClickTitleLinkToNewArticle(benchmark::State& state) {
    book();
    const int articles = shell::TitleIndex::program_index().count();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        show(std::to_string(n = (n + 7919) % articles));
        const LinkAreaRecord link = LinkAreas(LinkAreas.LBound());
        state.ResumeTiming();
        textarea().Picture1_MouseDown(1, 0, float(link.Left + link.Right) / 2,
                                      float(link.Top + link.Bottom) / 2);
        benchmark::DoNotOptimize(PageTitle);
    }
}
BENCHMARK(BM_ClickTitleLinkToNewArticle)->Unit(benchmark::kMillisecond);

}  // namespace
