// Tables and charts on the headless screen: SHOW_CHART of a ten-row, five-series chart at
// 500 x 360 (goal: under 15 ms); DRAW_TABLE's new display of a 1000-row, 8-column block
// (goal: under 15 ms) and a scroll redraw (goal: under 4 ms).
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace {

void prepare() {
    static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
    (void)screen;
    static bool done = false;
    if (done) return;
    done = true;
    program::reset();
    chapter();  // its load reads the settings
    TwipsPerPixel = 15;
    SmallPictures = 0;
    PageHeading = "Bench";
    PageFooter.clear();
}

std::string chart_block() {
    std::string b =
        "[CHART]\r\nheading=Ten rows\r\nrowcnt=10\r\nminx=0\r\nmaxx=100\r\nincrements=5\r\n"
        "yseries=5\r\nOne,Two,Three,Four,Five\r\n";
    for (int r = 0; r < 10; ++r) {
        b += "Row " + std::to_string(r + 1);
        for (int s = 0; s < 5; ++s) b += "," + std::to_string((r * 7 + s * 13) % 100);
        b += "\r\n";
    }
    return b;
}

std::string table_block(int rows, int columns) {
    std::string b = "[TABLE]\r\n";
    for (int c = 1; c < columns; ++c) b += "\t";
    b += "\r\n";
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c)
            b += (c ? "\t" : "") + ("Cell " + std::to_string(r) + "." + std::to_string(c));
        b += "\r\n";
    }
    return b;
}

void BM_ShowChart(benchmark::State& state) {
    prepare();
    PageText = "\\HBench\\h\\b\\p" + chart_block();
    for (auto _ : state) SHOW_CHART();
    state.counters["width"] = double(chapter().Picbuf2.Xresolution.get());
    state.counters["height"] = double(chapter().Picbuf2.Yresolution.get());
}
BENCHMARK(BM_ShowChart)->Unit(benchmark::kMillisecond);

void BM_DrawTableNewDisplay(benchmark::State& state) {
    prepare();
    PageText = "\\HBench\\h\\b\\p" + table_block(1000, 8);
    for (auto _ : state) {
        BusyFlag = -1;
        DRAW_TABLE(0);
    }
    BusyFlag = 0;
    state.counters["rows"] = double(TableRowCount);
    state.counters["width"] = double(chapter().Picbuf2.Xresolution.get());
}
BENCHMARK(BM_DrawTableNewDisplay)->Unit(benchmark::kMillisecond);

void BM_DrawTableScroll(benchmark::State& state) {
    prepare();
    PageText = "\\HBench\\h\\b\\p" + table_block(1000, 8);
    BusyFlag = -1;
    DRAW_TABLE(0);
    BusyFlag = 0;
    int16_t first = 0;
    for (auto _ : state) {
        DRAW_TABLE(first);
        first = static_cast<int16_t>((first + 17) % 990);
    }
}
BENCHMARK(BM_DrawTableScroll)->Unit(benchmark::kMillisecond);

}  // namespace
