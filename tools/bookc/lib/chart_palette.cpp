#include "chart_palette.h"

#include <algorithm>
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

// The nearest colour-cube entry (0 to 215) of a colour.
int cube_entry(Rgb c) {
    auto step = [](int v) { return std::clamp((v + 25) / 51, 0, 5); };
    return step(c.r) * 36 + step(c.g) * 6 + step(c.b);
}

}  // namespace

IndexedImage to_chart_bar_indexed(const Image& img) {
    IndexedImage out = to_indexed(img);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint8_t& i = out.index[static_cast<size_t>(y) * out.width + x];
            if (is_chart_entry(i)) i = static_cast<uint8_t>(cube_entry(out.palette[i]));
        }
    for (const auto& [index, colour] : kChartEntries) out.palette[index] = colour;
    return out;
}

}  // namespace bookc
