// A menu taller than the part of the screen the desktop shows scrolls between two arrow bands.
// On a 1024 x 400 desktop, under a window manager, the viewer's window keeps its screen's full
// size (the main window could not be reached whole in the desktop's height); with the window
// moved up to the main window's top, ACTS opens such a menu (twelve rows of 36 pixels; 362
// pixels show). Its rows are drawn by the program, which finds each row's item by the top of
// the rectangle it is handed: scrolled, the rows showed other items' captions and icons, and
// the row captioned "Sketch Pad..." opened the Tours / Projects sub-menu. Here each row of the
// scrolled menu must show what it shows at the top, scrolled by the keys and by the arrow
// bands, and a row chooses what it shows: the command of its caption, the sub-menu of its
// caption.
#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;
using desktop_test::fs::path;

// ACTS's menu: "Hide Menu", the nine activities ("Sketch Pad..." the last of them), then "On
// this day" and "Tours / Projects...", which open sub-menus. Every row is 36 pixels high and
// 259 wide (the size the last menu built asks for).
constexpr int kItems = 12, kRow = 36, kWidth = 259, kSketchPad = 9, kOnThisDay = 10, kTours = 11;
// The rows' backgrounds: the key row, the other rows, the selected row; the rows of the "On this
// day" sub-menu and of the Tours / Projects one.
constexpr uint32_t kKeyRow = 0xD89764, kPlainRow = 0xFFCC8F, kSelectedRow = 0x92511E,
                   kOnThisDayRow = 0xE9A976, kToursRow = 0xFBBA87;
// The arrow of a band: black while the menu scrolls on that way, grey at its end.
constexpr uint32_t kArrowMore = 0x000000, kArrowEnd = 0x808080;

struct Spot {
    int x, y;
};

bool menu_row_colour(uint32_t p) {
    return p == kKeyRow || p == kPlainRow || p == kSelectedRow;
}

class ScrollingMenu : public ViewerOnDesktop {
  protected:
    // Where the open menu's rows show on the desktop: its left edge and the part between the
    // arrow bands.
    struct Menu {
        int left = 0, top = 0, bottom = 0;
        int view() const { return bottom - top; }
    };

    // The viewer's 1024 x 768 screen on a 1024 x 400 desktop under openbox, started once, on
    // Mercury; its window moved up until the main window's top is at the desktop's top. The
    // place of ACTS. What did not come when something fails; empty when all did.
    std::string start_small() {
        // The window manager first, so that the viewer starts once, under it. The waits for
        // rest wait for it too: while it frames and maps the viewer's window, the viewer sleeps.
        tour::Launch waiting;
        waiting.program = "/bin/sleep";
        waiting.arguments = {"600"};
        waiting.width = 1024;
        waiting.height = 400;
        if (!t().start(waiting)) return "the X server";
        manager_ =
            tour::spawn({"/usr/bin/openbox", "--sm-disable"},
                        {{"DISPLAY", display()}, {"HOME", (out_ / "home").string()}}, out_ / "openbox.log");
        if (manager_ <= 0 || !forms::harness::wait_for([&] { return t().window_manager_runs(); }, 10000))
            return "openbox";
        t().watch(manager_);
        tour::Launch launch = waiting;
        launch.program.clear();
        launch.arguments = {"/p=\"Mercury\""};
        launch.environment = {{"TOLVAR_SCREEN", "1024x768x32"}};
        if (!t().relaunch(launch)) return "the viewer";
        // Its window once the window manager has framed and shown it.
        if (!forms::harness::wait_for(
                [&] {
                    return !(window_ = first_word(
                                 x("xdotool search --onlyvisible --pid " + std::to_string(t().viewer_pid()))))
                                .empty();
                },
                10000))
            return "the viewer's window";
        // The page shows, the main window's title strip drawn above it.
        std::optional<Spot> before;
        if (!forms::harness::wait_for([&] { return (before = window_place()) && page_shows(*before); },
                                      20000))
            return "the page";
        t().settle_until_nothing_due();
        x("xdotool windowmove " + window_ + " 0 -84");
        std::optional<Spot> after;
        if (!forms::harness::wait_for(
                [&] { return (after = window_place()) && after->y != before->y && page_shows(*after); },
                10000))
            return "the page moved up";
        acts_ = Spot{after->x + 112 + 775, after->y + 84 + 43};
        t().shot("moved-up");
        if (acts_.y <= 0 || acts_.y >= 200)
            return "ACTS on the desktop (it is at " + std::to_string(acts_.y) + ")";
        return t().running() ? "" : "the viewer running";
    }
    // The main window's title strip shows, blue, with the viewer's window's corner at `place`:
    // the main window (800 x 600) lies at (112, 84) of the viewer's screen.
    bool page_shows(Spot place) {
        const int y = place.y + 84 + 6;
        if (y < 0 || y >= t().height()) return false;
        const tour::Pixels strip = t().area(place.x + 112, y, 800, 1);
        return desktop_test::share(strip, [](uint32_t p) {
                   return desktop_test::channel(p, 0) > desktop_test::channel(p, 16) + 60;
               }) > 0.6;
    }

    // Output of an X tool run on the test's display.
    std::string x(const std::string& command) {
        const path out = out_ / "x.txt";
        [[maybe_unused]] const int ran = std::system(
            ("DISPLAY=" + display() + " " + command + " > " + out.string() + " 2>/dev/null").c_str());
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string first_word(const std::string& text) {
        const size_t end = text.find_first_of(" \n");
        return text.substr(0, end);
    }
    // The viewer window's upper-left corner on the desktop.
    std::optional<Spot> window_place() {
        const std::string info = x("xwininfo -id " + window_);
        auto value = [&](const std::string& label) -> std::optional<int> {
            const size_t at = info.find(label);
            if (at == std::string::npos) return std::nullopt;
            return std::atoi(info.c_str() + at + label.size());
        };
        const std::optional<int> ax = value("Absolute upper-left X:"), ay = value("Absolute upper-left Y:");
        if (!ax || !ay) return std::nullopt;
        return Spot{*ax, *ay};
    }

    // Clicks ACTS and waits for its menu; where its rows show.
    std::optional<Menu> open_acts() {
        t().click(acts_.x, acts_.y);
        std::optional<Menu> found;

        if (!forms::harness::wait_for([&] { return (found = find_menu()).has_value(); }, 10000)) return {};
        return found;
    }
    std::optional<Menu> find_menu() {
        const tour::Pixels s = t().screen();
        const int w = t().width(), h = t().height();
        auto at = [&](int px, int py) { return s[size_t(py) * size_t(w) + size_t(px)]; };
        // Across the middle: the rows' background runs from the menu's left edge to its right.
        Menu m;
        int right = -1;
        m.left = -1;
        for (int px = 0; px < w; ++px)
            if (menu_row_colour(at(px, h / 2))) {
                if (m.left < 0) m.left = px;
                right = px + 1;
            }
        if (m.left < 0 || right - m.left != kWidth) return {};
        // Down the column between the icons and the captions: the part between the bands.
        const int column = m.left + 36;
        m.top = -1;
        for (int py = 0; py < h; ++py)
            if (menu_row_colour(at(column, py))) {
                if (m.top < 0) m.top = py;
                m.bottom = py + 1;
            }
        if (m.top < 0 || m.view() >= kItems * kRow) return {};
        return m;
    }

    // The top of item i's row, scrolled to the top or to the end.
    static int row_top(const Menu& m, int i, bool at_end) {
        return m.top + kRow * i - (at_end ? kItems * kRow - m.view() : 0);
    }
    tour::Pixels row(const Menu& m, int i, bool at_end) {
        return t().area(m.left, row_top(m, i, at_end), kWidth, kRow);
    }
    bool selected(const Menu& m, int i, bool at_end) {
        return t().area(m.left + 36, row_top(m, i, at_end) + kRow / 2, 1, 1)[0] == kSelectedRow;
    }
    // The rows shown whole at the top, not selected, as what each item looks like.
    void learn_rows(const Menu& m) {
        for (int i = 0; i < kItems; ++i)
            if (row_top(m, i, false) + kRow <= m.bottom && !selected(m, i, false))
                looks_[size_t(i)] = row(m, i, false);
    }
    // Each row shown whole, not selected, shows its own item: what it showed at the top, and for
    // the rows that show only when scrolled, none of the others.
    void expect_rows_in_order(const Menu& m, bool at_end, const std::string& how) {
        SCOPED_TRACE(how);
        int checked = 0;
        for (int i = 0; i < kItems; ++i) {
            const int top = row_top(m, i, at_end);
            if (top < m.top || top + kRow > m.bottom || selected(m, i, at_end)) continue;
            const tour::Pixels shown = row(m, i, at_end);
            ++checked;
            if (!looks_[size_t(i)].empty()) {
                EXPECT_TRUE(shown == looks_[size_t(i)]) << "the row of item " << i << " shows another item";
                continue;
            }
            for (int k = 0; k < kItems; ++k)
                if (k != i && !looks_[size_t(k)].empty())
                    EXPECT_FALSE(shown == looks_[size_t(k)])
                        << "the row of item " << i << " shows item " << k;
        }
        EXPECT_GE(checked, 8);
    }
    // The top of the row between the bands captioned as `item` was at the top, wherever it
    // lies (its icon and caption, not the arrow at the right end of a row that opens a
    // sub-menu); -1 when none is.
    int row_showing(const Menu& m, int item) {
        const tour::Pixels s = t().screen();
        const tour::Pixels& look = looks_[size_t(item)];
        for (int top = m.top; top + kRow <= m.bottom; ++top) {
            bool same = true;
            for (int y = 0; y < kRow && same; ++y)
                same = std::equal(look.begin() + y * kWidth, look.begin() + (y + 1) * kWidth - 16,
                                  s.begin() + (top + y) * t().width() + m.left);
            if (same) return top;
        }
        return -1;
    }
    // Waits until the arrow of the band below (or above) the rows is grey: that end shows.
    bool band_at_end(const Menu& m, bool lower) {
        const int y = lower ? m.bottom + 8 : m.top - 8;
        return forms::harness::wait_for(
            [&] { return t().area(m.left + kWidth / 2, y, 1, 1)[0] == kArrowEnd; }, 10000);
    }
    uint32_t band_arrow(const Menu& m, bool lower) {
        return t().area(m.left + kWidth / 2, lower ? m.bottom + 8 : m.top - 8, 1, 1)[0];
    }
    // A sub-menu whose rows have `colour` shows beside row `top`.
    bool sub_menu_shows(int top, uint32_t colour) {
        return forms::harness::wait_for(
            [&] {
                const tour::Pixels band = t().area(0, top + kRow / 2, t().width(), 1);
                return std::count(band.begin(), band.end(), colour) > 100;
            },
            5000);
    }
    bool shows_colour(int top, uint32_t colour) {
        const tour::Pixels band = t().area(0, top + kRow / 2, t().width(), 1);
        return std::count(band.begin(), band.end(), colour) > 100;
    }
    // Clicks a point and waits for what the command shows, the screen settled.
    tour::Pixels click_and_see(Spot p, const std::string& name) {
        const tour::Pixels before = t().screen();
        t().click(p.x, p.y);
        forms::harness::wait_for([&] { return t().screen() != before; }, 10000);
        t().shot(name);
        return t().screen();
    }
    // Closes the message box the command showed and waits for the page without it.
    bool close_box(const tour::Pixels& page) {
        t().key("Return");
        return forms::harness::wait_for([&] { return t().screen() == page; }, 10000);
    }
    void key_and_settle(const char* name, const std::string& shot) {
        const tour::Pixels before = t().screen();
        t().key(name);
        forms::harness::wait_for([&] { return t().screen() != before; }, 5000);
        t().shot(shot);
    }

    std::string window_;
    Spot acts_{};
    std::array<tour::Pixels, kItems> looks_;
};

TEST_F(ScrollingMenu, ShowsAndRunsTheItemOfEachRowScrolledToBothEnds) {
    const std::string missing = start_small();
    ASSERT_EQ(missing, "") << "the viewer did not start on the small desktop under openbox";
    const tour::Pixels page = t().screen();

    // At the top: what each row looks like; "Sketch Pad..." clicked there shows its message.
    std::optional<Menu> m = open_acts();
    ASSERT_TRUE(m) << "ACTS opened no scrolling menu";
    const Spot away{100, 300};
    t().move(away.x, away.y);
    t().shot("acts-at-the-top");
    EXPECT_EQ(band_arrow(*m, false), kArrowEnd);
    EXPECT_EQ(band_arrow(*m, true), kArrowMore);
    learn_rows(*m);
    key_and_settle("Down", "acts-at-the-top-down");  // the row that was selected is learnt too
    learn_rows(*m);
    for (int i = 0; i <= kSketchPad; ++i) ASSERT_FALSE(looks_[size_t(i)].empty()) << "row " << i;
    const Spot sketch_pad_at_top{m->left + 150, row_top(*m, kSketchPad, false) + kRow / 2};
    t().move(sketch_pad_at_top.x, sketch_pad_at_top.y);
    const tour::Pixels sketch_pad = click_and_see(sketch_pad_at_top, "sketch-pad-from-the-top");
    ASSERT_FALSE(sketch_pad == page) << "Sketch Pad... showed nothing";
    ASSERT_TRUE(close_box(page));

    // By the keys: Up from the first row wraps to the last, scrolled to the end; End and Home.
    m = open_acts();
    ASSERT_TRUE(m);
    t().move(m->left + 150, row_top(*m, 0, false) + kRow / 2);  // on "Hide Menu"
    t().move(away.x, away.y);
    key_and_settle("Up", "keys-up-to-the-end");
    ASSERT_TRUE(band_at_end(*m, true)) << "Up from the first row did not scroll to the last";
    EXPECT_TRUE(selected(*m, kTours, true));
    expect_rows_in_order(*m, true, "Up to the end");
    // Return on "Tours / Projects..." opens its sub-menu; Up and Right, that of "On this day".
    t().key("Return");
    EXPECT_TRUE(sub_menu_shows(row_top(*m, kTours, true), kToursRow))
        << "Tours / Projects opened no sub-menu";
    t().shot("keys-tours-sub-menu");
    t().key("Escape");
    t().key("Up");
    t().key("Right");
    EXPECT_TRUE(sub_menu_shows(row_top(*m, kOnThisDay, true), kOnThisDayRow))
        << "On this day opened no sub-menu";
    EXPECT_FALSE(shows_colour(row_top(*m, kTours, true), kToursRow));
    t().shot("keys-on-this-day-sub-menu");
    t().key("Escape");
    key_and_settle("Home", "keys-home");
    EXPECT_TRUE(band_at_end(*m, false)) << "Home did not scroll to the top";
    expect_rows_in_order(*m, false, "Home");
    key_and_settle("End", "keys-end");
    EXPECT_TRUE(band_at_end(*m, true)) << "End did not scroll to the end";
    expect_rows_in_order(*m, true, "End");
    t().key("Escape");
    ASSERT_TRUE(forms::harness::wait_for([&] { return t().screen() == page; }, 10000));

    // By the pointer: resting on the lower band scrolls to the end; there each row's pointer
    // opens its own sub-menu, and "Sketch Pad..." runs its own command.
    m = open_acts();
    ASSERT_TRUE(m);
    t().move(m->left + 150, m->bottom + 8);
    ASSERT_TRUE(band_at_end(*m, true)) << "the lower band did not scroll to the end";
    t().move(away.x, away.y);
    t().shot("band-at-the-end");
    expect_rows_in_order(*m, true, "the lower band");
    t().move(m->left + 150, row_top(*m, kTours, true) + kRow / 2);
    EXPECT_TRUE(sub_menu_shows(row_top(*m, kTours, true), kToursRow))
        << "Tours / Projects opened no sub-menu";
    t().shot("pointer-tours-sub-menu");
    t().move(m->left + 150, row_top(*m, kOnThisDay, true) + kRow / 2);
    EXPECT_TRUE(sub_menu_shows(row_top(*m, kOnThisDay, true), kOnThisDayRow))
        << "On this day opened no sub-menu";
    t().shot("pointer-on-this-day-sub-menu");
    // The row captioned "Sketch Pad...", the pointer away from the rows so that none shows
    // selected.
    t().move(away.x, away.y);
    t().shot("pointer-away-at-the-end");
    const int sketch_pad_row = row_showing(*m, kSketchPad);
    ASSERT_GE(sketch_pad_row, 0) << "no row shows Sketch Pad...";
    EXPECT_EQ(sketch_pad_row, row_top(*m, kSketchPad, true));
    const Spot sketch_pad_at_end{m->left + 150, sketch_pad_row + kRow / 2};
    t().move(sketch_pad_at_end.x, sketch_pad_at_end.y);
    t().shot("pointer-on-sketch-pad");
    EXPECT_FALSE(shows_colour(row_top(*m, kTours, true), kToursRow)) << "Sketch Pad... opened a sub-menu";
    EXPECT_FALSE(shows_colour(row_top(*m, kOnThisDay, true), kOnThisDayRow))
        << "Sketch Pad... opened a sub-menu";
    EXPECT_TRUE(click_and_see(sketch_pad_at_end, "sketch-pad-from-the-end") == sketch_pad)
        << "the row of Sketch Pad... at the end ran another command";
    ASSERT_TRUE(close_box(page));

    // Back to the top by the upper band.
    m = open_acts();
    ASSERT_TRUE(m);
    t().move(m->left + 150, m->bottom + 8);
    ASSERT_TRUE(band_at_end(*m, true));
    t().move(m->left + 150, m->top - 8);
    ASSERT_TRUE(band_at_end(*m, false)) << "the upper band did not scroll back to the top";
    t().move(away.x, away.y);
    t().shot("band-back-at-the-top");
    expect_rows_in_order(*m, false, "the upper band");
    t().key("Escape");
}

}  // namespace
