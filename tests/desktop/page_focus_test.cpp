// Where the keys go after a page change, on the real viewer with real keys: a page opened
// while another window had them gives them to the main window, whose page keys then work.
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;

// The chapter bar's PROJECT button; in the project window its "Project Title:" box; the title
// strip with the page's heading.
constexpr int kProjectX = 246, kTitleBoxX = 320, kTitleBoxY = 150;
constexpr int kStripLeft = 0, kStripTop = 66, kStripWidth = 500, kStripHeight = 18;

class PageFocus : public ViewerOnDesktop {
  protected:
    tour::Pixels heading_strip() { return t().area(kStripLeft, kStripTop, kStripWidth, kStripHeight); }
};

}  // namespace

// On Jupiter the reader opens the project window and types a title into it; another program
// then opens "Zoom Gallery: A Lake in the Mountains", a picture alone. Shift+PgUp turns to the
// page before, as it does on any page, and letters typed then do not go into the title
// (before, the keys stayed in the title box: Shift+PgUp turned nothing, and the letters went
// into the title).
TEST_F(PageFocus, PokedPageTakesTheKeys) {
    ASSERT_TRUE(start());
    t().poke("Jupiter");
    t().click(kProjectX, kBarY);
    t().click(kTitleBoxX, kTitleBoxY);
    t().type("My trip");
    t().shot("title-typed");
    t().poke("Zoom Gallery: A Lake in the Mountains");
    t().shot("lake");
    const tour::Pixels lake = heading_strip();
    t().key("Prior", true);
    t().shot("shift-page-up");
    EXPECT_NE(heading_strip(), lake) << "Shift+PgUp did not turn the page";
    const tour::Pixels title_box = t().area(kTitleBoxX - 60, kTitleBoxY - 10, 140, 20);
    t().type("xyz");
    t().shot("letters-typed");
    EXPECT_EQ(t().area(kTitleBoxX - 60, kTitleBoxY - 10, 140, 20), title_box)
        << "the letters went into the project's title";
    EXPECT_TRUE(t().running());
}
