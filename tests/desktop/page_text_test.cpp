// The page text on a real X server: a word wider than the text pane shows whole.
#include <algorithm>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;

// On the 800 x 600 screen the text pane's picture runs from x 512 to its scroll bar at x 773
// and from y 120 to 589; a line ends at least the width of a digit left of x 769. The strip
// from x 766 to the scroll bar is the text picture's background on every row.
constexpr int kPaneLeft = 512, kStripLeft = 766, kStripRight = 773, kPaneTop = 120, kPaneBottom = 590;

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

}  // namespace
