// A zoomed picture's scroll bars on the real viewer, with real pointer input: the picture
// pane's menu zooms Saturn's picture in, and its scroll bars' thumbs, dragged, scroll it.
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;

// On Saturn's page at 800 x 600: a point on the picture; the picture's part the scroll bars
// leave; the middle lines of its vertical and horizontal scroll bar, and where their thumbs
// lie once the picture is zoomed in a tenth.
constexpr int kPictureX = 250, kPictureY = 300;
constexpr int kViewLeft = 60, kViewTop = 195, kViewWidth = 370, kViewHeight = 230;
constexpr int kVBarX = 444, kVBarTop = 189, kVBarBottom = 433, kVThumbY = 300;
constexpr int kHBarY = 441, kHBarLeft = 53, kHBarRight = 437, kHThumbX = 200;

class PictureZoom : public ViewerOnDesktop {
  protected:
    tour::Pixels view() { return t().area(kViewLeft, kViewTop, kViewWidth, kViewHeight); }
    tour::Pixels vertical_bar() { return t().area(kVBarX, kVBarTop, 1, kVBarBottom - kVBarTop); }
    tour::Pixels horizontal_bar() { return t().area(kHBarLeft, kHBarY, kHBarRight - kHBarLeft, 1); }
    // The picture menu's item `n` (1 the first below "Hide Menu").
    void picture_menu(int n) {
        t().click(kPictureX, kPictureY, 3);
        for (int i = 0; i <= n; ++i) t().key("Down");
        t().key("Return");
    }
};

}  // namespace

// Zoom In... gives the picture both scroll bars; dragging the vertical thumb down and the
// horizontal one right scrolls the picture, and the thumbs go with the pointer (before, a
// thumb did not move and the picture stayed). Restore Picture... shows the picture as it was.
TEST_F(PictureZoom, DraggedThumbsScroll) {
    ASSERT_TRUE(start());
    t().poke("Saturn");
    const tour::Pixels unzoomed = view();
    picture_menu(3);  // Zoom In...
    t().shot("zoomed-in");
    const tour::Pixels zoomed = view(), vbar = vertical_bar(), hbar = horizontal_bar();
    ASSERT_NE(zoomed, unzoomed) << "Zoom In... did not zoom the picture";

    t().drag(kVBarX, kVThumbY, kVBarX, kVThumbY + 100);
    t().shot("vertical-thumb-dragged");
    const tour::Pixels down = view();
    EXPECT_NE(down, zoomed) << "the picture did not scroll with the vertical thumb";
    EXPECT_NE(vertical_bar(), vbar) << "the vertical thumb did not move";

    t().drag(kHThumbX, kHBarY, kHThumbX + 120, kHBarY);
    t().shot("horizontal-thumb-dragged");
    EXPECT_NE(view(), down) << "the picture did not scroll with the horizontal thumb";
    EXPECT_NE(horizontal_bar(), hbar) << "the horizontal thumb did not move";

    picture_menu(4);  // Restore Picture...
    t().shot("restored");
    EXPECT_EQ(view(), unzoomed) << "Restore Picture... did not show the picture as it was";
    EXPECT_TRUE(t().running());
}
