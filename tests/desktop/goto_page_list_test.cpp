// The Go To Page dialog's list under page numbers typed on the keyboard, on the real viewer:
// the rows shown and the row highlighted, read from the screen.
#include <algorithm>
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// The chapter bar's Go To Page button; the pages 5 and 40 of the 40 pages of Great Escapes.
constexpr int kGoToX = 483;
constexpr const char* kPage5 = "Zurich Log: Night Ferry";
constexpr const char* kPage40 = "Zurich Eight Keys to Freedom";
// The part of the screen the dialog's list lies in.
constexpr int kLeft = 100, kTop = 100, kRight = 700, kBottom = 450;

// A band of pure blue: the highlighted row, from its first to its last pixel row and column.
struct Band {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool found() const { return left >= 0; }
};

class GoToPageList : public ViewerOnDesktop {
  protected:
    Band highlighted() {
        const tour::Pixels area = t().area(kLeft, kTop, kRight - kLeft, kBottom - kTop);
        Band b;
        for (int y = kTop; y < kBottom; ++y)
            for (int x = kLeft; x < kRight; ++x)
                if (area[size_t(y - kTop) * size_t(kRight - kLeft) + size_t(x - kLeft)] == 0x0000FF) {
                    if (!b.found()) b = Band{x, y, x, y};
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.bottom = y;
                }
        return b;
    }
    // Opens the dialog on `page` with the chapter bar's button.
    void open_on(const std::string& page) {
        t().poke(page);
        t().click(kGoToX, kBarY);
        t().shot("go-to-page on " + page);
    }
};

}  // namespace

// "41" typed on page 5 shows the list's last rows, as the dialog opened on page 40 shows them,
// with no row highlighted: the "4" on the way selected page 4, now out of view. With the list
// scrolled away from the selection by its scroll bar's lower arrow, "0" highlights the top
// row of the view as it stands. (Before, "41" left the list on page 4 and "0" changed nothing.)
TEST_F(GoToPageList, PastTheEndAndBelowOne) {
    ASSERT_TRUE(start());
    open_on(kPage40);
    const Band last = highlighted();
    ASSERT_TRUE(last.found()) << "the dialog on page 40 highlights no row";
    t().key("Escape");

    open_on(kPage5);
    const Band first = highlighted();
    ASSERT_TRUE(first.found()) << "the dialog on page 5 highlights no row";
    ASSERT_LT(first.top, last.top);
    ASSERT_EQ(first.left, last.left);
    // The rows above the last one, as the dialog on page 40 showed them.
    const int width = first.right - first.left + 1, rows_above = last.top - first.top;
    t().key("Escape");
    open_on(kPage40);
    const tour::Pixels last_rows = t().area(first.left, first.top, width, rows_above);
    t().key("Escape");

    open_on(kPage5);
    t().type("41");
    t().shot("typed 41");
    EXPECT_FALSE(highlighted().found()) << "a row is highlighted after 41";
    EXPECT_EQ(t().area(first.left, first.top, width, rows_above), last_rows)
        << "the list does not show its last rows after 41";

    // "4" again (page 4 in the top row), then the list two rows down with the scroll bar's
    // lower arrow, at the foot of the bar right of the rows.
    t().key("BackSpace");
    const Band four = highlighted();
    EXPECT_EQ(four.top, first.top) << "4 does not highlight the top row";
    t().key("BackSpace");
    const int bar_x = first.right + 8, lower_arrow_y = last.bottom - 4;
    t().click(bar_x, lower_arrow_y);
    t().click(bar_x, lower_arrow_y);
    t().shot("scrolled two rows");
    ASSERT_FALSE(highlighted().found()) << "the selection is still in view";
    const tour::Pixels scrolled = t().area(first.left, first.top, width, rows_above);
    t().type("0");
    t().shot("typed 0");
    const Band top = highlighted();
    EXPECT_TRUE(top.found() && top.top == first.top) << "0 does not highlight the top row of the view";
    // The view stayed: the rows below the top one are those shown before.
    const int row = first.bottom - first.top + 1;
    EXPECT_EQ(t().area(first.left, first.top + row + 1, width, rows_above - row - 1),
              tour::Pixels(scrolled.begin() + size_t(row + 1) * size_t(width), scrolled.end()));
    t().key("Escape");
    EXPECT_TRUE(t().running());
}
