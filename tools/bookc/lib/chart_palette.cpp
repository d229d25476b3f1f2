#include "chart_palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace bookc {

namespace {

// Entry and colour: 69 the wall and floor, 37 behind the dashed gridlines, 250 ... 244 the
// colours of rows 2 to 8 (row 1 is pure red), 216 the chart's dark blue.
const std::pair<int, Rgb> kChartEntries[] = {
    {37, {96, 96, 160}},    {40, {255, 160, 0}},  {69, {128, 128, 176}}, {83, {200, 0, 200}},
    {244, {0, 160, 160}},   {250, {255, 255, 0}}, {251, {0, 200, 0}},    {253, {0, 220, 255}},
    {254, {255, 128, 192}}, {216, {0, 0, 128}},
};

bool is_chart_entry(int index) {
    return std::any_of(std::begin(kChartEntries), std::end(kChartEntries),
                       [&](const auto& e) { return e.first == index; });
}

// The nearest entry of the book's palette that is not one of the chart's.
int nearest_plain_entry(const std::array<Rgb, 256>& palette, Rgb c) {
    return nearest_entry(palette.data(), 256, c, [](int i) { return !is_chart_entry(i); });
}

}  // namespace

IndexedImage to_chart_bar_indexed(const Image& img) {
    IndexedImage out = to_indexed(img);
    // Pixels on the chart's entries move to the nearest other colour before those entries
    // take the chart's colours.
    std::array<uint8_t, 256> moved{};
    for (int i = 0; i < 256; ++i)
        moved[i] =
            static_cast<uint8_t>(is_chart_entry(i) ? nearest_plain_entry(out.palette, out.palette[i]) : i);
    for (uint8_t& i : out.index) i = moved[i];
    for (const auto& [index, colour] : kChartEntries) out.palette[index] = colour;
    return out;
}

}  // namespace bookc
