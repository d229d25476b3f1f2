// The search window's title box on the desktop: a title typed with real keys selects its
// own row of the result list.
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::kSearch;
using desktop_test::ViewerOnDesktop;

// The search window on the 800 x 600 screen: Word..., the word search dialog's first phrase
// and OK, the title box, and the left part of the result rows (36 pixels apart from 242).
constexpr int kWordX = 45, kWordY = 161, kPhraseX = 373, kPhraseY = 179, kOkX = 333, kOkY = 385;
constexpr int kTitleBoxX = 232, kTitleBoxY = 513, kRowX = 200, kRowTop = 242, kRowHeight = 36;

class TitleTypeAhead : public ViewerOnDesktop {
  protected:
    // The selected row's face is blue; the others are white.
    bool row_selected(int row) { return pixel(kRowX, kRowTop + row * kRowHeight + 6) == 0x0000FF; }
};

TEST_F(TitleTypeAhead, SelectsTheTypedTitleOnAShortList) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Earth\""};
    ASSERT_TRUE(start(launch));
    t().click(kSearch, kBarY);
    t().click(kWordX, kWordY);
    t().click(kPhraseX, kPhraseY);
    t().type("galileo");
    t().click(kOkX, kOkY);
    t().shot("galileo-found");
    forms::harness::wait_for([&] { return row_selected(0); }, 3000);
    // January 7 of 1996, 1997 and 1998 (Galileo sees Jupiter's moons) and Jupiter.
    ASSERT_TRUE(row_selected(0)) << "the first row is selected after the search";
    t().click(kTitleBoxX, kTitleBoxY);
    t().type("Jupiter");
    t().shot("jupiter-typed");
    // The page beside the list plays a film, so the screen never holds still: the rows are
    // read until they show the selection moved (or a few seconds pass).
    forms::harness::wait_for([&] { return row_selected(3) && !row_selected(0); }, 3000);
    EXPECT_TRUE(row_selected(3)) << "Jupiter's row";
    EXPECT_FALSE(row_selected(0));
}

// A title typed as the list shows it, its leading "'" or "(" included, and Enter: its page
// opens, as the title without that character (the way the book's links ask for it) opens it.
// Before, the list's first entry was selected and Enter opened "1812".
TEST_F(TitleTypeAhead, ATitleTypedWithItsLeadingQuoteOrParenthesisOpensItsPage) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Saturn\""};
    ASSERT_TRUE(start(launch));
    struct Case {
        const char* typed;
        const char* linked;  // the title as the book's links ask for it
    } cases[] = {{"(The) Four Seasons", "The) Four Seasons"}, {"'Oumuamua", "Oumuamua"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The search window (still open after the first case, its box holding the title
        // typed then: taken away from the end).
        t().click(kSearch, kBarY);
        t().click(kTitleBoxX + 90, kTitleBoxY);
        for (int i = 0; i < 20; ++i) t().key("BackSpace");
        ASSERT_TRUE(t().type_letters(c.typed));
        t().key("Return");
        t().shot(std::string("typed ") + c.typed);
        // The heading strip under the chapter bar names the page shown.
        const tour::Pixels opened = t().area(0, 64, 500, 22);
        // The page the title names, opened from another page as the typed title opened it.
        ASSERT_EQ(t().poke("Saturn"), 0);
        ASSERT_EQ(t().poke(c.linked), 0);
        t().shot(std::string("linked ") + c.linked);
        EXPECT_TRUE(t().area(0, 64, 500, 22) == opened) << "not the page typed";
    }
}

}  // namespace
