// The picture bar's Enlarge button on the real window, as a reader meets it at 1024 x 768
// under a window manager: the page's table, chart or picture alone on the black screen,
// grown to fill it, and Esc back to the page.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::channel;
using desktop_test::share;
using desktop_test::ViewerOnDesktop;

// The main window lies below the frame's title bar (the window, fitted with its frame into the
// screen, shows its screen's middle); the picture bar's buttons are 31 pixels apart, Enlarge
// the fifth.
constexpr int kMainX = 112, kMainY = 92, kEnlarge = 4 * 31;
// The screen below the frame's title bar.
constexpr int kTop = 24;

bool black(uint32_t p) {
    return channel(p, 16) + channel(p, 8) + channel(p, 0) < 30;
}
// The table's cells: the pale yellow of the info background.
bool cell(uint32_t p) {
    return channel(p, 16) > 235 && channel(p, 8) > 235 && channel(p, 0) > 190 && channel(p, 0) < 240;
}
// The table's heading row.
bool heading(uint32_t p) {
    return channel(p, 16) < 40 && channel(p, 8) < 40 && channel(p, 0) > 200;
}
// Writing on the cells: dark, not the cells' pale yellow nor the grid's grey.
bool writing(uint32_t p) {
    return channel(p, 16) + channel(p, 8) + channel(p, 0) < 250;
}
// The chart's dark blue ground.
bool chart_ground(uint32_t p) {
    return channel(p, 16) < 40 && channel(p, 8) < 40 && channel(p, 0) > 90 && channel(p, 0) < 170;
}
// Saturn's pale body and rings.
bool saturn(uint32_t p) {
    return channel(p, 16) > 180 && channel(p, 8) > 150 && channel(p, 0) < 200 &&
           channel(p, 16) > channel(p, 0) + 30;
}

// A short name: the test's folder holds the page-poke socket, whose path has a length limit.
class Enlarge : public ViewerOnDesktop {};

TEST_F(Enlarge, ShowsTheElementAlone) {
    struct Case {
        const char* page;
        const char* name;
        int bar_x, bar_y;  // the picture bar's first button, in the main window
        bool table;
        bool (*telling)(uint32_t);  // the colour that tells the element, and its least share
        double least;
    };
    const Case cases[] = {
        {"Planetary Data", "table", 18, 528, true, cell, 0.4},
        {"Zoom on Tides of the Year", "table-block", 18, 528, true, cell, 0.4},
        {"Climate of Three Cities", "chart", 18, 528, false, chart_ground, 0.5},
        {"Saturn", "picture", 68, 458, false, saturn, 0.1},
    };
    ASSERT_TRUE(start_under_window_manager(cases[0].page));
    auto below_title_bar = [this] { return t().area(0, kTop, t().width(), t().height() - kTop); };
    // Waits until the screen differs from `before` (true), or is `before` again (false).
    auto waits_for = [&](const tour::Pixels& before, bool differ) {
        return forms::harness::wait_for([&] { return (below_title_bar() != before) == differ; }, 15000);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        if (&c != &cases[0]) {
            const tour::Pixels before = below_title_bar();
            t().poke(c.page);
            ASSERT_TRUE(waits_for(before, true)) << "the page did not show";
        }
        t().shot(std::string(c.name) + "-page");
        const tour::Pixels page = below_title_bar();
        t().click(kMainX + c.bar_x + kEnlarge, kMainY + c.bar_y);
        ASSERT_TRUE(waits_for(page, true)) << "Enlarge did nothing";
        t().shot(std::string(c.name) + "-enlarged");
        const tour::Pixels view = below_title_bar();
        EXPECT_GT(share(view, c.telling), c.least) << "the element does not fill the view";
        if (c.table) {
            // Not a black screen: the heading row across the top, and the rows' writing on
            // their cells in the middle.
            EXPECT_LT(share(view, black), 0.5) << "the view is black";
            // The heading row's top, above its words: the screen's rows from 13, just below
            // the frame's title bar.
            EXPECT_GT(share(t().area(100, 21, 800, 4), heading), 0.8) << "no heading row";
            const tour::Pixels rows = t().area(100, 160, 800, 300);
            EXPECT_GT(share(rows, cell), 0.6);
            EXPECT_GT(share(rows, writing), 0.01) << "the rows show no writing";
        }
        t().key("Escape");
        EXPECT_TRUE(waits_for(page, false)) << "Esc did not give back the page";
        t().shot(std::string(c.name) + "-closed");
    }
}

}  // namespace
