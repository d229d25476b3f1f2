// Text engine benchmarks: laying out a 32 KB article (first page painted, whole
// measure), one scroll repaint, and MAKE_PLAIN_TEXT of 32 KB, on the headless screen.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

std::string article_32k() {
    std::string t = "\\HA Long Article\\h\\b\\p";
    int i = 0;
    while (t.size() < 32000) {
        t += "The \\Bplanet\\b number " + std::to_string(i) + " orbits its star at a distance of " +
             std::to_string(i * 7 % 1000) + " million kilometres; see \\JPlanet " + std::to_string(i) +
             "\\Ksp_" + std::to_string(i % 99 + 1) + "\\k\\j and H\\D2\\dO. ";
        if (++i % 6 == 0) t += "\\p\\p";
    }
    return t.substr(0, 32000);
}

struct Setup {
    Setup() {
        program::reset();
        // The headless screen is kept to the end: destroyed with this object, it would
        // unload the forms as a closing program does, saving settings nobody asked for.
        program = new forms::harness::Program();
        TwipsPerPixel = 15;
        TextFontName = "Arial";
        TextFontSize = 12;
        TextBackColor = 0xFFFFFF;
        JumpColor = 0x008000;
        HeadingColor = 0x800000;
        TextVisible = 1;
        textarea().Move(0, 0, 7500, 8100);
        textarea().Show();
        PageText = article_32k();
        std::atexit([] { program::reset(); });  // forms go before the run time's tables
    }
    forms::harness::Program* program;
};
Setup& setup() {
    static Setup s;
    return s;
}

// The whole layout of a 32 KB article through the render driver.
void BM_LayoutWhole32K(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        REFLOW_ARTICLE();
        benchmark::DoNotOptimize(TextViewState.LineCount);
    }
    state.counters["lines"] = double(TextViewState.LineCount);
}
BENCHMARK(BM_LayoutWhole32K)->Unit(benchmark::kMillisecond);

// Time until the first page is painted and shown: a parked request makes the layout
// return at its first measured piece, right after the first page.
void BM_LayoutFirstPage32K(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        RenderState = 0;
        PendingTopic = "-";
        RENDER_ARTICLE_TEXT();
        PendingTopic.clear();
        RenderState = 0;
    }
}
BENCHMARK(BM_LayoutFirstPage32K)->Unit(benchmark::kMillisecond);

void BM_ScrollRepaint(benchmark::State& state) {
    setup();
    PageText = article_32k();
    REFLOW_ARTICLE();
    textarea_form& w = textarea();
    int16_t v = 0;
    for (auto _ : state) {
        v = int16_t(v == 200 ? 199 : 200);
        w.VScroll1.Value = std::min<int16_t>(v, w.VScroll1.Max);
    }
}
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond);

void BM_MakePlainText32K(benchmark::State& state) {
    PageText = article_32k();
    PageHeading = "A Long Article";
    PageFooter = "";
    for (auto _ : state) {
        MAKE_PLAIN_TEXT();
        benchmark::DoNotOptimize(TextBuffer(0).size());
    }
}
BENCHMARK(BM_MakePlainText32K)->Unit(benchmark::kMillisecond);

}  // namespace
