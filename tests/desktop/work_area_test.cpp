// The viewer's window inside the work area the window manager gives.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

struct Box {
    long x = 0, y = 0, w = 0, h = 0;
};

class WorkArea : public ViewerOnDesktop {
  protected:
    // The numbers after "= " of a property xprop prints, in their order.
    static std::vector<long> numbers_of(const std::string& printed) {
        std::vector<long> out;
        const size_t at = printed.find("= ");
        if (at == std::string::npos) return out;
        std::istringstream in(printed.substr(at + 2));
        std::string item;
        while (std::getline(in, item, ',')) out.push_back(std::atol(item.c_str()));
        return out;
    }
    // The number xwininfo prints after `label`.
    static long field(const std::string& printed, const std::string& label) {
        const size_t at = printed.find(label);
        return at == std::string::npos ? -1 : std::atol(printed.c_str() + at + label.size());
    }
    // Where the viewer's window (inside its frame) lies on the desktop.
    Box window_box() {
        const std::string window = x_tool("xwininfo -name 'Tolvar Encyclopedia 99'");
        return Box{field(window, "Absolute upper-left X:"), field(window, "Absolute upper-left Y:"),
                   field(window, "Width:"), field(window, "Height:")};
    }
    // The desktop's rows down the column x, 0xRRGGBB.
    tour::Pixels column(int x) { return t().area(x, 0, 1, t().height()); }
    // The first row of the main window below the desktop's colour around it (its top edge, its
    // title bar below it), -1 when none shows.
    static int top_edge(const tour::Pixels& rows) {
        for (size_t y = 1; y < rows.size(); ++y)
            if (rows[y - 1] == kDesktop && rows[y] != kDesktop) return int(y);
        return -1;
    }
    // The last row of the main window above the desktop's colour around it (its foot), -1 when
    // none shows.
    static int foot(const tour::Pixels& rows) {
        for (size_t y = 0; y + 1 < rows.size(); ++y)
            if (rows[y] != kDesktop && rows[y + 1] == kDesktop) return int(y);
        return -1;
    }
    // The window dragged up by the window manager as a user drags it, with Alt held, from
    // (x, y): the pointer goes up a few rows at a time until the window has followed it by
    // `rows`, then lets go. False when the window did not follow.
    bool drag_window_up_with_alt(int x, int y, int rows) {
        const long from = window_box().y;
        const std::string move_to = "xdotool mousemove " + std::to_string(x) + " ";
        x_tool(move_to + std::to_string(y) + " keydown Alt_L mousedown 1");
        const bool followed = forms::harness::wait_for(
            [&] {
                if (window_box().y <= from - rows) return true;
                if (y > 4) x_tool(move_to + std::to_string(y -= 4));
                return false;
            },
            10000);
        x_tool("xdotool mouseup 1 keyup Alt_L");
        return followed;
    }

    // The main window's own close button, at (x, y) on the desktop, asks its question, and Enter
    // answers OK: the viewer ends well.
    void ends_by_its_close_button(int x, int y, const std::string& shot) {
        const tour::Pixels page = t().screen();
        t().click(x, y);
        ASSERT_TRUE(forms::harness::wait_for([&] { return t().screen() != page; }, 5000)) << "no question";
        t().shot(shot);
        t().key("Return");
        EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 5000)) << "OK did not end it";
        EXPECT_EQ(t().how_it_ended(), "code 0");
    }

    // The viewer's own desktop around its windows.
    static constexpr uint32_t kDesktop = 0x008080;
};

// Under a window manager (openbox) on a 1024 x 768 desktop whose panel reserves the 40 rows at
// its foot: the viewer's window, with the frame the window manager puts round it, lies inside
// the work area (before, it opened at its screen's size, 1024 x 768, and its bottom rows lay
// under the panel and off the screen). Its screen, larger than that area, shows its middle as
// it is: the main window whole, its own close button pressed where it shows. The close
// question then waits through Escape (its box answers Enter and its buttons only), and Enter
// answers OK: the viewer ends.
TEST_F(WorkArea, TheWindowAndItsFrameFitTheWorkArea) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    if (access("/usr/bin/xwininfo", X_OK) != 0 || access("/usr/bin/xprop", X_OK) != 0)
        TOLVAR_MISSING("xwininfo or xprop is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury", 40));
    t().shot("fitted", 3000);
    const std::vector<long> area = numbers_of(x_tool("xprop -root _NET_WORKAREA"));
    ASSERT_GE(area.size(), 4u);
    EXPECT_EQ(area[3], 768 - 40) << "the panel reserves no rows";
    const Box shown = window_box();
    ASSERT_GT(shown.w, 0) << "no window named Tolvar Encyclopedia 99";
    // left, right, top, bottom
    const std::vector<long> frame =
        numbers_of(x_tool("xprop -name 'Tolvar Encyclopedia 99' _NET_FRAME_EXTENTS"));
    ASSERT_EQ(frame.size(), 4u);
    SCOPED_TRACE("window " + std::to_string(shown.w) + "x" + std::to_string(shown.h) + " at " +
                 std::to_string(shown.x) + "," + std::to_string(shown.y));
    EXPECT_GE(shown.x - frame[0], area[0]);
    EXPECT_GE(shown.y - frame[2], area[1]);
    EXPECT_LE(shown.x + shown.w + frame[1], area[0] + area[2]);
    EXPECT_LE(shown.y + shown.h + frame[3], area[1] + area[3]);

    // The middle of the viewer's screen: the main window stands at (112, 84) of it.
    const int main_x = int(shown.x - (1024 - shown.w) / 2) + 112,
              main_y = int(shown.y - (768 - shown.h) / 2) + 84;
    ASSERT_GE(main_y + 600, 0);
    EXPECT_LE(main_y + 600, area[1] + area[3]) << "the main window's foot is not shown";
    const auto question = [&] { return t().area(main_x + 260, main_y + 180, 280, 240); };
    const tour::Pixels page = question();
    t().click(main_x + 781, main_y + 12);  // the main window's own close button
    ASSERT_TRUE(forms::harness::wait_for([&] { return question() != page; }, 5000)) << "no question";
    t().shot("the-close-question", 2000);
    const tour::Pixels asked = question();
    t().key("Escape");
    t().shot("after-escape", 1500);
    EXPECT_TRUE(t().running());
    EXPECT_TRUE(question() == asked) << "Escape changed the question";
    t().key("Return");
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 5000)) << "Enter did not answer OK";
    EXPECT_EQ(t().how_it_ended(), "code 0");
}

// A netbook's desktop, 1024 x 600, whose panel reserves the 24 rows at its foot, under a window
// manager (openbox): the viewer's main window (800 x 600, in the middle of its 1024 x 768
// screen) is taller than the work area. The window takes the screen's full size, its frame's
// title bar inside the work area, and shows the main window's top with its title bar; dragged
// up with Alt held, as a user moves a window, it shows the main window's foot above the panel.
// Before, the window showed the screen's middle in the work area's height: neither the main
// window's top nor its foot showed wherever the window was moved.
TEST_F(WorkArea, AMainWindowTallerThanTheWorkAreaIsReachedByMovingTheWindow) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    if (access("/usr/bin/xwininfo", X_OK) != 0 || access("/usr/bin/xprop", X_OK) != 0)
        TOLVAR_MISSING("xwininfo or xprop is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury", 24, 600));
    t().shot("opened", 3000);
    const std::vector<long> area = numbers_of(x_tool("xprop -root _NET_WORKAREA"));
    ASSERT_GE(area.size(), 4u);
    ASSERT_EQ(area[1] + area[3], 600 - 24) << "the panel reserves no rows";
    const Box opened = window_box();
    const std::vector<long> frame =
        numbers_of(x_tool("xprop -name 'Tolvar Encyclopedia 99' _NET_FRAME_EXTENTS"));
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_GE(opened.y - frame[2], area[1]) << "the frame's title bar is above the work area";

    // Between the page's picture and its text window, the main window's rows.
    const int x = 560;
    const int top = top_edge(column(x));
    EXPECT_GT(top, 0) << "the main window's top does not show";
    EXPECT_LT(top, area[1] + area[3] - 100);

    ASSERT_TRUE(drag_window_up_with_alt(x, 300, 140)) << "the window manager did not move the window";
    int bottom = -1;
    EXPECT_TRUE(forms::harness::wait_for(
        [&] {
            bottom = foot(column(x));
            return bottom > 0 && bottom < area[1] + area[3] - 1;
        },
        5000))
        << "the main window's foot does not show above the panel";
    t().shot("moved-up");
    ASSERT_GT(bottom, 0);
    if (top > 0)
        EXPECT_EQ(bottom - top, 600 - 1 - (opened.y - window_box().y)) << "not the main window's rows";
    // A click there reaches the main window's foot: its text window's down arrow, 781 pixels
    // right of the main window's left edge and 18 above its foot, scrolls the page's text.
    const tour::Pixels row = t().area(0, bottom - 5, t().width(), 1);
    const auto desktop = std::find(row.begin(), row.end(), kDesktop);
    const int left =
        int(std::find_if(desktop, row.end(), [](uint32_t p) { return p != kDesktop; }) - row.begin());
    const auto text = [&] { return t().area(left + 515, bottom - 300, 250, 250); };
    const tour::Pixels before = text();
    t().click(left + 781, bottom - 18);
    EXPECT_TRUE(forms::harness::wait_for([&] { return text() != before; }, 5000))
        << "the text window's down arrow did not scroll the text";
    t().shot("scrolled");
    EXPECT_TRUE(t().running());
}

// The places the reader reaches on the main window's bars, in pixels from its top left corner:
// its title strip's help and close buttons and its chapter bar's ITEMS and ACTS buttons, as they
// are laid out on a screen of `width` x `height`.
struct Bars {
    int width, height;
    int title_y, help_x, close_x;
    int bar_y, items_x, acts_x;
};
constexpr Bars k800{800, 600, 12, 732, 781, 43, 720, 775}, k640{640, 480, 11, 572, 626, 39, 576, 620};

// Without TOLVAR_SCREEN the viewer takes the largest screen of its day that the desktop holds,
// the 800 x 600 one on an 800 x 600 desktop and the 640 x 480 one on a 640 x 480 desktop, with
// or without a window manager: its window shows that screen whole, and the main window's
// buttons at its top answer the pointer: ACTS, ITEMS and help open their menus, and close asks
// its question, whose OK ends the viewer. Before, the screen was 1024 x 768 whatever the
// desktop, and under a window manager its window took that size: ITEMS, ACTS, help and close
// lay beyond the desktop's right edge.
TEST_F(WorkArea, TheScreenIsTheLargestOfItsDayThatTheDesktopHolds) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    if (access("/usr/bin/xwininfo", X_OK) != 0) TOLVAR_MISSING("xwininfo is not installed");
    struct Case {
        const Bars& bars;
        bool window_manager;
    };
    for (const Case& c : {Case{k800, false}, Case{k800, true}, Case{k640, true}}) {
        const Bars& b = c.bars;
        const std::string name = std::to_string(b.width) + "x" + std::to_string(b.height) +
                                 (c.window_manager ? "-under-a-window-manager" : "");
        SCOPED_TRACE(name);
        tour::Launch launch;
        launch.width = b.width;
        launch.height = b.height;
        launch.screen_named = false;
        end_window_manager();
        ASSERT_TRUE(c.window_manager ? start_under_window_manager(launch, 0) : start(launch));
        t().shot(name, 3000);
        const Box shown = window_box();
        EXPECT_EQ(shown.w, b.width) << "the window does not show the screen whole";
        EXPECT_EQ(shown.h, b.height) << "the window does not show the screen whole";
        // The main window fills the screen: its top left corner is the window's.
        const auto at = [&](int x, int y) { return std::pair{int(shown.x) + x, int(shown.y) + y}; };
        ASSERT_LE(at(b.close_x, b.title_y).first, t().width()) << "the close button is off the desktop";
        const auto opens = [&](int x, int y, const std::string& what) {
            const auto [sx, sy] = at(x, y);
            const tour::Pixels before = t().screen();
            t().click(sx, sy);
            const bool opened = forms::harness::wait_for([&] { return t().screen() != before; }, 5000);
            t().shot(name + "-" + what);
            t().key("Escape");
            EXPECT_TRUE(forms::harness::wait_for([&] { return t().screen() == before; }, 5000))
                << what << " stays after Escape";
            return opened;
        };
        EXPECT_TRUE(opens(b.acts_x, b.bar_y, "acts")) << "ACTS opened no menu";
        EXPECT_TRUE(opens(b.items_x, b.bar_y, "items")) << "ITEMS opened no menu";
        EXPECT_TRUE(opens(b.help_x, b.title_y, "help")) << "help opened no menu";
        const auto [close_x, close_y] = at(b.close_x, b.title_y);
        ends_by_its_close_button(close_x, close_y, name + "-the-close-question");
    }
}

// A 1024 x 768 desktop whose panel reserves the 40 rows at its foot, under a window manager,
// without TOLVAR_SCREEN: the screen is the desktop's own 1024 x 768, not one made to fit the
// work area. The window shows its middle inside the work area, the viewer's own desktop round
// the 800 x 600 main window, and the main window's close button answers.
TEST_F(WorkArea, ADesktopOf1024x768WithAPanelKeepsThe1024x768Screen) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    if (access("/usr/bin/xwininfo", X_OK) != 0 || access("/usr/bin/xprop", X_OK) != 0)
        TOLVAR_MISSING("xwininfo or xprop is not installed");
    tour::Launch launch;
    launch.width = 1024;
    launch.height = 768;
    launch.screen_named = false;
    ASSERT_TRUE(start_under_window_manager(launch, 40));
    t().shot("opened", 3000);
    const std::vector<long> area = numbers_of(x_tool("xprop -root _NET_WORKAREA"));
    ASSERT_GE(area.size(), 4u);
    ASSERT_EQ(area[3], 768 - 40) << "the panel reserves no rows";
    const Box shown = window_box();
    EXPECT_LE(shown.y + shown.h, area[1] + area[3]) << "the window reaches under the panel";
    // The screen's middle: the main window stands at (112, 84) of it, the viewer's desktop
    // left and right of it.
    const int main_x = int(shown.x - (1024 - shown.w) / 2) + 112,
              main_y = int(shown.y - (768 - shown.h) / 2) + 84;
    EXPECT_EQ(pixel(main_x - 50, main_y + 300), kDesktop) << "no desktop left of the main window";
    EXPECT_EQ(pixel(main_x + 800 + 50, main_y + 300), kDesktop) << "no desktop right of the main window";
    ends_by_its_close_button(main_x + k800.close_x, main_y + k800.title_y, "the-close-question");
}

}  // namespace
