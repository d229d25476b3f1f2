// The Print dialog on the desktop: its preview shows the sheet laid out as the chosen way of
// printing pictures lays it out.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// The chapter bar's Print button; the arrow of the dialog's picture list; the area of the
// dialog's preview group.
constexpr int kPrintX = 136, kPicturesArrowX = 350, kPicturesArrowY = 276;
constexpr int kGroupX = 380, kGroupY = 150, kGroupW = 250, kGroupH = 220;

class PrintPreview : public ViewerOnDesktop {
  protected:
    struct Sheet {
        int left = 0, right = -1, top = 0, bottom = -1;  // the preview's paper
        int picture_left = 0, picture_right = -1;        // the picture's dark sky in the upper half
    };
    // The preview sheet in the group: the box inside the black frame behind it, and where the
    // picture's dark pixels lie in the sheet's upper half (text lines are grey, the title blue).
    Sheet sheet() {
        const tour::Pixels a = t().area(kGroupX, kGroupY, kGroupW, kGroupH);
        auto at = [&](int x, int y) { return a.at(size_t(y) * size_t(kGroupW) + size_t(x)); };
        const int row = kGroupH / 2;
        Sheet s;
        int x = 0;
        while (x < kGroupW && at(x, row) != 0x000000) ++x;
        while (x < kGroupW && at(x, row) == 0x000000) ++x;
        s.left = x;
        while (x < kGroupW && at(x, row) != 0x000000) ++x;
        s.right = x - 1;
        if (s.right < s.left) return s;
        const int column = (s.left + s.right) / 2;
        int y = row;
        while (y > 0 && at(column, y - 1) != 0x000000) --y;
        s.top = y;
        y = row;
        while (y + 1 < kGroupH && at(column, y + 1) != 0x000000) ++y;
        s.bottom = y;
        s.picture_left = kGroupW;
        for (int py = s.top; py < (s.top + s.bottom) / 2; ++py)
            for (int px = s.left; px <= s.right; ++px) {
                const uint32_t p = at(px, py);
                if ((p >> 16 & 0xFF) < 40 && (p >> 8 & 0xFF) < 40 && (p & 0xFF) < 60)
                    s.picture_left = std::min(s.picture_left, px),
                    s.picture_right = std::max(s.picture_right, px);
            }
        return s;
    }
};

// "Print Pictures Small" prints one picture at the right of the text: the preview's small
// picture stands in the sheet's right half.
TEST_F(PrintPreview, SmallPictureAtRight) {
    ASSERT_TRUE(start());
    t().poke("Jupiter");
    t().shot("jupiter");
    t().click(kPrintX, kBarY);
    t().click(kPicturesArrowX, kPicturesArrowY);
    t().key("Down");
    t().key("Return");
    t().shot("pictures-small");
    const Sheet s = sheet();
    ASSERT_GT(s.right - s.left, 100) << "no preview sheet in the group";
    ASSERT_GE(s.picture_right, s.picture_left) << "no picture in the preview's upper half";
    const int middle = (s.left + s.right) / 2;
    EXPECT_GT(s.picture_left, middle) << "picture from " << s.picture_left << " to " << s.picture_right
                                      << " on a sheet from " << s.left << " to " << s.right;
}

}  // namespace
