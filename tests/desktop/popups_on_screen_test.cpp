// Popups open inside the part of the screen that the desktop shows. On an 800 x 600 desktop
// the viewer's own screen is 1024 x 768 unless told otherwise, and the desktop shows its middle
// (the viewer's main window): the ITEMS menu's sub-menu "History in General" opened below that
// part before, its last entries off the desktop. Now it is moved up into it, and its last entry
// is reached and opened with the keys (Up from its first entry wraps to the last) and with a
// click on its row.
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// The chapter bar's ITEMS button; in its menu, "History in General"; in that sub-menu, which
// ends at the desktop's foot, its last entry, "Music History" (its rows are 36 pixels high),
// which opens the chapter's first page, "Gregorian Chant".
constexpr int kItemsX = 720, kHistoryX = 600, kHistoryY = 339, kLastEntryX = 340, kLastEntryY = 600 - 3 - 18;
const char *const kLastEntry = "Music History", *const kItsPage = "Gregorian Chant";

class Popups : public ViewerOnDesktop {
  protected:
    // The viewer's default screen, 1024 x 768, on an 800 x 600 desktop, on Mercury.
    bool start_on_small_desktop() {
        tour::Launch launch;
        launch.arguments = {"/p=\"Mercury\""};
        launch.environment = {{"TOLVAR_SCREEN", "1024x768x32"}};
        return start(launch);
    }
    // The desktop below the page's title strip (whose buttons show how the page was opened),
    // where its text and pictures show.
    tour::Pixels page_area() { return t().area(0, 95, 800, 505); }
    // The page the last entry opens, opened by its title, for comparison; then Mercury again.
    tour::Pixels last_entry_page() {
        t().poke(kItsPage);
        t().shot("last-entry-by-title");
        tour::Pixels shown = page_area();
        t().poke("Mercury");
        return shown;
    }
    // Opens ITEMS and rests the pointer on "History in General" until its sub-menu shows.
    void open_history() {
        t().click(kItemsX, kBarY);
        t().move(kHistoryX, kHistoryY);
        t().shot("history-sub-menu");
    }
};

TEST_F(Popups, LastEntryByKeys) {
    ASSERT_TRUE(start_on_small_desktop());
    const tour::Pixels wanted = last_entry_page();
    const tour::Pixels mercury = page_area();
    ASSERT_NE(wanted, mercury) << kItsPage << " did not open by its title";
    open_history();
    t().key("Right");  // into the sub-menu, on its first entry
    auto last_row = [this] { return t().area(kLastEntryX - 90, kLastEntryY - 10, 200, 20); };
    const tour::Pixels unselected = last_row();
    t().key("Up");  // round to its last entry, which shows selected on the desktop
    t().shot("last-entry-selected");
    EXPECT_NE(last_row(), unselected) << "the last entry does not show selected at the desktop's foot";
    t().key("Return");
    t().shot("last-entry-opened");
    EXPECT_EQ(page_area(), wanted) << "the page opened is not " << kLastEntry;
}

TEST_F(Popups, LastEntryByClick) {
    ASSERT_TRUE(start_on_small_desktop());
    const tour::Pixels wanted = last_entry_page();
    open_history();
    // Along the row into the sub-menu, then down its column to the last entry.
    t().move(kLastEntryX, kHistoryY);
    t().move(kLastEntryX, kLastEntryY);
    t().shot("pointer-on-the-last-entry");
    t().click(kLastEntryX, kLastEntryY);
    t().shot("last-entry-clicked");
    EXPECT_EQ(page_area(), wanted) << "the page opened is not " << kLastEntry;
}

}  // namespace
