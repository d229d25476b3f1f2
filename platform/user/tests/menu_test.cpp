#include <deque>
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/shown_screen.h"
#include "platform/user/tests/test_host.h"

using namespace usertest;

namespace {

struct Drawn {
    UINT id;
    UINT state;
    RECT rect;
    HWND item_window;
    bool has_dc;
};
std::vector<UINT> g_measured;
std::vector<Drawn> g_drawn;
std::vector<WPARAM> g_commands;
std::vector<WPARAM> g_selected;
std::deque<std::function<void()>> g_script;  // one step per idle moment of the menu
// When set, the owner finds the item it draws as an owner of 36-pixel items may: by the top
// of its rectangle over the item height, and fills it with that position's colour.
bool g_finds_by_rect = false;
COLORREF position_colour(int position) {
    return RGB(20 + 7 * position, 90, 40);
}

LRESULT owner_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            if (mis->CtlType == ODT_MENU) {
                g_measured.push_back(mis->itemID);
                mis->itemWidth = 200;
                mis->itemHeight = 36;
                return 1;
            }
            return 0;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            g_drawn.push_back({dis->itemID, dis->itemState, dis->rcItem, dis->hwndItem, dis->hDC != nullptr});
            const COLORREF plain = g_finds_by_rect ? position_colour(dis->rcItem.top / 36) : RGB(255, 255, 0);
            HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : plain);
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
            return 0;
        }
        case WM_COMMAND:
            g_commands.push_back(wp);
            return 0;
        case WM_MENUSELECT:
            g_selected.push_back(wp);
            return 0;
        case WM_ENTERIDLE:
            if (!g_script.empty()) {
                auto step = g_script.front();
                g_script.pop_front();
                step();
            }
            return 0;
    }
    return DefWindowProcA(h, m, wp, lp);
}

class Menus : public UserTest {
  protected:
    HWND owner = nullptr;
    HMENU menu = nullptr;
    void SetUp() override {
        UserTest::SetUp();
        g_measured.clear();
        g_drawn.clear();
        g_commands.clear();
        g_selected.clear();
        g_script.clear();
        g_finds_by_rect = false;
        owner = make(owner_proc, nullptr, RECT{0, 0, 800, 600});
        menu = CreatePopupMenu();
        for (UINT i = 0; i < 3; ++i) AppendMenuA(menu, MF_BYPOSITION | MF_OWNERDRAW, 100 + i, nullptr);
    }
    // The open menu's window (the topmost window).
    static HWND menu_window() { return user::top_level_windows().back(); }
    // Screen point of the middle of item i of the open menu.
    static POINT item_point(int i) {
        POINT p{100, 36 * i + 18};
        ClientToScreen(menu_window(), &p);
        return p;
    }
    static void key(int vk) {
        user::input_key(vk, true);
        user::input_key(vk, false);
    }
};

TEST_F(Menus, OwnerMeasuresAndDrawsItemsAndGetsTheCommandAfterTheMenuCloses) {
    g_script = {[] { key(VK_DOWN); }, [] { key(VK_DOWN); },
                [] {
                    EXPECT_TRUE(g_commands.empty());
                    key(VK_RETURN);
                }};
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 100, 50, 0, owner, nullptr));
    EXPECT_EQ(g_measured, (std::vector<UINT>{100, 101, 102}));
    ASSERT_FALSE(g_drawn.empty());
    // Item rectangles stack from the top of the menu's client area.
    for (const Drawn& d : g_drawn) {
        EXPECT_EQ(d.rect.top, 36 * static_cast<int>(d.id - 100));
        EXPECT_EQ(d.rect.bottom - d.rect.top, 36);
        EXPECT_EQ(d.item_window, reinterpret_cast<HWND>(menu));
        EXPECT_TRUE(d.has_dc);
    }
    bool drew_second_selected = false;
    for (const Drawn& d : g_drawn)
        if (d.id == 101 && (d.state & ODS_SELECTED)) drew_second_selected = true;
    EXPECT_TRUE(drew_second_selected);
    EXPECT_FALSE(g_selected.empty());
    // The menu window is gone; the command is posted and arrives with the loop.
    EXPECT_EQ(user::top_level_windows().size(), 1u);
    EXPECT_TRUE(g_commands.empty());
    user::do_events();
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{101}));
}

TEST_F(Menus, MouseSelectsAnItemAndTheRightButtonCountsWithTpmRightButton) {
    g_script = {[] {
                    POINT p = item_point(2);
                    user::input_mouse_move(p.x, p.y);
                },
                [] {
                    POINT p = item_point(2);
                    user::input_mouse_button(user::MouseButton::Right, true, p.x, p.y);
                    user::input_mouse_button(user::MouseButton::Right, false, p.x, p.y);
                }};
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 300, 200, 0, owner, nullptr));
    user::do_events();
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{102}));
}

// A menu opened by a press has a corner, never an item, at the pressed point (above or left
// of it where it does not fit below or right of it); the release of that press chooses
// nothing, and a release chooses only once the pointer has moved onto an item.
TEST_F(Menus, TheReleaseOfThePressThatOpenedAMenuChoosesNothing) {
    struct Case {
        POINT at;
        bool corner_right, corner_bottom;  // which corner of the menu is at the point
    };
    for (const Case& c :
         {Case{{300, 200}, false, false}, Case{{300, 590}, false, true}, Case{{790, 590}, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        g_commands.clear();
        const POINT at = c.at;
        user::input_mouse_move(at.x, at.y);
        user::do_events();
        RECT shown{};
        g_script = {[at] { user::input_mouse_button(user::MouseButton::Right, false, at.x, at.y); },
                    [&shown] {
                        GetWindowRect(menu_window(), &shown);
                        POINT p = item_point(1);
                        user::input_mouse_move(p.x, p.y);
                    },
                    [] {
                        POINT p = item_point(1);
                        user::input_mouse_button(user::MouseButton::Left, true, p.x, p.y);
                        user::input_mouse_button(user::MouseButton::Left, false, p.x, p.y);
                    }};
        EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
        EXPECT_EQ(c.corner_right ? shown.right : shown.left, at.x);
        EXPECT_EQ(c.corner_bottom ? shown.bottom : shown.top, at.y);
        user::do_events();
        EXPECT_EQ(g_commands, (std::vector<WPARAM>{101}));
    }
}

TEST_F(Menus, EscapeOrAClickOutsideClosesWithoutACommand) {
    g_script = {[] { key(VK_DOWN); }, [] { key(VK_ESCAPE); }};
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 100, 100, 0, owner, nullptr));
    g_script = {[] {
        user::input_mouse_button(user::MouseButton::Left, true, 700, 500);
        user::input_mouse_button(user::MouseButton::Left, false, 700, 500);
    }};
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 100, 100, 0, owner, nullptr));
    user::do_events();
    EXPECT_TRUE(g_commands.empty());
    // With nothing left to come (no script), the menu closes by itself.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 100, 100, 0, owner, nullptr));
}

TEST_F(Menus, ReturnCmdGivesTheChoiceInsteadOfPostingIt) {
    EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED);
    g_script = {[] { key(VK_DOWN); }, [] { key(VK_RETURN); },  // a grayed item is not chosen
                [] { key(VK_DOWN); }, [] { key(VK_RETURN); }};
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 101);
    user::do_events();
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(Menus, SubMenuOpensFromItsParentItem) {
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_BYPOSITION | MF_OWNERDRAW, 200, nullptr);
    AppendMenuA(sub, MF_BYPOSITION | MF_OWNERDRAW, 201, nullptr);
    // The parent item becomes the sub-menu's opener, as the menu builder does it.
    ASSERT_TRUE(ModifyMenuA(menu, 1, MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                            nullptr));
    EXPECT_EQ(GetMenuItemID(menu, 1), 0xFFFFFFFFu);
    EXPECT_EQ(GetSubMenu(menu, 1), sub);
    g_script = {[] { key(VK_DOWN); }, [] { key(VK_DOWN); }, [] { key(VK_RIGHT); }, [] { key(VK_DOWN); },
                [] { key(VK_RETURN); }};
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr));
    bool drew_sub = false;
    for (const Drawn& d : g_drawn)
        if (d.id == 201) {
            drew_sub = true;
            EXPECT_EQ(d.item_window, reinterpret_cast<HWND>(sub));
            EXPECT_EQ(d.rect.top, 36);
        }
    EXPECT_TRUE(drew_sub);
    user::do_events();
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{201}));
}

// Where an owner-drawn item opens a sub-menu, the menu draws its arrow over the owner's
// drawing at the item's right end, as it does for plain items; other items get none.
TEST_F(Menus, AnItemThatOpensASubMenuShowsItsArrow) {
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_BYPOSITION | MF_OWNERDRAW, 200, nullptr);
    ASSERT_TRUE(ModifyMenuA(menu, 1, MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                            nullptr));
    // The pixels of item i's right end that the arrow covers, read from the menu window.
    auto arrow_pixels = [](int i) {
        HWND w = menu_window();
        gdi::Surface* s = user::window_surface(w);
        const POINT o = user::client_origin_on_surface(w);
        RECT client;
        GetClientRect(w, &client);
        s->flush();
        std::vector<uint32_t> out;
        const int mid = 36 * i + 18;
        for (int x = client.right - 10; x <= client.right - 6; ++x)
            for (int y = mid - 2; y <= mid + 2; ++y) out.push_back(s->row(o.y + y)[o.x + x] & 0xFFFFFF);
        return out;
    };
    auto count = [](const std::vector<uint32_t>& px, uint32_t colour) {
        int n = 0;
        for (uint32_t c : px) n += c == colour;
        return n;
    };
    const uint32_t yellow = 0xFFFF00, menu_text = GetSysColor(COLOR_MENUTEXT) & 0xFFFFFF;
    std::vector<uint32_t> plain_item, opener;
    g_script = {[&] {
        plain_item = arrow_pixels(0);
        opener = arrow_pixels(1);
        key(VK_ESCAPE);
    }};
    TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr);
    ASSERT_FALSE(plain_item.empty());
    EXPECT_EQ(count(plain_item, yellow), int(plain_item.size()));  // the owner's fill alone
    EXPECT_GT(count(opener, menu_text), 5);
}

// A menu taller than the 600-pixel screen (30 items of 36 pixels) is as tall as the screen,
// wherever it opens, with its items between two arrow bands of 16 pixels; every item can be
// reached: by keys (Up from the top wraps to the last, scrolled into view), and by the pointer
// (each move on the lower band scrolls an item on, the wheel three).
TEST_F(Menus, AMenuTallerThanTheScreenScrollsToEveryItem) {
    HMENU tall = CreatePopupMenu();
    for (UINT i = 0; i < 30; ++i) AppendMenuA(tall, MF_BYPOSITION | MF_OWNERDRAW, 300 + i, nullptr);
    const int band = 16, frame = 3;
    // The point on screen `y` pixels below the top of the open menu's client area.
    auto at = [](int y) {
        POINT p{100, y};
        ClientToScreen(menu_window(), &p);
        return p;
    };
    struct Case {
        const char* how;
        POINT opened_at;
        std::function<void(RECT&)> steps;  // the script, given where to keep the menu's place
    };
    auto by_keys = [&](RECT& shown) {
        g_script = {[&shown] {
                        GetWindowRect(menu_window(), &shown);
                        key(VK_UP);
                    },
                    [] { key(VK_RETURN); }};
    };
    auto by_pointer = [&](RECT& shown) {
        g_script = {};
        for (int i = 0; i < 13; ++i)
            g_script.push_back([&, i] {
                if (i == 0) GetWindowRect(menu_window(), &shown);
                POINT p = at(600 - 2 * frame - band / 2 + (i % 2));
                user::input_mouse_move(p.x, p.y);
            });
        g_script.push_back([&] {
            POINT p = at(600 - 2 * frame - band / 2);
            user::input_mouse_wheel(-120, p.x, p.y);
        });
        // The last item stands right above the lower band.
        g_script.push_back([&] {
            POINT p = at(600 - 2 * frame - band - 18);
            user::input_mouse_move(p.x, p.y);
        });
        g_script.push_back([&] {
            POINT p = at(600 - 2 * frame - band - 18);
            user::input_mouse_button(user::MouseButton::Left, true, p.x, p.y);
            user::input_mouse_button(user::MouseButton::Left, false, p.x, p.y);
        });
    };
    for (const Case& c : {Case{"keys", {100, 50}, by_keys}, Case{"keys, opened low", {300, 550}, by_keys},
                          Case{"pointer", {100, 50}, by_pointer}}) {
        SCOPED_TRACE(c.how);
        g_commands.clear();
        g_drawn.clear();
        RECT shown{};
        c.steps(shown);
        EXPECT_TRUE(TrackPopupMenu(tall, 0, c.opened_at.x, c.opened_at.y, 0, owner, nullptr));
        EXPECT_EQ(shown.top, 0);
        EXPECT_EQ(shown.bottom, 600);
        user::do_events();
        EXPECT_EQ(g_commands, (std::vector<WPARAM>{329}));
        // The last item was drawn, at its place in the whole menu.
        bool last_drawn = false;
        for (const Drawn& d : g_drawn)
            if (d.id == 329) last_drawn = d.rect.top == 29 * 36;
        EXPECT_TRUE(last_drawn);
    }
    DestroyMenu(tall);
}

// Scrolled, an owner-drawn item still gets its rectangle at its place in the whole menu (the
// DC's origin moved by the scroll), as an owner that finds the item by the rectangle's top
// needs: each row between the bands shows the item that the pointer and the keys reach there,
// at the top, at the end, and part way, by the band and by the keys.
TEST_F(Menus, AScrolledMenuShowsEachItemInTheRowThatChoosesIt) {
    HMENU tall = CreatePopupMenu();
    for (UINT i = 0; i < 30; ++i) AppendMenuA(tall, MF_BYPOSITION | MF_OWNERDRAW, 300 + i, nullptr);
    g_finds_by_rect = true;
    const int band = 16, view = 600 - 6 - 2 * band;
    // The rows between the bands, top to bottom: the item each shows (by its colour; -1 for
    // the selected one), with the client row of its middle, for the rows shown whole.
    struct Row {
        int position, middle;
    };
    auto rows = [&] {
        HWND w = menu_window();
        gdi::Surface* s = user::window_surface(w);
        const POINT o = user::client_origin_on_surface(w);
        s->flush();
        std::vector<Row> out;
        int start = band, current = -2;
        auto shown_as = [&](int y) {
            const uint32_t p = s->row(o.y + y)[o.x + 100] & 0xFFFFFF;
            if (p == 0x0000FF) return -1;
            for (int i = 0; i < 30; ++i) {
                const COLORREF c = position_colour(i);
                if (p == (uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c)))
                    return i;
            }
            return -3;
        };
        for (int y = band; y <= band + view; ++y) {
            const int now = y < band + view ? shown_as(y) : -4;
            if (now == current) continue;
            if (y - start == 36) out.push_back(Row{current, (start + y) / 2});
            start = y;
            current = now;
        }
        return out;
    };
    // Checks the rows against the selected item, then clicks the last one shown whole when
    // `choose`; the rows are kept for the test to look at.
    std::vector<std::vector<Row>> seen;
    std::vector<int> selected_at;
    auto check = [&] {
        const std::vector<Row> shown = rows();
        seen.push_back(shown);
        const int selected = g_selected.empty() ? -1 : int(LOWORD(g_selected.back())) - 300;
        selected_at.push_back(selected);
        ASSERT_GE(shown.size(), 14u);
        for (size_t k = 0; k < shown.size(); ++k) {
            const int position = shown[k].position == -1 ? selected : shown[k].position;
            EXPECT_GE(position, 0) << "row " << k;
            if (k > 0) {
                const int before = shown[k - 1].position == -1 ? selected : shown[k - 1].position;
                EXPECT_EQ(position, before + 1) << "row " << k << " is not the item after the row above it";
            }
        }
    };
    auto point_at = [](int client_y) {
        POINT p{100, client_y};
        ClientToScreen(menu_window(), &p);
        return p;
    };
    // Each step after the first looks at the rows first, where it says so, and then acts: a
    // step must give the menu something to do, or it closes.
    auto on_band = [&](int dy) {
        POINT p = point_at(band + view + band / 2 + dy);
        user::input_mouse_move(p.x, p.y);
    };
    auto on_last_row = [&] {
        POINT p = point_at(seen.back().back().middle);
        user::input_mouse_move(p.x, p.y);
    };
    g_script = {[] { key(VK_END); },
                [&] {
                    check();
                    key(VK_UP);
                },
                [] { key(VK_UP); },
                [&] {
                    check();
                    key(VK_HOME);
                },
                [&] {
                    check();
                    // Down the band part way: three steps of the pointer on the lower band.
                    on_band(0);
                },
                [&] { on_band(1); }, [&] { on_band(0); },
                // Off the menu, where the scrolling stops.
                [] { user::input_mouse_move(700, 500); },
                [&] {
                    check();
                    // The pointer on the last row shown whole selects that row's item.
                    on_last_row();
                },
                [&] {
                    check();
                    POINT p = point_at(seen.back().back().middle);
                    user::input_mouse_button(user::MouseButton::Left, true, p.x, p.y);
                    user::input_mouse_button(user::MouseButton::Left, false, p.x, p.y);
                }};
    TrackPopupMenu(tall, 0, 100, 50, 0, owner, nullptr);
    ASSERT_EQ(seen.size(), 5u);
    // End: the last item shows selected at the foot; Home: the first at the top.
    EXPECT_EQ(seen[0].back().position, -1);
    EXPECT_EQ(selected_at[0], 29);
    EXPECT_EQ(seen[2].front().position, -1);
    // Part way down by the band; there the pointer on the last row shown whole selects its item,
    // and a click chooses it.
    const int last_row = seen[3].back().position;
    EXPECT_GT(seen[3].front().position, 0);
    EXPECT_LT(last_row, 29);
    EXPECT_EQ(seen[4].back().position, -1);
    EXPECT_EQ(selected_at[4], last_row);
    user::do_events();
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{WPARAM(300 + last_row)}));
    // Every item drawn had its place in the whole menu.
    for (const Drawn& d : g_drawn) EXPECT_EQ(d.rect.top, 36 * int(d.id - 300)) << d.id;
    DestroyMenu(tall);
}

// Where the desktop shows only part of the screen (a screen larger than the desktop shows its
// middle), a menu opens inside that part: moved up and left to fit, as tall as the part at most.
TEST_F(Menus, AMenuOpensInsideThePartOfTheScreenTheDesktopShows) {
    const RECT part{100, 50, 700, 450};
    user::set_shown_screen(part);
    HMENU tall = CreatePopupMenu();
    for (UINT i = 0; i < 15; ++i) AppendMenuA(tall, MF_BYPOSITION | MF_OWNERDRAW, 300 + i, nullptr);
    for (POINT at : {POINT{690, 440}, POINT{20, 20}, POINT{650, 300}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        RECT shown{}, small{};
        g_script = {[&] {
            GetWindowRect(menu_window(), &shown);
            key(VK_ESCAPE);
        }};
        TrackPopupMenu(tall, 0, at.x, at.y, 0, owner, nullptr);
        EXPECT_EQ(shown.top, part.top);
        EXPECT_EQ(shown.bottom, part.bottom);  // 15 x 36 pixels are more than the part's 400
        EXPECT_GE(shown.left, part.left);
        EXPECT_LE(shown.right, part.right);
        g_script = {[&] {
            GetWindowRect(menu_window(), &small);
            key(VK_ESCAPE);
        }};
        TrackPopupMenu(menu, 0, at.x, at.y, 0, owner, nullptr);
        EXPECT_GE(small.top, part.top);
        EXPECT_LE(small.bottom, part.bottom);
        EXPECT_GE(small.left, part.left);
        EXPECT_LE(small.right, part.right);
    }
    user::set_shown_screen(RECT{});
    DestroyMenu(tall);
}

TEST_F(Menus, ItemQueriesAndChanges) {
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "&Open");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING | MF_CHECKED, 2, "Close");
    EXPECT_EQ(GetMenuItemCount(m), 3);
    char buf[16];
    EXPECT_EQ(GetMenuStringA(m, 2, buf, sizeof buf, MF_BYCOMMAND), 5);
    EXPECT_STREQ(buf, "Close");
    EXPECT_EQ(GetMenuItemID(m, 0), 1u);
    EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(EnableMenuItem(m, 7, MF_BYCOMMAND | MF_GRAYED), 0xFFFFFFFFu);
    // A plain menu works by mnemonic too.
    g_script = {[] { user::input_char('o'); }};
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 1);
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(m));
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_FALSE(TrackPopupMenu(m, 0, 0, 0, 0, owner, nullptr));
}

}  // namespace
