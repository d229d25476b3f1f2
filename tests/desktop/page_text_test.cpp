// The page text on a real X server: a word wider than the text pane shows whole; a page whose
// end line is damaged (emptied, or holding more than "#") shows its own text alone, a table
// read from such a page its own rows alone, and each names its chapter file.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// On the 800 x 600 screen the text pane's picture runs from x 512 to its scroll bar at x 773
// and from y 120 to 589; a line ends at least the width of a digit left of x 769. The strip
// from x 766 to the scroll bar is the text picture's background on every row.
constexpr int kPaneLeft = 512, kStripLeft = 766, kStripRight = 773, kPaneTop = 120, kPaneBottom = 590;
// The right edge of the text pane's scroll bar, and the chapter bar's NEXT.
constexpr int kBarRight = 792, kNext = 373;

// The chart page's line of series names, "Winter,Spring,Summer,Northeast-Monsoon", has no
// blank and is wider than the pane: it goes on over the next line, and nothing of it runs
// into the strip, where "Northeast-" was cut off at the scroll bar and "Monsoon" unseen.
TEST_F(ViewerOnDesktop, AWordWiderThanTheTextPaneIsBrokenWithinIt) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Zoom on Rainfall of Ten Cities\"", "noini"};
    ASSERT_TRUE(start(launch));
    t().shot("rainfall page");
    // The page's text is there, on the pane's white.
    const tour::Pixels text = t().area(kPaneLeft, kPaneTop, kStripLeft - kPaneLeft, kPaneBottom - kPaneTop);
    ASSERT_EQ(pixel(kStripLeft - 1, kPaneTop), 0xFFFFFFu);
    ASSERT_GT(std::count_if(text.begin(), text.end(), [](uint32_t p) { return p != 0xFFFFFFu; }), 1000);
    const tour::Pixels strip =
        t().area(kStripLeft, kPaneTop, kStripRight - kStripLeft, kPaneBottom - kPaneTop);
    EXPECT_EQ(std::count(strip.begin(), strip.end(), 0xFFFFFFu), std::ptrdiff_t(strip.size()));
}

// A short name: the test's folder holds the page-poke socket, whose path has a length limit.
class PageEnd : public ViewerOnDesktop {
  protected:
    // The picture pane left of the text pane.
    tour::Pixels picture_pane() { return t().area(0, kPaneTop, kPaneLeft, kPaneBottom - kPaneTop); }
    // The text pane below the page counter, with its scroll bar.
    tour::Pixels text_pane() {
        return t().area(kPaneLeft, kPaneTop, kBarRight - kPaneLeft, kPaneBottom - kPaneTop);
    }
    // The wheel turned over the text until its end shows.
    void scroll_to_the_end() {
        for (int turn = 0; turn < 100; ++turn) {
            const tour::Pixels before = text_pane();
            t().move_and_click_at_once(640, 400, 5);
            if (text_pane() == before) return;
        }
        ADD_FAILURE() << "the text did not come to its end";
    }
    // A page whose "#" line is damaged just asked for: a message names the damaged file (when
    // `told`: it is named once a run), and once it is answered the page's text ends as
    // `own_end` does; Next then shows `next`, and nothing is told again.
    void expect_own_text_and_next(const tour::Pixels& own_end, const tour::Pixels& next, bool told = true) {
        t().shot("told");
        if (told) {
            EXPECT_TRUE(message_shows()) << "the damaged file is not named";
            t().key("Return");
        }
        EXPECT_FALSE(message_shows());
        scroll_to_the_end();
        t().shot("damaged-page-end");
        EXPECT_TRUE(text_pane() == own_end) << "the page's text does not end as its own";
        t().click(kNext, kBarY);
        t().shot("damaged-next");
        EXPECT_FALSE(message_shows()) << "told again";
        EXPECT_TRUE(text_pane() == next) << "the next page is not whole";
    }
};

// In a copy of the sample book, the "#" line that ends Saturn's text emptied: the bytes after
// it move back by one, and the title index no longer places the next page's header at its
// start. Saturn shows its own text to its end, as in the sound book, nothing of the next
// page's, and a message names the chapter file as damaged; Next opens the next page whole, and
// nothing is told again.
TEST_F(PageEnd, AnEmptiedEndLineEndsThePage) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    ASSERT_EQ(t().poke("Saturn"), 0);
    scroll_to_the_end();
    t().shot("saturn-end");
    const tour::Pixels saturn_end = text_pane();
    t().click(kNext, kBarY);
    t().shot("next");
    const tour::Pixels next = text_pane();

    ASSERT_FALSE(change_end_line("chap1.inf", "Planetary Data", [](std::string& bytes, size_t line) {
                     bytes.erase(line, 1);
                 }).empty());

    ASSERT_EQ(t().poke("Saturn"), 0);
    expect_own_text_and_next(saturn_end, next);
}

// Glaciers opened; then, in the viewer's copy of the sample book, the "#" line before
// Rivers and Deltas given a blank after it ("# "), a letter before it, or made a line of text:
// the bytes after that line move on, and the title index places Rivers and Deltas' header
// inside the line before it. Glaciers opened again shows its own text to its end, as in the
// sound book, nothing of Rivers and Deltas', and a message names the chapter file as damaged
// (once); Next opens Rivers and Deltas whole.
TEST_F(PageEnd, AnEndLineMadeLongerEndsThePage) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    // Glaciers opened from Rivers and Deltas, as each damaged one is below.
    ASSERT_EQ(t().poke("Rivers and Deltas"), 0);
    ASSERT_EQ(t().poke("Glaciers"), 0);
    scroll_to_the_end();
    t().shot("glaciers-end");
    const tour::Pixels glaciers_end = text_pane();
    t().click(kNext, kBarY);
    t().shot("next");
    const tour::Pixels next = text_pane();
    const std::string sound = chapter_bytes("chap3.inf");

    bool told = true;
    for (const char* end_line : {"# ", "x#", "The end of the page."}) {
        SCOPED_TRACE(end_line);
        write_chapter("chap3.inf", sound);
        ASSERT_FALSE(change_end_line("chap3.inf", "Rivers and Deltas", [&](std::string& bytes, size_t line) {
                         bytes.replace(line, 1, end_line);
                     }).empty());
        ASSERT_EQ(t().poke("Glaciers"), 0);
        expect_own_text_and_next(glaciers_end, next, told);
        told = false;
    }
}

// In a copy of the sample book, the "#" line after the table page Zoom on Longest Rivers made
// "c", the table page Zoom on Peak Heights after it: Zoom on Rivers, whose picture pane shows
// the table of Zoom on Longest Rivers, shows it as in the sound book, its own rows and no
// more, and a message names the chapter file as damaged.
TEST_F(PageEnd, ATableOfAnotherPageEndsWithThatPage) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    ASSERT_EQ(t().poke("Zoom on Rivers"), 0);
    t().shot("rivers");
    const tour::Pixels table = picture_pane();

    ASSERT_FALSE(change_end_line("chap33.inf", "Zoom on Peak Heights", [](std::string& bytes, size_t line) {
                     bytes[line] = 'c';
                 }).empty());

    ASSERT_EQ(t().poke("Zoom on Rivers"), 0);
    t().shot("told");
    EXPECT_TRUE(message_shows()) << "the damaged file is not named";
    t().key("Return");
    EXPECT_FALSE(message_shows());
    t().shot("damaged-rivers");
    EXPECT_TRUE(picture_pane() == table) << "the table is not the sound book's";
}

}  // namespace
