// Text measurement in a cached font: the article layout measures every word this way; and text
// drawn as a list's page of rows is drawn, black on white.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/gdi/dc.h"

namespace {

void BM_MeasureTenCharacterWord(benchmark::State& state) {
    gdi::Surface surface(64, 64);
    HDC dc = gdi::create_surface_dc(&surface);
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, font);
    SIZE size;
    const char word[] = "encyclopae";
    for (auto _ : state) {
        GetTextExtentPoint32A(dc, word, 10, &size);
        benchmark::DoNotOptimize(size);
    }
    DeleteDC(dc);
    DeleteObject(font);
}
BENCHMARK(BM_MeasureTenCharacterWord);

void BM_CreateCachedFont(benchmark::State& state) {
    for (auto _ : state) {
        HFONT font = CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        benchmark::DoNotOptimize(font);
        DeleteObject(font);
    }
}
BENCHMARK(BM_CreateCachedFont);

void BM_DrawAPageOfListRows(benchmark::State& state) {
    gdi::Surface surface(250, 320);
    HDC dc = gdi::create_surface_dc(&surface);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const char* rows[] = {"hedgehog", "horizon", "iceberg", "incus",        "indigo",  "island",  "ivory",
                          "jaguar",   "jasmine", "jetty",   "kaleidoscope", "kayak",   "kestrel", "labyrinth",
                          "lagoon",   "lantern", "lapwing", "larch",        "lattice", "lavender"};
    RECT all{0, 0, 250, 320};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    for (auto _ : state) {
        state.PauseTiming();
        FillRect(dc, &all, white);
        state.ResumeTiming();
        int y = 0;
        for (const char* row : rows) {
            TextOutA(dc, 2, y, row, static_cast<int>(std::strlen(row)));
            y += 15;
        }
        benchmark::ClobberMemory();
    }
    DeleteObject(white);
    DeleteDC(dc);
    DeleteObject(font);
}
BENCHMARK(BM_DrawAPageOfListRows);

}  // namespace
