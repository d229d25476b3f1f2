// The info strip's link buttons on the desktop: when the same page is shown again with
// another set of buttons, the buttons of the last drawing leave nothing behind.
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;

// The authoring bar's Edit Text button and a place in the article's text; the strip's row 3
// pixels above the buttons' bottom edge (below their captions), from a place right of the
// page title to the screen's right edge.
constexpr int kEditTextX = 146, kEditTextY = 9, kInTextX = 652, kInTextY = 300;
constexpr int kStripRow = 81, kStripFrom = 300, kStripTo = 797;

class InfoStrip : public ViewerOnDesktop {
  protected:
    // The colours along the row, each run once, without the buttons' white edges.
    tour::Pixels runs() {
        const tour::Pixels row = t().area(kStripFrom, kStripRow, kStripTo - kStripFrom, 1);
        tour::Pixels out;
        uint32_t last = 0xFFFFFFFF;
        for (uint32_t p : row) {
            if (p != last && p != 0xFFFFFF) out.push_back(p);
            last = p;
        }
        return out;
    }
    // How many buttons the row crosses; -1 when two buttons' faces meet without the strip
    // between them (a button of the last drawing shows in the gap).
    int buttons() {
        const tour::Pixels r = runs();
        if (r.empty()) return 0;
        const uint32_t strip = r.front();
        int count = 0;
        for (size_t i = 1; i < r.size(); ++i) {
            if (r[i] == strip) continue;
            if (r[i - 1] != strip) return -1;
            ++count;
        }
        return count;
    }
};

// A page opened from the contents shows Return to Timeline and Related Topics; the edit
// stored, the page shows again with Go Back as well.
TEST_F(InfoStrip, EditLeavesNoOldButton) {
    tour::Launch launch;
    launch.settings = "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n";
    ASSERT_TRUE(start(launch));
    t().poke("Glaciers");
    t().shot("glaciers");
    ASSERT_EQ(buttons(), 2);
    t().click(kEditTextX, kEditTextY);
    t().click(kInTextX, kInTextY);
    t().key("End");
    t().type(" A line of thirty added letters.");
    t().click(kEditTextX, kEditTextY);
    t().shot("stored");
    EXPECT_EQ(buttons(), 3);
}

}  // namespace
