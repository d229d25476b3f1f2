// Pictures of the sample book in the running viewer: a page's picture loaded, placed beside
// the text and framed; a picture of sixteen colours shown in its own colours; a picture name
// that would leave the pictures folder; a table topic without a table ends without a stuck
// busy state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "shell/file_faults.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class MediaDisplay : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        start_book();
    }
    void open(const std::string& title) { open_page(title); }
};

TEST_F(MediaDisplay, APagePictureIsShownFramedBesideTheText) {
    open("Saturn");
    auto& c = chapter();
    EXPECT_EQ(ShownPictureFile, "saturn.jpg");
    EXPECT_TRUE(c.picbuf1.Visible);
    EXPECT_NE(c.picbuf1.Contents, 0);
    EXPECT_EQ(c.picbuf1.Xresolution, 400);
    EXPECT_EQ(c.picbuf1.Yresolution, 260);
    EXPECT_EQ(c.Picbuf2.Contents, 0);  // the off-screen copy is freed
    EXPECT_TRUE(c.shape1.Visible);
    EXPECT_TRUE(c.shape3.Visible);
    EXPECT_TRUE(c.picbar.Visible);
    // The pane stands left of the text window, under the top strips.
    EXPECT_LE(c.picbuf1.Left + c.picbuf1.Width, textarea().Left - c.Left);
    EXPECT_GE(c.picbuf1.Top, c.aheading.Height + c.sound.Height + c.panel3d5.Height - 15);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    if (const char* out = std::getenv("TOLVAR_SHOW_SCREEN")) p().save_screen(out);
}

// The colour of every pixel of a 4-bit BMP, read from its colour table.
struct SixteenColourPicture {
    int width = 0, height = 0;
    std::vector<COLORREF> colour;  // top row first
    std::vector<int> index;
};

SixteenColourPicture read_bmp4(const std::string& bmp) {
    auto field = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(bmp[at + size_t(i)]);
        return v;
    };
    SixteenColourPicture pic;
    if (bmp.size() < 54 + 64 || bmp.substr(0, 2) != "BM" || field(28, 2) != 4) return pic;
    pic.width = int(field(18, 4));
    pic.height = int(field(22, 4));
    const size_t bits = field(10, 4), stride = size_t((pic.width + 1) / 2 + 3) & ~size_t(3);
    if (bmp.size() < bits + stride * size_t(pic.height)) return {};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t pair = uint8_t(bmp[bits + stride * size_t(pic.height - 1 - y) + size_t(x / 2)]);
            const int i = x % 2 ? pair & 15 : pair >> 4;
            const size_t entry = 54 + size_t(i) * 4;  // blue, green, red, 0
            pic.index.push_back(i);
            pic.colour.push_back(
                COLORREF(field(entry + 2, 1) | field(entry + 1, 1) << 8 | field(entry, 1) << 16));
        }
    return pic;
}

TEST_F(MediaDisplay, APictureOfSixteenColoursIsShownInItsOwnColours) {
    open("Zoom Gallery: Sixteen Colours");
    const SixteenColourPicture file = read_bmp4(read_file((root_ / "tolvar99/pics/sixteen.bmp").string()));
    auto& c = chapter();
    EXPECT_EQ(ShownPictureFile, "sixteen.bmp");
    ASSERT_TRUE(c.picbuf1.Visible && c.picbuf1.Contents != 0);
    EXPECT_EQ(c.picbuf1.ColorDepth, 8);  // widened to 8 bits and dithered onto the fixed table
    ASSERT_EQ(c.picbuf1.Xresolution, file.width);
    ASSERT_EQ(c.picbuf1.Yresolution, file.height);
    // Every pixel shows its colour from the file's table, also those of the first ten
    // entries, which the fixed table keeps only in its own places.
    int wrong = 0;
    std::set<int> entries;
    for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width; ++x) {
            const size_t at = size_t(y) * size_t(file.width) + size_t(x);
            entries.insert(file.index[at]);
            if (c.picbuf1.image().pixel_color(x, y) != file.colour[at]) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(entries.count(8) && entries.count(10));  // the deep blue sky and the white snow
    // The sky's deep blue on the screen, in the pane's top left corner.
    ASSERT_EQ(file.index[size_t(4 * file.width + 4)], 8);
    const POINT corner = p().screen_point(c.picbuf1, 4, 4);
    EXPECT_EQ(p().screen_pixel(corner.x, corner.y), 0x1E3298u);
    EXPECT_EQ(BusyFlag, 0);
    if (const char* out = std::getenv("TOLVAR_SHOW_SCREEN")) p().save_screen(std::string(out) + "_16.png");
}

TEST_F(MediaDisplay, APictureNameOutsideThePicturesFolderLoadsNothing) {
    open("Saturn");
    for (const char* name : {"../program/menu.jpg", "/etc/hosts.jpg", "saturn.JPG", "missing.jpg"}) {
        PictureFile = name;
        LOAD_PICTURE_FILE();
        EXPECT_EQ(chapter().Picbuf2.Contents, 0) << name;
    }
}

// A table element naming no page of the book: the page element file that names it is told
// as damaged.
TEST_F(MediaDisplay, ATableTopicWithoutATableEndsAsADisplayEnds) {
    open("Saturn");
    PageText = "no block here";
    BusyFlag = -1;
    std::vector<std::string> told;
    note_messages(told, 1);
    std::string element = "no such table in the book.tbl";
    chapter().SHOW_MEDIA_ITEM(element);
    EXPECT_FALSE(chapter().picbuf1.Visible);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The page element file " + shell::file_place(DataDir + "\\data\\" + ElementFileName) +
                           " is damaged.");
}

TEST_F(MediaDisplay, TheWorldMapIsMarkedOnlyWhereAPositionIsStored) {
    // mapdata.dat holds the World Map page's point (320, 160) in twips.
    open("World Map");
    ASSERT_NE(chapter().picbuf1.Contents, 0);
    EXPECT_EQ(chapter().picbuf1.image().pixel_color(320, 160), COLORREF(255));
    open("Maps and Projections");
    ASSERT_NE(chapter().picbuf1.Contents, 0);
    EXPECT_NE(chapter().picbuf1.image().pixel_color(320, 160), COLORREF(255));
}

// The caption strip on screens of each kind.
using CaptionStrip = ViewerTest;

TEST_F(CaptionStrip, TheCaptionIsWrittenWhereTheStripShowsIt) {
    // The caption goes under the buttons on a wide screen and beside them on a narrow one,
    // in white bold Arial one point above the counter's size.
    struct Case {
        forms::harness::ScreenSetup screen;
        bool wide;
        int left;  // the caption's left edge in the strip's image, pixels
        float points;
    };
    const Case cases[] = {{{800, 600, 32, 15}, true, 6, 11.0f},
                          {{800, 600, 32, 12}, true, 6, 11.0f * 12 / 15},
                          {{640, 480, 32, 15}, false, 179, 9.0f}};
    for (const Case& c : cases) {
        start_book_on(c.screen);
        open_page("Saturn");
        auto& bar = chapter().picbar;
        ASSERT_TRUE(bar.Visible) << c.wide;
        const int buttons = chapter().edit_text.Yresolution;
        const int shown_rows = int(bar.Height / float(TwipsPerPixel));
        // The white pixels of the caption's band: under the button row, or beside the buttons.
        const int first_row = c.wide ? buttons : 0, last_row = c.wide ? bar.Yresolution - 1 : buttons - 1;
        int min_x = bar.Xresolution, max_x = -1, max_y = -1;
        for (int y = first_row; y <= last_row; ++y)
            for (int x = c.left - 2; x < bar.Xresolution; ++x)
                if (bar.image().pixel_color(x, y) == COLORREF(0xFFFFFF)) {
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                    max_y = std::max(max_y, y);
                }
        if (const char* out = std::getenv("TOLVAR_SHOW_SCREEN"))
            p().save_screen(std::string(out) + "_" + std::to_string(c.screen.width) + "_" +
                            std::to_string(c.screen.twips_per_pixel) + ".png");
        ASSERT_GE(max_x, 0) << "no caption text in the strip, wide " << c.wide;
        EXPECT_LT(max_y, shown_rows) << c.wide;
        // As wide as "Saturn and its rings" measures in the caption's font.
        bar.Font.Name = "Arial";
        bar.Font.Bold = true;
        bar.Font.Size = c.points;
        bar.Text = "Saturn and its rings";
        EXPECT_NEAR(min_x, c.left - 1, 1) << c.wide;
        EXPECT_NEAR(max_x - min_x + 1, bar.TextWide, 3) << c.wide;
    }
}

}  // namespace
