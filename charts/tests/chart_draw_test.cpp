// The chart driver and drawing, recorded through the canvas's change event: every Rect
// and TextDraw on chapter.Picbuf2 leaves its selection, text and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "charts/tests/charts_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/form.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"

namespace {

using charts_test::ChartsFixture;

struct Drawn {
    int left, top, width, height;
    std::string text;
    COLORREF fore, fill;
    int16_t style;
};

std::string block(const std::string& title, int rows, int minx, int maxx, int increments, int series,
                  const std::string& names, const std::vector<std::string>& lines) {
    std::string b = "[CHART]\r\nheading=" + title + "\r\nrowcnt=" + std::to_string(rows) +
                    "\r\nminx=" + std::to_string(minx) + "\r\nmaxx=" + std::to_string(maxx) +
                    "\r\nincrements=" + std::to_string(increments) + "\r\nyseries=" + std::to_string(series) +
                    "\r\n" + names + "\r\n";
    for (auto& l : lines) b += l + "\r\n";
    return b;
}

class ChartDrawing : public ChartsFixture {
  protected:
    std::vector<Drawn> drawn;

    void SetUp() override {
        ChartsFixture::SetUp();
        auto& c = chapter().Picbuf2;
        c.Change = [this, &c] {
            drawn.push_back({c.SelectLeft, c.SelectTop, c.SelectWidth, c.SelectHeight, c.Text, c.ForeColor,
                             c.FillColor, c.DrawStyle});
        };
    }

    void show(const std::string& b) {
        set_page(b);
        drawn.clear();
        SHOW_CHART();
    }

    // The value-axis labels, top to bottom: the texts drawn in the column left of the wall.
    std::vector<std::string> axis_labels() const {
        std::vector<std::string> out;
        for (auto& d : drawn)
            if (d.left == 1 && d.fore == 0xFFFFFF) out.push_back(d.text);
        return out;
    }
    // The columns drawn in a fill colour (solid rectangles from the floor up).
    std::vector<Drawn> columns(COLORREF fill) const {
        std::vector<Drawn> out;
        for (auto& d : drawn)
            if (d.fill == fill && d.fore == 0 && d.style == 0 && d.width < 100 && d.top >= 50 && d.height > 0)
                out.push_back(d);
        return out;
    }
};

TEST_F(ChartDrawing, GeometryOfA500By360Chart) {
    show(block("Growth", 2, 0, 100, 4, 2, "First,Second", {"A,50,100", "B,25,0"}));
    auto& c = chapter().Picbuf2;
    EXPECT_EQ(c.Xresolution, 500);
    EXPECT_EQ(c.Yresolution, 360);
    EXPECT_EQ(ChartDrawSeriesCount, 5);
    EXPECT_EQ(PaneDrawing, 0);
    // The plot's top: 360 / 25 + 360 / 10 = 50.4, held as 50.
    EXPECT_EQ(PictureBarTop, 50);
    EXPECT_EQ(axis_labels(), (std::vector<std::string>{"100", "75", "50", "25", "0"}));
    // The wall: at x 65 (500 / 12 is less), 20 wide.
    auto wall =
        std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.left == 65 && d.top == 50; });
    ASSERT_NE(wall, drawn.end());
    EXPECT_EQ(wall->width, 20);
    EXPECT_EQ(wall->fill, charts_test::ChartEntries[2].colour);
    // Five ticks across the wall, evenly spaced, the last one at the plot's bottom less 1.
    std::vector<int> ticks;
    for (auto& d : drawn)
        if (d.left == 65 && d.width == 20 && d.height == 1) ticks.push_back(d.top);
    ASSERT_EQ(ticks.size(), 5u);
    const int plot_bottom = wall->top + wall->height;
    EXPECT_EQ(ticks.back(), plot_bottom - 1);
    EXPECT_NEAR(ticks[2] - ticks[0], 2 * (ticks[1] - ticks[0]), 1);
    // Row 1 is red: its column of 50 reaches half the plot, its 100 the plot's top.
    auto red = columns(0xFF);
    ASSERT_EQ(red.size(), 2u);
    EXPECT_NEAR(red[0].height, wall->height / 2.0, 1);
    EXPECT_EQ(red[1].top, 50);
    // Row 2 has the palette's entry 250; its value 0 gives no column.
    EXPECT_EQ(columns(charts_test::ChartEntries[5].colour).size(), 1u);
    // The progress window was shown and is gone again.
    EXPECT_EQ(forms::find_form("printing_form"), nullptr);
}

TEST_F(ChartDrawing, PercentTitlesAndThousands) {
    show(block("Share in PERCENT", 1, 0, 100, 2, 1, "S", {"A,10"}));
    EXPECT_EQ(axis_labels(), (std::vector<std::string>{"100%", "50%", "0%"}));
    show(block("Rate %", 1, 0, 100, 1, 1, "S", {"A,10"}));
    EXPECT_EQ(axis_labels(), (std::vector<std::string>{"100%", "0%"}));
    show(block("People", 1, 0, 2500000, 2, 1, "S", {"A,10"}));
    EXPECT_EQ(axis_labels(), (std::vector<std::string>{"2,500,000", "1,250,000", "0"}));
}

TEST_F(ChartDrawing, NoInventedColumns) {
    // Three series: groups 4 and 5 have no data; row 1's second value is not a number.
    show(block("T", 2, 0, 10, 2, 3, "a,b,c", {"A,5,x,5", "B,5,5,5"}));
    EXPECT_EQ(columns(0xFF).size(), 2u);
    EXPECT_EQ(columns(charts_test::ChartEntries[5].colour).size(), 3u);
    // The very first value not a number: no column of full height.
    show(block("T", 1, 0, 10, 2, 1, "a", {"A,"}));
    EXPECT_EQ(columns(0xFF).size(), 0u);
}

TEST_F(ChartDrawing, DegenerateAxesDrawNoColumnsAndNeverFail) {
    show(block("T", 1, 5, 5, 2, 1, "a", {"A,5"}));
    EXPECT_EQ(columns(0xFF).size(), 0u);
    EXPECT_EQ(axis_labels(), (std::vector<std::string>{"5", "5", "5"}));
    // No increments: one tick, at the plot's bottom less 1, no gridline.
    show(block("T", 1, 0, 10, 0, 1, "a", {"A,5"}));
    int ticks = 0;
    for (auto& d : drawn) ticks += d.left == 65 && d.width == 20 && d.height == 1;
    EXPECT_EQ(ticks, 1);
    // Far too many increments, rows and series end promptly.
    show(block("T", 3, 0, 10, 2000000000, 2, "a,b", {"A,1,2", "B,3,4", "C,5,6"}));
    show(block("T", 5000, 0, 10, 4, 1, "a", {"A,1"}));
    show("[CHART]\r\nno keys at all");
    SUCCEED();
}

TEST_F(ChartDrawing, TenRowsShareRowEightsColourAndTheLegendListsThem) {
    std::vector<std::string> lines;
    for (int r = 1; r <= 10; ++r) lines.push_back("R" + std::to_string(r) + "," + std::to_string(r));
    show(block("Ten", 10, 0, 10, 5, 1, "only", lines));
    const COLORREF eighth = charts_test::ChartEntries[4].colour;  // entry 244
    // The legend swatches of rows 8, 9 and 10 and their columns share entry 244.
    int swatches = 0;
    for (auto& d : drawn) swatches += d.width == 20 && d.height == 29 && d.fill == eighth;
    EXPECT_EQ(swatches, 3);
    EXPECT_EQ(columns(eighth).size(), 3u);
}

TEST_F(ChartDrawing, ANameWiderThanItsGroupIsTurned) {
    show(block("T", 1, 0, 10, 2, 2, "Flat,Extraordinarily-long-name", {"A,5,6"}));
    auto& c = chapter().Picbuf2;
    // The white ink of each name cell under the floor: the flat name is wider than high,
    // the turned one higher than wide.
    auto wall =
        std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.left == 65 && d.top == 50; });
    ASSERT_NE(wall, drawn.end());
    const int names_top = wall->top + wall->height + 360 / 27 + 1;
    auto ink = [&](int from, int to) {
        int left = 10000, right = -1, top = 10000, bottom = -1;
        for (int y = names_top; y < 360; ++y)
            for (int x = from; x < to; ++x)
                if (c.GetColor(int16_t(x), int16_t(y)) == 0xFFFFFF) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return std::pair{right - left, bottom - top};
    };
    const double group = (500 - 65 - 35 - 20 - 1 - 20.0) / 5;  // about, with a short legend label
    auto [flat_w, flat_h] = ink(85, int(85 + group * 0.9));
    auto [turned_w, turned_h] = ink(int(85 + group * 1.1), int(85 + group * 1.9));
    EXPECT_GT(flat_w, flat_h);
    EXPECT_GT(turned_h, turned_w);
    EXPECT_GT(turned_h, 0);
}

TEST_F(ChartDrawing, OneUnlabelledRowHasNoLegend) {
    show(block("T", 1, 0, 10, 2, 1, "a", {",5"}));
    int swatches = 0;
    for (auto& d : drawn) swatches += d.width == 20 && d.height == 29;
    EXPECT_EQ(swatches, 0);
    // The floor reaches to 5 pixels from the right edge.
    auto floor = std::find_if(drawn.begin(), drawn.end(),
                              [](const Drawn& d) { return d.left == 65 && d.width == 500 - 65 - 5; });
    EXPECT_NE(floor, drawn.end());
}

TEST_F(ChartDrawing, PrintingKeepsTheProgressWindowAsTheRunDressedIt) {
    PrintRunning = 1;
    printing_form().Label1.Caption = "Currently Printing - 50% done... (Press 'Esc' to Cancel)";
    show(block("T", 1, 0, 10, 2, 1, "a", {"A,5"}));
    EXPECT_NE(forms::find_form("printing_form"), nullptr);
    EXPECT_EQ(printing_form().Label1.Caption.get(),
              "Currently Printing - 50% done... (Press 'Esc' to Cancel)");
    EXPECT_TRUE(printing_form().command1.Visible.get());
}

TEST_F(ChartDrawing, LayoutFBecomesAChartPageAndATopicBlockIsPreferred) {
    LayoutCode = "f";
    ChartBlock = block("From the topic", 1, 0, 10, 2, 1, "a", {"A,5"});
    set_page(block("From the page", 1, 0, 10, 2, 1, "a", {"A,5"}));
    SHOW_CHART();
    EXPECT_EQ(LayoutCode, "c");
    EXPECT_EQ(ChartTitle, "From the topic");
}

}  // namespace
