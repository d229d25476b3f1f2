// The image control on the screen: drawing, text, zoom, AutoSize, scrolling, events,
// contained controls, and screenshots compared with a tolerance.
#include <algorithm>
#include <cstdlib>

#include "imagecontrol/control/tests/picbuf_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"

using namespace picbuf_test;

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = 0, kRed = RGB(255, 0, 0), kNavy = RGB(0, 0, 128);

// Columns [first, last] of the image that hold a pixel other than `back`; {-1, -1} when none.
std::pair<int, int> ink_columns(qz::Picbuf& p, COLORREF back, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < p.Xresolution; ++x)
        for (int y = top; y < bottom; ++y)
            if (p.GetColor(static_cast<int16_t>(x), static_cast<int16_t>(y)) != back) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

void select(qz::Picbuf& p, int l, int t, int w, int h) {
    p.SelectLeft = static_cast<int16_t>(l);
    p.SelectTop = static_cast<int16_t>(t);
    p.SelectWidth = static_cast<int16_t>(w);
    p.SelectHeight = static_cast<int16_t>(h);
}

// A screenshot compared with its golden image; a missing golden is written (and the
// test says so) so that a new one can be looked at and committed.
void expect_screen(forms::harness::Program& program, const std::string& name) {
    std::string golden = std::string(TOLVAR_SOURCE_DIR) + "/imagecontrol/control/tests/golden/" + name;
    std::string actual = std::string(TOLVAR_BINARY_DIR) + "/" + name;
    program.save_screen(actual);
    if (!std::filesystem::exists(golden)) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        std::filesystem::copy_file(actual, golden);
        ADD_FAILURE() << "golden image written: " << golden;
        return;
    }
    EXPECT_LT(program.screen_difference(golden, 24), 0.002) << "compare " << actual << " with " << golden;
}

TEST_F(PicbufTest, RectFillsOutlinesAndClipsToTheImage) {
    auto& p = form().Picbuf1;
    p.Init(24, 20, 20, kWhite);
    select(p, 2, 2, 6, 6);
    p.ForeColor = kBlack;
    p.FillColor = kRed;
    p.FillStyle = 0;
    p.Rect();
    EXPECT_EQ(p.GetColor(2, 2), kBlack);  // outline
    EXPECT_EQ(p.GetColor(4, 4), kRed);    // fill
    EXPECT_EQ(p.GetColor(8, 8), kWhite);  // right and bottom edges are exclusive
    // Transparent fill: the outline only.
    select(p, 10, 10, 6, 6);
    p.FillStyle = 1;
    p.Rect();
    EXPECT_EQ(p.GetColor(10, 12), kBlack);
    EXPECT_EQ(p.GetColor(12, 12), kWhite);
    // A selection reaching past the image draws what falls inside it.
    select(p, 15, 0, 30, 30);
    p.FillStyle = 0;
    p.DrawStyle = 5;  // no pen
    p.Rect();
    EXPECT_EQ(p.GetColor(19, 19), kRed);
    EXPECT_EQ(p.Xresolution, 20);
}

// A hollow rectangle with a wide pen: its whole outline shows on all four edges, and the
// inside and outside stay as they were (the rectangle over a whole window's texture at
// start-up draws only along its edges).
TEST_F(PicbufTest, AHollowRectangleWithAWidePenDrawsItsWholeOutline) {
    auto& p = form().Picbuf1;
    for (int16_t width : {1, 3, 6}) {
        p.Init(24, 40, 40, kWhite);
        select(p, 5, 5, 30, 30);
        p.ForeColor = kBlack;
        p.FillStyle = 1;
        p.DrawStyle = 0;
        p.DrawWidth = width;
        p.Rect();
        int black = 0;
        for (int16_t y = 0; y < 40; ++y)
            for (int16_t x = 0; x < 40; ++x) black += p.GetColor(x, y) == kBlack;
        // Each edge is `width` pixels thick around the 30 x 30 outline.
        const int outer = 30 + (width - 1), inner = 30 - (width - 1) - 2;
        EXPECT_EQ(black, outer * outer - inner * inner) << width;
        EXPECT_EQ(p.GetColor(20, 20), kWhite);
        EXPECT_EQ(p.GetColor(5, 20), kBlack);
        EXPECT_EQ(p.GetColor(34, 20), kBlack);
        EXPECT_EQ(p.GetColor(20, 5), kBlack);
        EXPECT_EQ(p.GetColor(20, 34), kBlack);
    }
}

// A hollow rectangle with a solid one-pixel pen is drawn straight on the pixels; an
// inside-frame pen of one pixel draws the same outline through the 32-bit drawing copy.
// Both leave the same bytes, at every depth, for selections inside, across and outside the
// image, in colours the image holds already and in new ones.
TEST_F(PicbufTest, APlainOutlineGivesTheBytesOfTheOutlineDrawnOnTheDrawingCopy) {
    struct Selection {
        int l, t, w, h;
    };
    const Selection selections[] = {{2, 3, 10, 7}, {-3, -2, 8, 6}, {15, 11, 10, 10}, {0, 0, 20, 15},
                                    {4, 4, 1, 1},  {4, 4, 1, 6},   {2, 9, 9, 1},     {30, 30, 5, 5}};
    auto& p = form().Picbuf1;
    for (int16_t bits : {1, 4, 8, 16, 24, 32})
        for (COLORREF pen : {kRed, kBlack, RGB(10, 200, 30), RGB(90, 90, 250)})
            for (const Selection& s : selections) {
                std::vector<uint8_t> drawn[2];
                for (int copy = 0; copy < 2; ++copy) {
                    p.Init(bits, 20, 15, RGB(10, 200, 30));
                    p.DrawStyle = 5;  // a red block under part of the outline
                    p.FillStyle = 0;
                    p.FillColor = kRed;
                    select(p, 5, 2, 6, 8);
                    p.Rect();
                    p.FillStyle = 1;
                    p.DrawWidth = 1;
                    p.ForeColor = pen;
                    p.DrawStyle = copy == 0 ? 0 : 6;
                    select(p, s.l, s.t, s.w, s.h);
                    p.Rect();
                    const auto bytes = p.image().packed();
                    drawn[copy].assign(bytes.begin(), bytes.end());
                }
                EXPECT_EQ(drawn[0], drawn[1]) << bits << " bits, pen " << pen << ", selection " << s.l << ","
                                              << s.t << " " << s.w << "x" << s.h;
            }
}

TEST_F(PicbufTest, DrawingOnAPalettedImageUsesItsNearestEntries) {
    auto& p = form().Picbuf1;
    p.Init(8, 10, 10, kNavy);
    COLORREF entry = p.GetPalColor(255);
    select(p, 0, 0, 10, 10);
    p.DrawStyle = 5;
    p.FillColor = RGB(0, 0, 120);  // nearest entry: navy
    p.Rect();
    EXPECT_EQ(p.GetColor(5, 5), entry);
    EXPECT_EQ(p.ColorDepth, 8);
}

TEST_F(PicbufTest, TextMeasuresFollowTheAmpersandRules) {
    auto& p = form().Picbuf1;
    p.FontName = "Arial";
    p.FontSize = 12;
    p.Text = "File";
    int16_t plain = p.TextWide;
    p.Text = "&File";
    EXPECT_EQ(p.TextWide, plain);
    p.Text = "A&B";
    int16_t ab = p.TextWide;
    p.Text = "A&&B";
    int16_t amp = p.TextWide;
    EXPECT_GT(amp, ab);
    EXPECT_GT(p.TextHigh, 10);
    // Several lines: the widest word, and the height wrapped to the selection.
    p.Text = "one two three";
    int16_t line = p.TextHigh;
    p.Text = "three";
    int16_t widest = p.TextWide;
    p.Text = "one two three";
    p.TextMultiLine = true;
    p.SelectWidth = static_cast<int16_t>(widest + 2);
    EXPECT_EQ(p.TextWide, widest);
    EXPECT_GE(p.TextHigh, 2 * line);
}

TEST_F(PicbufTest, TextAutoSizeFitsTheSelection) {
    auto& p = form().Picbuf1;
    p.FontName = "Arial";
    p.FontSize = 48;
    p.Text = "A long title for a small box";
    select(p, 0, 0, 120, 40);
    EXPECT_GT(p.TextWide, 120);
    p.TextAutoSize = true;
    EXPECT_LE(p.TextWide, 120);
    EXPECT_LE(p.TextHigh, 40);
    EXPECT_GT(p.TextWide, 60);
}

TEST_F(PicbufTest, TextDrawAlignsWithinTheSelectionFromItsTop) {
    auto& p = form().Picbuf1;
    p.Init(24, 200, 60, kWhite);
    p.FontName = "Arial";
    p.FontSize = 10;
    p.FontTransparent = true;
    p.ForeColor = kBlack;
    p.Text = "Text";
    int16_t w = p.TextWide;
    std::pair<int, int> cols[3];
    for (int16_t a = 0; a < 3; ++a) {
        p.Init(24, 200, 60, kWhite);
        select(p, 20, 5, 160, 30);
        p.TextAlignment = a;
        p.TextDraw();
        cols[a] = ink_columns(p, kWhite, 0, 60);
    }
    EXPECT_LE(std::abs(cols[0].first - 20), 2);
    EXPECT_LE(std::abs(cols[1].second - 179), 2);
    int centre = (cols[2].first + cols[2].second) / 2;
    EXPECT_LE(std::abs(centre - 100), 2);
    EXPECT_LE(cols[0].second - cols[0].first, w);
    // From the selection's top: nothing above it.
    EXPECT_EQ(ink_columns(p, kWhite, 0, 5).first, -1);
    // Not transparent: the selection is first painted with pen and fill.
    p.Init(24, 200, 60, kWhite);
    p.FontTransparent = false;
    p.FillColor = kRed;
    p.FillStyle = 0;
    p.TextDraw();
    EXPECT_EQ(p.GetColor(22, 30), kRed);
}

// A heading bar as the dialogs draw it: a black bottom line by Rect (fill black), then the
// caption in white bold by TextDraw without touching FontTransparent. The caption reads as
// text on the bar: no box, no outline, the bar's colour around the letters.
TEST_F(PicbufTest, HeadingTextIsDrawnOnTheBarWithoutABox) {
    PicForm& f = form();
    auto& p = f.Picbuf1;
    p.BorderStyle = 0;
    const COLORREF bar = RGB(30, 50, 152);
    p.Init(24, 200, 21, bar);
    EXPECT_TRUE(p.FontTransparent);
    select(p, 0, 20, 200, 2);
    p.FillColor = kBlack;
    p.Rect();
    p.Text = "Locate CD";
    p.ForeColor = kWhite;
    p.FontName = "Arial";
    p.FontSize = 11;
    p.FontBold = true;
    select(p, 3, 1, p.TextWide + 1, p.Yresolution);
    p.TextDraw();
    int dark = 0, light = 0;
    for (int16_t y = 0; y < 20; ++y)
        for (int16_t x = 0; x < 200; ++x) {
            COLORREF c = p.GetColor(x, y);
            if (GetRValue(c) < 20 && GetGValue(c) < 40 && GetBValue(c) < 100) ++dark;
            if (c == kWhite) ++light;
        }
    EXPECT_EQ(dark, 0);  // nothing darker than the bar above the bottom line
    EXPECT_GT(light, 20);
    EXPECT_EQ(p.GetColor(3, 1), bar);  // the selection's corners keep the bar
    EXPECT_EQ(p.GetColor(static_cast<int16_t>(3 + p.SelectWidth - 1), 1), bar);
    EXPECT_EQ(p.GetColor(100, 19), bar);
    f.Show();
    expect_screen(*program_, "picbuf_heading_bar.png");
}

TEST_F(PicbufTest, ScreenshotOfTextAlignmentsAndRoundRectMarkers) {
    PicForm& f = form();
    auto& p = f.Picbuf1;
    p.BorderStyle = 0;
    p.Init(24, 200, 200, RGB(230, 230, 230));
    p.FontName = "Arial";
    p.FontSize = 11;
    p.FontBold = true;
    p.FontTransparent = true;
    p.ForeColor = kNavy;
    const char* texts[] = {"&Left", "Right", "Centre", "Both"};
    for (int16_t a = 0; a < 4; ++a) {
        select(p, 10, 10 + a * 30, 180, 26);
        p.DrawStyle = 2;
        p.FillStyle = 1;
        p.ForeColor = RGB(128, 128, 128);
        p.Rect();
        p.ForeColor = kNavy;
        p.TextAlignment = a;
        p.Text = texts[a];
        p.TextDraw();
    }
    // The map marker: three rings, the inner one filled.
    p.DrawWidth = 2;
    p.DrawStyle = 0;
    p.ForeColor = 255;
    p.FillColor = 255;
    int x = 100, y = 165;
    const int rings[3][2] = {{2, 0}, {6, 1}, {10, 1}};
    for (auto& r : rings) {
        select(p, x - r[0], y - r[0], 2 * r[0], 2 * r[0]);
        p.FillStyle = static_cast<int16_t>(r[1]);
        p.RoundRect(static_cast<int16_t>(2 * r[0]), static_cast<int16_t>(2 * r[0]));
    }
    EXPECT_EQ(p.GetColor(100, 165), kRed);
    EXPECT_NE(p.GetColor(100, 161), kRed);  // inside ring 2, outside ring 1
    EXPECT_EQ(p.GetColor(100, 174), kRed);  // on ring 3
    f.Show();
    expect_screen(*program_, "picbuf_text_and_markers.png");
}

TEST_F(PicbufTest, ShowsTheImageAtItsZoomAndTakesItsSizeUnderAutoSize) {
    PicForm& f = form();
    auto& p = f.Picbuf1;
    p.Init(24, 20, 10, kRed);
    select(p, 0, 0, 10, 10);
    p.FillColor = RGB(0, 255, 0);
    p.DrawStyle = 5;
    p.Rect();
    f.Show();
    program_->pump();
    POINT o = program_->screen_point(p, 0, 0);
    EXPECT_EQ(program_->screen_pixel(o.x + 5, o.y + 5), 0x00FF00u);
    EXPECT_EQ(program_->screen_pixel(o.x + 15, o.y + 5), 0xFF0000u);
    EXPECT_EQ(program_->screen_pixel(o.x + 15, o.y + 15), 0xFFFFFFu);  // BackColor below the image
    p.ScaleScreen = 3;
    p.ScaleImage = 1;
    program_->pump();
    EXPECT_EQ(program_->screen_pixel(o.x + 25, o.y + 25), 0x00FF00u);
    EXPECT_EQ(program_->screen_pixel(o.x + 35, o.y + 25), 0xFF0000u);
    p.AutoSize = true;
    EXPECT_FLOAT_EQ(p.Width, 60 * 15.0f);
    EXPECT_FLOAT_EQ(p.Height, 30 * 15.0f);
    p.AutoSize = false;
    p.Move(150, 150, 3000, 3000);
    p.AutoScale = true;  // stretched to the control (200 x 200)
    program_->pump();
    EXPECT_EQ(program_->screen_pixel(o.x + 190, o.y + 190), 0xFF0000u);
    EXPECT_EQ(program_->screen_pixel(o.x + 10, o.y + 170), 0x00FF00u);
}

TEST_F(PicbufTest, RePosScrollsTheViewAndRefusalsLeaveIt) {
    auto& p = form().Picbuf1;
    p.Init(24, 1000, 800, kWhite);
    p.ScrollBars = 3;
    p.RePos(500, 400, 10, 20);
    EXPECT_EQ(p.scroll_position().x, 490);
    EXPECT_EQ(p.scroll_position().y, 380);
    EXPECT_NE(raised([&] { p.RePos(1000, 0, 0, 0); }), 0);
    EXPECT_EQ(p.scroll_position().x, 490);
    p.RePos(999, 799, 0, 0);  // held inside the image
    EXPECT_LE(p.scroll_position().x, 1000 - 184);
    EXPECT_EQ(p.shown_rect().right, 1000);
}

// The scroll bars have an arrow button at each end: an arrow moves the view by a tenth of
// it, the track beside the thumb by the whole view, the thumb itself not at all.
TEST_F(PicbufTest, ScrollBarArrowsStepAndTheTrackPages) {
    PicForm& f = form();
    auto& p = f.Picbuf1;  // 200 x 200 pixels: a view of 184 x 184 beside 16-pixel bars
    p.Init(24, 1000, 800, kWhite);
    p.ScrollBars = 3;
    f.Show();
    program_->pump();
    const int view = 200 - 16, bar = view + 8;
    // The arrows' glyphs: dark pixels in the middle of each end button.
    const POINT o = program_->screen_point(p, 0, 0);
    EXPECT_EQ(program_->screen_pixel(o.x + 8, o.y + bar), 0x000000u);
    EXPECT_EQ(program_->screen_pixel(o.x + bar, o.y + 8), 0x000000u);
    struct Press {
        int x, y;
        POINT after;
    } presses[] = {
        {view - 8, bar, {view / 10, 0}},          // right arrow
        {view - 30, bar, {view / 10 + view, 0}},  // track right of the thumb
        {8, bar, {view, 0}},                      // left arrow
        {bar, view - 8, {view, view / 10}},       // down arrow
        {bar, 8, {view, 0}},                      // up arrow
    };
    for (const Press& press : presses) {
        program_->click("picform.Picbuf1", press.x, press.y);
        EXPECT_EQ(p.scroll_position().x, press.after.x) << press.x << "," << press.y;
        EXPECT_EQ(p.scroll_position().y, press.after.y) << press.x << "," << press.y;
    }
}

TEST_F(PicbufTest, MouseEventsInTwipsClickAndDoubleClick) {
    PicForm& f = form();
    f.Show();
    program_->pump();
    f.events.clear();
    program_->click("picform.Picbuf1", 10, 20);
    std::erase_if(f.events, [](const std::string& e) { return e.starts_with("MouseMove"); });
    ASSERT_GE(f.events.size(), 3u);
    EXPECT_EQ(f.events[0], "MouseDown 1 0 150 300");
    EXPECT_EQ(f.events[1], "MouseUp 1 0 150 300");
    EXPECT_EQ(f.events[2], "Click");
    f.events.clear();
    program_->double_click("picform.Picbuf1", 10, 20);
    EXPECT_NE(std::find(f.events.begin(), f.events.end(), "DblClick"), f.events.end());
    f.events.clear();
    program_->key('A');
    EXPECT_NE(std::find(f.events.begin(), f.events.end(), "KeyDown 65"), f.events.end());
}

TEST_F(PicbufTest, ChangeAndPaintEvents) {
    PicForm& f = form();
    int paints = 0;
    f.Picbuf1.Paint = [&] { ++paints; };
    f.events.clear();
    f.Picbuf1.Init(24, 4, 4, 0);
    f.Picbuf1.Clear();
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "Change"), 2);
    f.Show();
    program_->pump();
    f.Picbuf1.Refresh();
    EXPECT_GE(paints, 1);
}

TEST_F(PicbufTest, ContainsOtherControls) {
    PicForm& f = form();
    auto& p = f.Picbuf1;
    EXPECT_TRUE(p.is_container());
    EXPECT_EQ(f.Label1.container(), &p);
    p.Init(24, 200, 200, kWhite);
    f.Label1.Visible = true;
    f.Show();
    program_->pump();
    POINT o = program_->screen_point(p, 0, 0);
    // The label at (1500, 1500) twips of the control: pixel (100, 100), over the image.
    EXPECT_EQ(program_->screen_pixel(o.x + 105, o.y + 105), 0x00FF00u);
    EXPECT_EQ(program_->screen_pixel(o.x + 95, o.y + 95), 0xFFFFFFu);
    // Moving the container moves what it holds.
    p.Move(1500, 1500);
    program_->pump();
    POINT o2 = program_->screen_point(p, 0, 0);
    EXPECT_EQ(o2.x, o.x + 90);
    EXPECT_EQ(program_->screen_pixel(o2.x + 105, o2.y + 105), 0x00FF00u);
}

}  // namespace

namespace {

TEST_F(PicbufTest, RectOntoTheWindowLeavesTheImageAlone) {
    PicForm& f = form();
    auto& p = f.Picbuf1;
    p.Init(24, 50, 50, kWhite);
    f.Show();
    program_->pump();
    select(p, 10, 10, 20, 20);
    p.DrawStyle = 5;
    p.FillColor = kRed;
    p.Rect(1);
    EXPECT_EQ(p.GetColor(15, 15), kWhite);
    POINT o = program_->screen_point(p, 0, 0);
    user::compose_screen();
    EXPECT_EQ(program_->screen_pixel(o.x + 15, o.y + 15), 0xFF0000u);
}

}  // namespace
