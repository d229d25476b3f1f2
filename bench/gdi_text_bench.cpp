// Text measurement in a cached font: the article layout measures every word this way.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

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

}  // namespace
