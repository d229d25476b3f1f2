// The table view on chapter.Picture1 and the layout of one cell's text.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "charts/tests/charts_fixture.h"
#include "chrome/chapter_form.h"

namespace {

using charts_test::ChartsFixture;

// Colour channels of a pixel of the box's kept drawing.
struct Pixel {
    int r, g, b;
};

class TableDrawing : public ChartsFixture {
  protected:
    forms::PictureBox& box() { return chapter().Picture1; }

    Pixel pixel(int x, int y) {
        auto* s = box().persistent_surface();
        if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return {-1, -1, -1};
        const uint32_t p = s->row(y)[x];
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    }
    // A clean box 400 x 300 pixels with a kept drawing, in the table's font.
    void clean_box() {
        box().Move(0, 0, 6000, 4500);
        box().AutoRedraw = false;
        box().AutoRedraw = true;
        box().Line(0, 0, 6000, 4500, 0xFFFFFF, forms::Canvas::Box::BF);
        box().FontName = "Arial";
        box().FontSize = 8.25f;
        box().FontItalic = false;
        box().ForeColor = 0;
        PictureBarTop = 0;
    }
    // The columns (pixels) holding ink between two rows.
    std::pair<int, int> ink_columns(int top, int bottom) {
        int first = 100000, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 400; ++x) {
                auto p = pixel(x, y);
                if (p.r < 128 && p.g < 128 && p.b < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        return {first, last};
    }

    void show_table(const std::string& block) {
        set_page("[TABLE]\r\n" + block);
        BusyFlag = -1;
        DRAW_TABLE(0);
        BusyFlag = 0;
    }
};

TEST_F(TableDrawing, APieceThatFitsIsDrawnWhole) {
    clean_box();
    const float p = box().TextHeight("P");
    PRINT_TABLE_CELL(3000, 75, 30, box(), "Short");
    EXPECT_NEAR(box().CurrentX, 75 + box().TextWidth("Short"), 15);
    EXPECT_EQ(box().CurrentY, 30);
    EXPECT_EQ(PictureBarTop, int(std::lround(p / 15 + 2)));
}

TEST_F(TableDrawing, RaisedAndLoweredPieces) {
    clean_box();
    const double shift = std::nearbyint(box().TextHeight("P") / 6);
    PRINT_TABLE_CELL(3000, 0, 300, box(), "H\\U2\\u");
    EXPECT_EQ(box().CurrentY, 300 - shift);
    PRINT_TABLE_CELL(3000, 0, 300, box(), "H\\D2\\d");
    EXPECT_EQ(box().CurrentY, 300 + shift);
    // A "\u" without its "\U" raises from the start of the cell.
    PRINT_TABLE_CELL(3000, 0, 300, box(), "x\\u");
    EXPECT_EQ(box().CurrentY, 300 - shift);
}

TEST_F(TableDrawing, ItalicCodesSwitchTheRestOfTheCell) {
    clean_box();
    PRINT_TABLE_CELL(3000, 0, 0, box(), "upright \\Islanted");
    EXPECT_TRUE(box().FontItalic);
    PRINT_TABLE_CELL(3000, 0, 0, box(), "\\Ione\\i two");
    EXPECT_FALSE(box().FontItalic);
}

TEST_F(TableDrawing, WrappingAtBlanksAndHyphensRaisesTheRow) {
    clean_box();
    const float p = box().TextHeight("P");
    PRINT_TABLE_CELL(900, 0, 0, box(), "one two three-four five six seven");
    EXPECT_GE(PictureBarTop, int((2 * p + p) / 15 + 2));
    EXPECT_GT(box().CurrentY, 2 * p - 1);
}

TEST_F(TableDrawing, AWordWiderThanTheCellIsShrunkOnALineOfItsOwn) {
    clean_box();
    const float p = box().TextHeight("P");
    PRINT_TABLE_CELL(600, 150, 0, box(), "Supercalifragilistic");
    EXPECT_EQ(box().FontSize, 8.25f);
    EXPECT_EQ(box().CurrentY, std::nearbyint(p));
    auto [first, last] = ink_columns(0, 60);
    EXPECT_GE(first, 10);
    EXPECT_LE(last, 10 + 40 + 1);
}

TEST_F(TableDrawing, NarrowOrNegativeCellsNeverHang) {
    clean_box();
    const std::string word(200, 'W');
    const auto start = std::chrono::steady_clock::now();
    for (int16_t width : {int16_t(1), int16_t(0), int16_t(-300)}) {
        PRINT_TABLE_CELL(width, 0, 0, box(), word);
        PRINT_TABLE_CELL(width, 0, 0, box(), "a b-c \\Ud\\u");
    }
    EXPECT_EQ(box().FontSize, 8.25f);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(TableDrawing, CountsAndScrollRange) {
    show_table("a\tb\tc\r\nH1\tH2\tH3\r\n1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n10\t11\t12\r\n13\t14\t15\r\n");
    EXPECT_EQ(TableRowCount, 8);
    EXPECT_EQ(chapter().VScroll1.Max, 4);
    EXPECT_EQ(chapter().VScroll1.Value, 0);
    EXPECT_EQ(chapter().VScroll1.LargeChange, 5);
    EXPECT_TRUE(chapter().VScroll1.Visible);
    EXPECT_EQ(TableColumnWidth, 152);  // (500 - 30) / 3 - 5 = 151.67
    // Scrolled to the last row.
    DRAW_TABLE(4);
    EXPECT_EQ(TableFirstRow, 4);
    EXPECT_EQ(chapter().VScroll1.Max, 4);
    show_table("a\tb\r\nH1\tH2\r\n");
    EXPECT_EQ(TableRowCount, 3);
    EXPECT_EQ(chapter().VScroll1.Max, -1);
}

TEST_F(TableDrawing, HeaderBandGridAndRedRows) {
    show_table(
        "a\tb\tc\td\r\nPlanet\tDistance\tSize\tMoons\r\nEarth\t150\t12,756\t1\r\n"
        "Sub-heading\t\t\t\r\n\\2Mars\t228\t6,792\t2\r\n");
    ASSERT_EQ(TableColumnWidth, 112);  // (500 - 30) / 4 - 5 = 112.5, to even
    // Blue band behind the header, at the end of the first column's text area.
    auto band = pixel(100, 3);
    EXPECT_EQ(band.b, 255);
    EXPECT_LT(band.r, 40);
    // The white 3-D edge at a column boundary, the navy shadow before it.
    auto edge = pixel(117, 2);
    EXPECT_GT(edge.r, 200);
    auto shadow = pixel(116, 2);
    EXPECT_EQ(shadow.b, 128);
    // Red ink somewhere: the row of "\2".
    bool red = false;
    for (int y = 0; y < 200 && !red; ++y)
        for (int x = 0; x < 400 && !red; ++x) {
            auto p = pixel(x, y);
            red = p.r > 200 && p.g < 80 && p.b < 80;
        }
    EXPECT_TRUE(red);
    // Grey grid lines between data columns.
    bool grey = false;
    for (int y = 20; y < 200 && !grey; ++y) {
        auto p = pixel(117, y);
        grey = p.r == 192 && p.g == 192 && p.b == 192;
    }
    EXPECT_TRUE(grey);
}

TEST_F(TableDrawing, BadBlocksDrawWithoutFailing) {
    std::string wide = std::string(39, '\t') + "\r\n";
    for (int r = 0; r < 3; ++r) wide += std::string(39, '\t') + "x\r\n";
    show_table(wide);
    EXPECT_EQ(TableColumnCount, 26);
    std::string longest = "a\r\n" + std::string(200, 'W') + "\r\n";
    show_table(longest);
    show_table("");
    set_page("\\Hx");
    PageHeading = "a heading longer than the page";
    BusyFlag = -1;
    DRAW_TABLE(0);
    BusyFlag = 0;
    DRAW_TABLE(32000);
    DRAW_TABLE(-5);
    SUCCEED();
}

}  // namespace
