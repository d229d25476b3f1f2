#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/region.h"
#include "platform/user/tests/test_host.h"

using namespace usertest;

namespace {

std::map<HWND, int> g_paints;

LRESULT counting_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) ++g_paints[h];
    return DefWindowProcA(h, m, wp, lp);
}

uint32_t pixel(HWND w, int x, int y) {  // client coordinates of w
    gdi::Surface* s = user::window_surface(w);
    POINT o = user::client_origin_on_surface(w);
    s->flush();
    return s->row(o.y + y)[o.x + x] & 0xFFFFFF;
}

// Draws green over what shows of a window, outside any paint.
void green(HWND w) {
    HDC dc = GetDC(w);
    RECT all{0, 0, 1000, 1000};
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
}

class Windows : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        g_paints.clear();
    }
    // A white top-level window with a red child on the left (holding a green child of its
    // own) and a blue one on the right, a gap between them; all painted.
    struct TwoChildren {
        HWND top, left, inner, right;
    };
    TwoChildren two_children() {
        TwoChildren w{};
        w.top = make(counting_proc, nullptr, RECT{0, 0, 200, 200}, 0, RGB(255, 255, 255));
        w.left = make(counting_proc, w.top, RECT{10, 10, 90, 90}, 0, RGB(255, 0, 0));
        w.inner = make(counting_proc, w.left, RECT{5, 5, 25, 25}, 0, RGB(0, 255, 0));
        w.right = make(counting_proc, w.top, RECT{100, 10, 180, 90}, 0, RGB(0, 0, 255));
        user::do_events();
        return w;
    }
};

TEST_F(Windows, GeometryOfChildrenAndFrames) {
    HWND top = make(nullptr, nullptr, RECT{100, 50, 300, 250}, WS_BORDER);
    HWND child = make(nullptr, top, RECT{10, 20, 60, 70});
    RECT r;
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 198);  // one-pixel border on each side
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 71);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 111);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(WindowFromPoint(POINT{120, 80}), child);
    EXPECT_EQ(WindowFromPoint(POINT{250, 200}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    EXPECT_EQ(GetParent(child), top);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{120, 80}), top);
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(Windows, OwnedWindowsStayAboveTheirOwner) {
    HWND main = make(nullptr, nullptr, RECT{0, 0, 400, 400});
    HWND side = make(nullptr, nullptr, RECT{10, 10, 100, 100});
    HWND other = make(nullptr, nullptr, RECT{20, 20, 120, 120});
    SetWindowLongA(side, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
    EXPECT_EQ(GetParent(side), main);
    SetActiveWindow(main);
    auto tops = user::top_level_windows();
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0], other);
    EXPECT_EQ(tops[1], main);
    EXPECT_EQ(tops[2], side);
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(main);
    EXPECT_EQ(user::top_level_windows().back(), other);
    // Destroying the owner destroys what it owns.
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(side));
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(Windows, SiblingsClipEachOtherAndOnlyTheInvalidatedWindowPaints) {
    HWND top = make(counting_proc, nullptr, RECT{0, 0, 200, 200}, 0, RGB(255, 255, 255));
    HWND low = make(counting_proc, top, RECT{10, 10, 110, 110}, 0, RGB(255, 0, 0));
    HWND high = make(counting_proc, top, RECT{60, 60, 160, 160}, 0, RGB(0, 0, 255));
    user::do_events();
    EXPECT_EQ(pixel(top, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(low, 10, 10), 0xFF0000u);
    EXPECT_EQ(pixel(low, 70, 70), 0x0000FFu);  // the higher sibling shows in the overlap
    g_paints.clear();
    InvalidateRect(low, nullptr, 1);
    user::do_events();
    EXPECT_EQ(g_paints[low], 1);
    EXPECT_EQ(g_paints[high], 0);
    EXPECT_EQ(g_paints[top], 0);
    EXPECT_EQ(pixel(low, 70, 70), 0x0000FFu);

    // Drawing through GetDC is clipped to what shows of the window, even when that is
    // not one rectangle.
    const auto fill_through_dc = [](HWND w, RECT r, COLORREF color) {
        HDC dc = GetDC(w);
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(w, dc);
    };
    fill_through_dc(low, RECT{0, 0, 100, 100}, RGB(0, 255, 0));
    EXPECT_EQ(pixel(low, 10, 10), 0x00FF00u);
    EXPECT_EQ(pixel(low, 70, 70), 0x0000FFu);
    EXPECT_EQ(pixel(top, 5, 5), 0xFFFFFFu);
    // The next such drawing, around both children (more pixels kept aside than before),
    // leaves them as they were too.
    fill_through_dc(top, RECT{0, 0, 200, 200}, RGB(255, 255, 0));
    EXPECT_EQ(pixel(top, 5, 5), 0xFFFF00u);
    EXPECT_EQ(pixel(top, 150, 40), 0xFFFF00u);
    EXPECT_EQ(pixel(low, 10, 10), 0x00FF00u);
    EXPECT_EQ(pixel(low, 99, 20), 0x00FF00u);
    EXPECT_EQ(pixel(high, 5, 5), 0x0000FFu);
    EXPECT_EQ(pixel(high, 99, 99), 0x0000FFu);

    // Moving the higher window uncovers the lower one, which paints that part again.
    g_paints.clear();
    MoveWindow(high, 150, 150, 40, 40, 1);
    user::do_events();
    EXPECT_EQ(g_paints[low], 1);
    EXPECT_EQ(pixel(low, 70, 70), 0xFF0000u);
}

// What shows of a window, worked out once, follows every change of the window tree: drawing
// through its DC reaches a point under a sibling exactly while nothing covers it there.
TEST_F(Windows, WhatShowsOfAWindowFollowsEveryChangeOfTheTree) {
    HWND top = make(counting_proc, nullptr, RECT{0, 0, 200, 200}, 0, RGB(255, 255, 255));
    HWND low = make(counting_proc, top, RECT{10, 10, 110, 110}, 0, RGB(255, 0, 0));
    HWND high = make(counting_proc, top, RECT{60, 60, 160, 160}, 0, RGB(0, 0, 255));
    user::do_events();
    struct Step {
        const char* change;
        std::function<void()> make_it;
        bool shows;  // the point of `low` under `high`'s place
    };
    const Step steps[] = {
        {"none", [] {}, false},
        {"covering sibling hidden", [&] { ShowWindow(high, SW_HIDE); }, true},
        {"shown again", [&] { ShowWindow(high, SW_SHOW); }, false},
        {"raised above it", [&] { SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, true},
        {"lowered again", [&] { SetWindowPos(low, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         false},
        {"sibling moved away", [&] { MoveWindow(high, 150, 150, 40, 40, 1); }, true},
        {"moved back", [&] { MoveWindow(high, 60, 60, 100, 100, 1); }, false},
        {"sibling made transparent", [&] { SetWindowLongA(high, GWL_EXSTYLE, WS_EX_TRANSPARENT); }, true},
        {"made opaque", [&] { SetWindowLongA(high, GWL_EXSTYLE, 0); }, false},
        {"sibling destroyed", [&] { DestroyWindow(high); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        s.make_it();
        user::do_events();
        green(low);
        EXPECT_EQ(pixel(low, 10, 10), 0x00FF00u);
        EXPECT_EQ(pixel(low, 70, 70) == 0x00FF00u, s.shows);
    }
}

// Updating a child window paints what waits inside it now (its own area and its child's);
// what waits elsewhere in the top-level window is painted by the event loop, once. Raising
// a window that is on top already paints nothing.
TEST_F(Windows, UpdatingAChildPaintsItAloneAndTheRestWaits) {
    const auto [top, left, inner, right] = two_children();
    green(right);
    g_paints.clear();
    for (HWND h : {top, left, inner, right}) InvalidateRect(h, nullptr, 1);
    UpdateWindow(left);
    EXPECT_EQ(g_paints, (std::map<HWND, int>{{left, 1}, {inner, 1}}));
    EXPECT_EQ(pixel(right, 5, 5), 0x00FF00u);  // still waits
    user::do_events();
    EXPECT_EQ(g_paints, (std::map<HWND, int>{{top, 1}, {left, 1}, {inner, 1}, {right, 1}}));
    EXPECT_EQ(pixel(right, 5, 5), 0x0000FFu);
    EXPECT_EQ(pixel(top, 95, 5), 0xFFFFFFu);

    // A top-level window's update paints everything that waits.
    g_paints.clear();
    for (HWND h : {top, inner, right}) InvalidateRect(h, nullptr, 1);
    UpdateWindow(top);
    EXPECT_EQ(g_paints, (std::map<HWND, int>{{top, 1}, {inner, 1}, {right, 1}}));

    g_paints.clear();
    SetWindowPos(right, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    user::do_events();
    EXPECT_TRUE(g_paints.empty());
    SetWindowPos(left, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // a change of order
    user::do_events();
    EXPECT_EQ(g_paints[left], 1);
}

// A window is painted where the area to paint shows in it: not where its children cover
// it, but in a gap between them and where a child is hidden.
TEST_F(Windows, AParentIsPaintedOnlyWhereItsChildrenLeaveTheAreaOpen) {
    const TwoChildren w = two_children();
    struct Case {
        const char* what;
        std::function<void()> invalidate;
        std::map<HWND, int> painted;
        uint32_t gap;  // the parent's pixel between the children, green before
    };
    const RECT across{10, 10, 180, 90};  // both children and the gap between them
    const Case cases[] = {
        {"both children",
         [&] { InvalidateRect(w.left, nullptr, 1), InvalidateRect(w.right, nullptr, 1); },
         {{w.left, 1}, {w.right, 1}},
         0x00FF00u},
        {"across the gap", [&] { InvalidateRect(w.top, &across, 1); }, {{w.top, 1}}, 0xFFFFFFu},
        {"a hidden child's place", [&] { ShowWindow(w.right, SW_HIDE); }, {{w.top, 1}}, 0x00FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        green(w.top);
        g_paints.clear();
        c.invalidate();
        UpdateWindow(w.top);
        EXPECT_EQ(g_paints, c.painted);
        EXPECT_EQ(pixel(w.top, 95, 40), c.gap);
    }
    EXPECT_EQ(pixel(w.top, 120, 20), 0xFFFFFFu);  // where the right child was
}

// A framed window's part beside a child (the child's rectangle counts from the client's
// corner, not the frame's) is painted; a part under the child is left to the child.
TEST_F(Windows, AFramedParentPaintsWhatItsChildDoesNotCover) {
    HWND top = make(counting_proc, nullptr, RECT{100, 100, 300, 300}, WS_CAPTION, RGB(255, 255, 255));
    HWND child = make(counting_proc, top, RECT{10, 10, 60, 60}, 0, RGB(255, 0, 0));
    user::do_events();
    const struct {
        const char* what;
        RECT area;  // of the top window's client
        int top_paints;
    } cases[] = {
        {"above the child", {7, 0, 57, 10}, 1},
        {"left of the child", {0, 12, 10, 40}, 1},
        {"under the child", {12, 12, 40, 40}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        green(top);
        g_paints.clear();
        InvalidateRect(top, &c.area, 1);
        UpdateWindow(top);
        EXPECT_EQ(g_paints[top], c.top_paints);
        EXPECT_EQ(g_paints[child], 0);
        if (c.top_paints) EXPECT_EQ(pixel(top, c.area.left + 1, c.area.top + 1), 0xFFFFFFu);
    }
    EXPECT_EQ(pixel(child, 5, 5), 0xFF0000u);
}

// A window whose frame alone is uncovered paints its frame again; its client, never
// covered, is not painted.
TEST_F(Windows, AFrameAloneUncoveredIsPaintedAgain) {
    HWND top = make(counting_proc, nullptr, RECT{0, 0, 200, 200}, 0, RGB(255, 255, 255));
    HWND framed = make(counting_proc, top, RECT{20, 20, 120, 120}, WS_BORDER, RGB(255, 0, 0));
    HWND cover = make(counting_proc, top, RECT{0, 0, 21, 200}, 0, RGB(0, 0, 255));
    user::do_events();
    EXPECT_EQ(pixel(top, 20, 50), 0x0000FFu);  // the framed window's left edge, covered
    EXPECT_EQ(pixel(top, 21, 50), 0xFF0000u);
    g_paints.clear();
    MoveWindow(cover, 150, 150, 10, 10, 1);
    user::do_events();
    EXPECT_EQ(pixel(top, 20, 50), 0x000000u);
    EXPECT_EQ(pixel(top, 10, 50), 0xFFFFFFu);
    EXPECT_EQ(g_paints[framed], 0);
}

LRESULT blue_painting_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_PAINT) return counting_proc(h, m, wp, lp);
    ++g_paints[h];
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 1000, 1000};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);  // clipped to what waits to be painted
    DeleteObject(blue);
    EndPaint(h, &ps);
    return 0;
}

// Text drawn word by word asks again and again for an area that already waits to be
// painted. Asking again adds nothing and paints once; asking for more than what waits
// paints all of it; asking for an erase still erases.
TEST_F(Windows, AnAreaAskedForWhileItWaitsIsPaintedOnceWholeAndErasedWhenAsked) {
    HWND top = make(counting_proc, nullptr, RECT{0, 0, 200, 200}, 0, RGB(255, 255, 255));
    HWND painted = make(blue_painting_proc, top, RECT{10, 10, 110, 110}, 0, RGB(255, 0, 0));
    HWND erased = make(counting_proc, top, RECT{120, 10, 190, 80}, 0, RGB(255, 0, 0));
    user::do_events();
    const RECT part{0, 0, 20, 20};  // shares a corner with the whole
    const RECT other{50, 50, 90, 90};
    struct Case {
        const char* what;
        const RECT* first;
        const RECT* then;
    } cases[] = {{"the whole, then a part", nullptr, &part},
                 {"a part, then the whole", &part, nullptr},
                 {"the whole twice", nullptr, nullptr},
                 {"a part, then another", &part, &other}};
    for (const Case& k : cases) {
        green(painted);
        g_paints.clear();
        InvalidateRect(painted, k.first, 0);
        InvalidateRect(painted, k.then, 0);
        user::do_events();
        EXPECT_EQ(g_paints[painted], 1) << k.what;
        EXPECT_EQ(pixel(painted, 15, 15), 0x0000FFu) << k.what;
        EXPECT_EQ(pixel(painted, 80, 80), 0x0000FFu) << k.what;
    }
    green(erased);
    InvalidateRect(erased, nullptr, 0);
    InvalidateRect(erased, nullptr, 1);
    user::do_events();
    EXPECT_EQ(pixel(erased, 30, 30), 0xFF0000u);  // its background
}

// A window partly under a sibling asked again for its whole area: what is added is its visible
// part, and after a paint, or once the sibling has moved off it, asking again paints again.
TEST_F(Windows, APartlyCoveredWindowAskedAgainIsPaintedWhereItShows) {
    enum Between { Nothing, Paint, CoverMovedOff };
    struct Case {
        const char* what;
        Between between;
        int paints;
    } cases[] = {
        {"nothing", Nothing, 1}, {"a paint", Paint, 2}, {"the cover moved off unpainted", CoverMovedOff, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        HWND top = make(counting_proc, nullptr, RECT{0, 0, 200, 200}, 0, RGB(255, 255, 255));
        HWND painted = make(blue_painting_proc, top, RECT{10, 10, 110, 110}, 0, RGB(255, 0, 0));
        HWND cover = make(counting_proc, top, RECT{60, 10, 190, 80}, 0, RGB(255, 0, 0));
        user::do_events();
        green(painted);
        g_paints.clear();
        InvalidateRect(painted, nullptr, 0);
        if (k.between == Paint) {
            user::do_events();
            green(painted);
        }
        if (k.between == CoverMovedOff)
            SetWindowPos(cover, nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        InvalidateRect(painted, nullptr, 0);
        user::do_events();
        EXPECT_EQ(g_paints[painted], k.paints);
        EXPECT_EQ(pixel(painted, 15, 80), 0x0000FFu);
        if (k.between == CoverMovedOff)
            EXPECT_EQ(pixel(painted, 80, 20), 0x0000FFu);  // under the cover before
        DestroyWindow(top);
    }
}

// Whether a region holds an area is answered alike with a remembered place to look first,
// whatever has become of the region since that place was found.
TEST(Regions, HoldsAnswersAlikeWithARememberedPlace) {
    user::Region region;
    const RECT asked[] = {{0, 0, 10, 10}, {40, 40, 50, 50}, {5, 5, 45, 45}, {60, 0, 70, 5}, {0, 0, 1, 1}};
    const struct {
        const char* what;
        void (*change)(user::Region&);
    } steps[] = {
        {"two pieces",
         [](user::Region& r) {
             r.add(RECT{0, 0, 20, 20}), r.add(RECT{30, 30, 60, 60});
         }},
        {"a piece added",
         [](user::Region& r) {
             r.add(RECT{60, 0, 80, 10});
         }},
        {"the first piece cut",
         [](user::Region& r) {
             r.subtract(RECT{0, 0, 12, 12});
         }},
        {"narrowed",
         [](user::Region& r) {
             r.intersect(RECT{35, 0, 80, 60});
         }},
        {"moved", [](user::Region& r) { r.offset(-30, 0); }},
        {"emptied", [](user::Region& r) { r.clear(); }},
        {"one piece",
         [](user::Region& r) {
             r.add(RECT{0, 0, 100, 100});
         }},
    };
    std::size_t hints[std::size(asked)] = {};
    for (const auto& step : steps) {
        step.change(region);
        for (std::size_t i = 0; i < std::size(asked); ++i)
            EXPECT_EQ(region.holds(asked[i], hints[i]), region.holds(asked[i]))
                << step.what << ", area " << i;
    }
}

// The region operations give the same rectangles, in the same order, as the plain way of
// working them out: each new rectangle cut by every one held, the cut pieces kept in order.
TEST(Regions, OperationsGiveThePlainRectanglesInOrder) {
    struct Plain {
        std::vector<RECT> rects;
        static void cut(const RECT& a, const RECT& b, std::vector<RECT>& out) {
            const RECT i = user::rect_intersect(a, b);
            if (user::rect_empty(i)) return out.push_back(a);
            if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
            if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
            if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
            if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
        }
        void add(const RECT& r) {
            if (user::rect_empty(r)) return;
            std::vector<RECT> pieces{r};
            for (const RECT& have : rects) {
                std::vector<RECT> next;
                for (const RECT& p : pieces) cut(p, have, next);
                pieces.swap(next);
            }
            rects.insert(rects.end(), pieces.begin(), pieces.end());
        }
        void subtract(const RECT& r) {
            if (user::rect_empty(r)) return;
            std::vector<RECT> next;
            for (const RECT& have : rects) cut(have, r, next);
            rects.swap(next);
        }
        void intersect(const RECT& r) {
            std::vector<RECT> next;
            for (const RECT& have : rects)
                if (!user::rect_empty(user::rect_intersect(have, r)))
                    next.push_back(user::rect_intersect(have, r));
            rects.swap(next);
        }
    };
    enum Op { Add, Subtract, Intersect };
    const struct {
        Op op;
        RECT r;
    } steps[] = {
        {Add, {10, 10, 50, 50}},
        {Add, {60, 10, 90, 40}},           // apart
        {Add, {20, 20, 30, 30}},           // held
        {Add, {40, 0, 70, 60}},            // across both, cut in pieces
        {Add, {0, 0, 0, 10}},              // empty
        {Add, {95, 0, 99, 5}},             // apart again
        {Subtract, {200, 200, 210, 210}},  // meets nothing
        {Subtract, {45, 5, 65, 55}},       // cuts several
        {Add, {44, 4, 66, 56}},            // fills the hole and more
        {Intersect, {0, 0, 120, 120}},     // holds all
        {Intersect, {15, 15, 80, 45}},     // narrows
        {Add, {0, 0, 5, 5}},
        {Add, {5, 0, 10, 5}},          // side by side
        {Subtract, {0, 0, 200, 200}},  // all of it
        {Add, {1, 1, 3, 3}},
    };
    user::Region region;
    Plain plain;
    auto same = [](const std::vector<RECT>& a, const std::vector<RECT>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const RECT& x, const RECT& y) {
                   return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
               });
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const RECT& r = steps[i].r;
        switch (steps[i].op) {
            case Add:
                region.add(r), plain.add(r);
                break;
            case Subtract:
                region.subtract(r), plain.subtract(r);
                break;
            case Intersect:
                region.intersect(r), plain.intersect(r);
                break;
        }
        EXPECT_TRUE(same(region.rects(), plain.rects)) << "step " << i;
        user::Region both;
        both.assign_intersection(region, user::Region(RECT{12, 0, 62, 100}));
        Plain narrowed = plain;
        narrowed.intersect(RECT{12, 0, 62, 100});
        EXPECT_TRUE(same(both.rects(), narrowed.rects)) << "step " << i;
    }
}

TEST_F(Windows, PaintHandlerDrawsInClientCoordinatesAndScreenComposes) {
    HWND top = make(
        [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_PAINT) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                RECT r{0, 0, 10, 10};
                HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
                FillRect(dc, &r, b);
                DeleteObject(b);
                EndPaint(h, &ps);
                return 0;
            }
            return DefWindowProcA(h, m, wp, lp);
        },
        nullptr, RECT{300, 200, 400, 300}, WS_CAPTION | WS_SYSMENU, RGB(255, 255, 255));
    user::do_events();
    EXPECT_EQ(pixel(top, 0, 0), 0x008000u);
    EXPECT_EQ(pixel(top, 20, 20), 0xFFFFFFu);
    gdi::Surface& scr = user::screen_surface();
    POINT o{0, 0};
    ClientToScreen(top, &o);
    scr.flush();
    EXPECT_EQ(scr.row(o.y)[o.x] & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(scr.row(5)[5] & 0xFFFFFF, 0x008080u);  // the desktop
    // A press on the caption's close box closes the window.
    RECT wr;
    GetWindowRect(top, &wr);
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 20, wr.top + 10)), HTCAPTION);
}

// A top-level window made hidden gets its pixel memory only once something takes a DC of it
// or it shows, at the size it has then; shown, it paints and the screen shows it as before.
TEST_F(Windows, AHiddenWindowTakesPixelMemoryOnlyWhenDrawnOnOrShown) {
    const auto hidden = [](RECT r) {
        user::WindowSpec s;  // no WS_VISIBLE
        s.x = r.left, s.y = r.top, s.width = r.right - r.left, s.height = r.bottom - r.top;
        s.proc = counting_proc, s.background = RGB(0, 0, 255);
        return user::create_window(s);
    };
    const long before = gdi::Surface::live_count();
    HWND drawn = hidden(RECT{0, 0, 300, 200});
    HWND shown = hidden(RECT{400, 300, 500, 400});
    MoveWindow(drawn, 0, 0, 250, 150, 1);
    user::do_events();
    EXPECT_EQ(gdi::Surface::live_count(), before);
    EXPECT_EQ(g_paints[drawn] + g_paints[shown], 0);

    HDC dc = GetDC(drawn);
    ASSERT_NE(dc, nullptr);
    ReleaseDC(drawn, dc);
    EXPECT_EQ(gdi::Surface::live_count(), before + 1);
    EXPECT_EQ(user::window_surface(drawn)->width(), 250);
    EXPECT_EQ(user::window_surface(drawn)->height(), 150);

    ShowWindow(shown, SW_SHOW);
    user::do_events();
    EXPECT_EQ(g_paints[shown], 1);
    gdi::Surface& scr = user::screen_surface();
    scr.flush();
    EXPECT_EQ(scr.row(350)[450] & 0xFFFFFF, 0x0000FFu);
}

TEST_F(Windows, MinimiseShowsAnIconThatRestoresTheWindow) {
    HWND w = make(nullptr, nullptr, RECT{100, 100, 300, 300});
    SetWindowTextA(w, "Main");
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(WindowFromPoint(POINT{150, 150}), nullptr);
    user::do_events();
    user::input_mouse_button(user::MouseButton::Left, true, 20, 590);
    user::input_mouse_button(user::MouseButton::Left, false, 20, 590);
    user::do_events();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(WindowFromPoint(POINT{150, 150}), w);
    char buf[8];
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 4);
}

}  // namespace
