// The authoring kit's Edit Text on the desktop, with real clicks and keys: an edit closed
// at its save question leaves the article window's heading strip on the screen.
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::kContents;
using desktop_test::ViewerOnDesktop;

// The authoring bar's Edit Text button, and the heading strip of the article window on
// "Glaciers" (the page counter and the window's buttons) above its bottom line.
constexpr int kEditTextX = 146, kEditTextY = 9;
constexpr int kStripLeft = 513, kStripTop = 99, kStripRight = 791, kStripBottom = 120;

class EditTextOnDesktop : public ViewerOnDesktop {
  protected:
    std::vector<uint32_t> strip() {
        const std::vector<uint32_t> s = t().screen();
        std::vector<uint32_t> out;
        for (int y = kStripTop; y < kStripBottom; ++y)
            for (int x = kStripLeft; x < kStripRight; ++x)
                out.push_back(s.at(size_t(y) * size_t(t().width()) + size_t(x)));
        return out;
    }
};

TEST_F(EditTextOnDesktop, NoKeepsTheStrip) {
    ASSERT_TRUE(start_authoring_on("Glaciers"));
    t().shot("glaciers");
    const std::vector<uint32_t> before = strip();
    t().click(kEditTextX, kEditTextY);
    t().shot("editing");
    t().click(kEditTextX, kEditTextY);
    t().shot("save-question");
    // No: the second button of the question.
    t().key("Tab");
    t().key("Return");
    t().shot("closed-with-no");
    EXPECT_TRUE(strip() == before) << "the heading strip is covered";
}

}  // namespace
