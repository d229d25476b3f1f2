#include <csignal>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/user/ready.h"
#include "platform/user/tests/test_host.h"

using namespace usertest;

namespace {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Logged> g_log;

bool interesting(UINT m) {
    return m == WM_USER || m == WM_USER + 1 || m == WM_USER + 2 || m == WM_TIMER || m == WM_DESTROY ||
           m == WM_COMMAND || (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_KEYDOWN ||
           m == WM_KEYUP || m == WM_CHAR || m == WM_SETFOCUS || m == WM_KILLFOCUS || m == WM_MOVE;
}

LRESULT logging_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (interesting(m)) g_log.push_back({h, m, wp, lp});
    return DefWindowProcA(h, m, wp, lp);
}

std::vector<UINT> msgs(UINT only = 0) {
    std::vector<UINT> v;
    for (auto& l : g_log)
        if (!only || l.msg == only) v.push_back(l.msg);
    return v;
}

class Messages : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        g_log.clear();
    }
};

TEST_F(Messages, SendIsSynchronousAndPostWaitsForTheLoop) {
    HWND w = make(logging_proc);
    g_log.clear();
    PostMessageA(w, WM_USER, 1, 0);
    SendMessageA(w, WM_USER, 2, 0);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].wp, 2u);
    user::do_events();
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[1].wp, 1u);
}

TEST_F(Messages, PostedMessagesKeepTheirOrderAndNewOnesWaitForTheNextPass) {
    static HWND self;
    static int reposts;
    reposts = 0;
    self = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) {
            g_log.push_back({h, m, wp, lp});
            if (reposts++ < 3) PostMessageA(self, WM_USER, wp + 10, 0);  // posted from a handler
        }
        return DefWindowProcA(h, m, wp, lp);
    });
    for (int i = 1; i <= 3; ++i) PostMessageA(self, WM_USER, i, 0);
    user::do_events();
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0].wp, 1u);
    EXPECT_EQ(g_log[2].wp, 3u);
    user::do_events();
    EXPECT_EQ(g_log.size(), 6u);
    EXPECT_EQ(g_log[3].wp, 11u);
}

TEST_F(Messages, NestedDoEventsRunsLaterEventsInsideAHandler) {
    static HWND self;
    self = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) {
            g_log.push_back({h, m, wp, lp});
            if (wp == 1) {
                user::do_events();  // runs message 2 (and the timer) inside message 1
                g_log.push_back({h, WM_USER + 1, 1, 0});
            }
        }
        return 0;
    });
    PostMessageA(self, WM_USER, 1, 0);
    PostMessageA(self, WM_USER, 2, 0);
    user::do_events();
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0].wp, 1u);
    EXPECT_EQ(g_log[1].wp, 2u);
    EXPECT_EQ(g_log[2].msg, WM_USER + 1u);
    user::do_events();
    EXPECT_EQ(g_log.size(), 3u);  // nothing ran twice
}

// The subclassing chain as code builds it: save the previous procedure as a number,
// forward with CallWindowProcA, restore on detach.
LONG_PTR g_prev1, g_prev2;
LRESULT hook1(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) g_log.push_back({h, m, 100, lp});
    return CallWindowProcA(g_prev1, h, m, wp + 1, lp);
}
LRESULT hook2(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) {
        g_log.push_back({h, m, 200, lp});
        if (wp == 99) return 7;  // swallowed
    }
    return CallWindowProcA(g_prev2, h, m, wp, lp);
}
LRESULT base_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) {
        g_log.push_back({h, m, wp, lp});
        return 42;
    }
    return DefWindowProcA(h, m, wp, lp);
}

TEST_F(Messages, SubclassTwiceAndUnsubclass) {
    HWND w = make(base_proc);
    g_prev1 = SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&hook1));
    EXPECT_EQ(g_prev1, reinterpret_cast<LONG_PTR>(&base_proc));
    g_prev2 = SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&hook2));
    EXPECT_EQ(g_prev2, reinterpret_cast<LONG_PTR>(&hook1));
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&hook2));

    EXPECT_EQ(SendMessageA(w, WM_USER, 5, 0), 42);
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0].wp, 200u);  // newest hook first
    EXPECT_EQ(g_log[1].wp, 100u);
    EXPECT_EQ(g_log[2].wp, 6u);  // a changed parameter reaches the original procedure

    g_log.clear();
    EXPECT_EQ(SendMessageA(w, WM_USER, 99, 0), 7);
    EXPECT_EQ(g_log.size(), 1u);

    // Unsubclass in reverse order.
    SetWindowLongA(w, GWL_WNDPROC, g_prev2);
    SetWindowLongA(w, GWL_WNDPROC, g_prev1);
    g_log.clear();
    EXPECT_EQ(SendMessageA(w, WM_USER, 5, 0), 42);
    EXPECT_EQ(g_log.size(), 1u);
    // A window without its own procedure reports DefWindowProcA, callable like any other.
    HWND plain = make(nullptr);
    EXPECT_EQ(GetWindowLongA(plain, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcA));
}

TEST_F(Messages, RegisteredMessagesAreStableAndAboveC000) {
    UINT a = RegisterWindowMessageA("TolvarPing");
    UINT b = RegisterWindowMessageA("tolvarping");
    UINT c = RegisterWindowMessageA("Other");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(Messages, DestroyedWindowsAreInvalidAndIgnoreMessages) {
    HWND parent = make(logging_proc, nullptr, RECT{0, 0, 200, 200});
    HWND child = make(logging_proc, parent, RECT{10, 10, 50, 50});
    HWND grandchild = make(logging_proc, child, RECT{1, 1, 5, 5});
    PostMessageA(child, WM_USER, 1, 0);
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    // WM_DESTROY to the window first, then its children.
    std::vector<HWND> destroyed;
    for (auto& l : g_log)
        if (l.msg == WM_DESTROY) destroyed.push_back(l.hwnd);
    EXPECT_EQ(destroyed, (std::vector<HWND>{parent, child, grandchild}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    g_log.clear();
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(child, WM_USER, 0, 0));
    user::do_events();  // the message posted before the destroy is dropped
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetParent(child), nullptr);
}

TEST_F(Messages, WindowDestroyingItselfInsideItsHandlerIsSafe) {
    HWND w = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) {
            DestroyWindow(h);
            return 5;
        }
        return DefWindowProcA(h, m, wp, lp);
    });
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER, 0, 0);
    user::do_events();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Messages, HandlerErrorsAreReportedAndTheLoopGoesOn) {
    HWND w = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) rt::raise(rt::errnum::DivisionByZero);
        if (m == WM_USER + 1) g_log.push_back({h, m, wp, lp});
        return DefWindowProcA(h, m, wp, lp);
    });
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER + 1, 0, 0);
    user::do_events();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("11"), std::string::npos);
    EXPECT_EQ(g_log.size(), 1u);
    // A direct SendMessageA lets the error reach its caller.
    EXPECT_THROW(SendMessageA(w, WM_USER, 0, 0), rt::Error);
}

TEST_F(Messages, EndProgramUnwindsToTheOutermostLoop) {
    HWND w = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) {
            user::do_events();  // a nested pump: End must pass through it
            throw rt::EndProgram{3};
        }
        return DefWindowProcA(h, m, wp, lp);
    });
    PostMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(user::run_message_loop(), 3);
    // PostQuitMessage ends the loop with its code.
    PostMessageA(w, WM_USER + 5, 0, 0);
    PostQuitMessage(9);
    EXPECT_EQ(user::run_message_loop(), 9);
    EXPECT_FALSE(user::quit_requested());
}

TEST_F(Messages, ModalLoopEndsWhenTheWindowHidesAndDisablesOthers) {
    static HWND dialog;
    HWND main = make(logging_proc, nullptr, RECT{0, 0, 300, 300});
    dialog = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_TIMER) {
            g_log.push_back({h, m, wp, lp});
            EXPECT_FALSE(IsWindowEnabled(GetParent(h)));
            ShowWindow(h, SW_HIDE);
        }
        return DefWindowProcA(h, m, wp, lp);
    });
    SetWindowLongA(dialog, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
    SetTimer(dialog, 1, 50, nullptr);
    user::run_modal(dialog);
    EXPECT_EQ(msgs(WM_TIMER).size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(user::modal_depth(), 0);
}

// While presents are held the windows paint but the screen is not presented; the first turn
// of the loop after the hold presents all that changed. A modal window meanwhile presents.
TEST_F(Messages, HeldPresentsComeTogetherOnceTheHoldEnds) {
    static HWND dialog;
    static TestHost* the_host;
    static size_t presented_in_dialog;
    static int paints;
    the_host = &host;
    paints = 0;
    const WNDPROC counting = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_PAINT) ++paints;
        return DefWindowProcA(h, m, wp, lp);
    };
    HWND main = make(counting, nullptr, RECT{0, 0, 300, 300});
    user::do_events();
    host.presented.clear();
    {
        user::HoldPresents hold;
        MoveWindow(main, 0, 0, 200, 100, 1);
        HWND side = make(counting, nullptr, RECT{400, 300, 500, 400});
        paints = 0;
        user::do_events();
        EXPECT_EQ(paints, 2);  // the resized window and the new one
        EXPECT_TRUE(host.presented.empty());

        dialog = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_TIMER) {
                presented_in_dialog = the_host->presented.size();
                ShowWindow(h, SW_HIDE);
            }
            return DefWindowProcA(h, m, wp, lp);
        });
        SetTimer(dialog, 1, 50, nullptr);
        user::run_modal(dialog);
        EXPECT_GE(presented_in_dialog, 1u);
        host.presented.clear();
        ShowWindow(side, SW_HIDE);
        user::do_events();
        EXPECT_TRUE(host.presented.empty());
    }
    user::do_events();
    ASSERT_EQ(host.presented.size(), 1u);
    const RECT shown = host.presented[0];
    EXPECT_TRUE(shown.left <= 400 && shown.top <= 300 && shown.right >= 500 && shown.bottom >= 400);
}

// The pointer changes with the screen: one set and set back while presents are held is never
// shown, one still set as the hold ends shows then, and a modal window inside a hold shows its
// own at once; a hold that lasts a tenth of a second shows the pointer then. Outside a hold a
// pointer shows as it is set.
TEST_F(Messages, HeldPointersChangeAsTheHoldEnds) {
    using user::CursorShape;
    static TestHost* the_host;
    static size_t shown_in_dialog;
    the_host = &host;
    make(nullptr, nullptr, RECT{0, 0, 300, 300});
    user::do_events();
    host.shown_cursors.clear();
    {
        user::HoldPresents hold;
        user::set_override_cursor(user::stock_cursor(CursorShape::Wait));
        user::do_events();
        user::set_override_cursor(nullptr);
        user::do_events();
        EXPECT_TRUE(host.shown_cursors.empty());

        HWND dialog = make([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_TIMER) {
                shown_in_dialog = the_host->shown_cursors.size();
                ShowWindow(h, SW_HIDE);
            }
            return DefWindowProcA(h, m, wp, lp);
        });
        SetTimer(dialog, 1, 50, nullptr);
        shown_in_dialog = 0;
        user::set_override_cursor(user::stock_cursor(CursorShape::Wait));
        user::run_modal(dialog);
        EXPECT_EQ(shown_in_dialog, 1u);
        user::set_override_cursor(nullptr);
        host.shown_cursors.clear();
        user::set_override_cursor(user::stock_cursor(CursorShape::Cross));
        user::do_events();
        EXPECT_TRUE(host.shown_cursors.empty());
    }
    EXPECT_EQ(host.shown_cursors, std::vector<CursorShape>{CursorShape::Cross});
    user::set_override_cursor(nullptr);
    EXPECT_EQ(host.shown_cursors, (std::vector<CursorShape>{CursorShape::Cross, CursorShape::Arrow}));

    // A hold that lasts shows its pointer at the next turn of the loop.
    host.shown_cursors.clear();
    {
        user::HoldPresents hold;
        user::set_override_cursor(user::stock_cursor(CursorShape::Wait));
        host.now += 50;
        user::do_events();
        EXPECT_TRUE(host.shown_cursors.empty());
        host.now += 60;
        user::do_events();
        EXPECT_EQ(host.shown_cursors, std::vector<CursorShape>{CursorShape::Wait});
        user::set_override_cursor(nullptr);
    }
    EXPECT_EQ(host.shown_cursors, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow}));
}

TEST_F(Messages, ModalLoopWithNothingToWaitForReturns) {
    HWND dialog = make(nullptr);
    user::run_modal(dialog);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Messages, TimersFireOnTheVirtualClock) {
    HWND w = make(logging_proc);
    SetTimer(w, 7, 100, nullptr);
    g_log.clear();
    host.now += 99;
    user::do_events();
    EXPECT_TRUE(msgs(WM_TIMER).empty());
    host.now += 1;
    user::do_events();
    ASSERT_EQ(msgs(WM_TIMER).size(), 1u);
    EXPECT_EQ(g_log[0].wp, 7u);
    host.now += 1000;  // a late timer fires once, not ten times
    user::do_events();
    EXPECT_EQ(msgs(WM_TIMER).size(), 2u);
    EXPECT_TRUE(KillTimer(w, 7));
    host.now += 1000;
    user::do_events();
    EXPECT_EQ(msgs(WM_TIMER).size(), 2u);
    EXPECT_FALSE(KillTimer(w, 7));

    static int calls;
    calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    EXPECT_NE(id, 0u);
    host.now += 10;
    user::do_events();
    EXPECT_EQ(calls, 1);
    KillTimer(nullptr, id);
    // Destroying a window kills its timers.
    SetTimer(w, 1, 10, nullptr);
    DestroyWindow(w);
    host.now += 10;
    user::do_events();
}

TEST_F(Messages, MouseGoesToTheWindowUnderItOrToTheCapture) {
    HWND top = make(logging_proc, nullptr, RECT{100, 100, 400, 300});
    HWND a = make(logging_proc, top, RECT{10, 10, 60, 60});
    HWND b = make(logging_proc, top, RECT{100, 10, 150, 60});
    g_log.clear();
    user::input_mouse_move(120, 120);  // client (20,20) of top = (10,10) of a
    user::do_events();
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].hwnd, a);
    EXPECT_EQ(GET_X_LPARAM(g_log[0].lp), 10);
    EXPECT_EQ(GET_Y_LPARAM(g_log[0].lp), 10);

    SetCapture(a);
    g_log.clear();
    user::input_mouse_move(210, 120);  // over b, but a has the capture
    user::input_mouse_button(user::MouseButton::Left, true, 210, 120);
    user::do_events();
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[1].hwnd, a);
    EXPECT_EQ(g_log[1].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(g_log[1].lp), 100);
    EXPECT_EQ(g_log[1].wp & MK_LBUTTON, MK_LBUTTON);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    g_log.clear();
    user::input_mouse_button(user::MouseButton::Left, false, 210, 120);
    user::do_events();
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].hwnd, b);
    EXPECT_EQ(g_log[0].msg, WM_LBUTTONUP);

    // A disabled child does not get the click; its parent does.
    EnableWindow(b, 0);
    g_log.clear();
    user::input_mouse_button(user::MouseButton::Right, true, 210, 120);
    user::do_events();
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].hwnd, top);
    EXPECT_EQ(g_log[0].msg, WM_RBUTTONDOWN);
}

TEST_F(Messages, SecondQuickClickIsADoubleClick) {
    HWND w = make(logging_proc, nullptr, RECT{0, 0, 100, 100});
    g_log.clear();
    for (int i = 0; i < 2; ++i) {
        user::input_mouse_button(user::MouseButton::Left, true, 10, 10);
        user::input_mouse_button(user::MouseButton::Left, false, 10, 10);
    }
    user::do_events();
    EXPECT_EQ(msgs(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    g_log.clear();
    host.now += 600;  // too late for a double click
    user::input_mouse_button(user::MouseButton::Left, true, 10, 10);
    user::do_events();
    EXPECT_EQ(msgs(), (std::vector<UINT>{WM_LBUTTONDOWN}));
    (void)w;
}

TEST_F(Messages, KeysGoToTheFocusAndFocusChangesAreNotified) {
    HWND top = make(logging_proc, nullptr, RECT{0, 0, 200, 200});
    HWND a = make(logging_proc, top, RECT{0, 0, 50, 50});
    HWND b = make(logging_proc, top, RECT{60, 0, 110, 50});
    SetFocus(a);
    g_log.clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].msg, WM_KILLFOCUS);
    EXPECT_EQ(g_log[0].hwnd, a);
    EXPECT_EQ(g_log[1].msg, WM_SETFOCUS);
    EXPECT_EQ(g_log[1].hwnd, b);
    g_log.clear();
    user::send_keys("+{PGUP}x");
    user::do_events();
    std::vector<UINT> want{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    EXPECT_EQ(msgs(), want);
    EXPECT_EQ(g_log[1].wp, static_cast<WPARAM>(VK_PRIOR));
    EXPECT_EQ(g_log[5].wp, static_cast<WPARAM>('x'));
    for (auto& l : g_log) EXPECT_EQ(l.hwnd, b);
    // Shift was down while Page Up arrived.
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    // Hiding the focused window takes the focus away from it.
    ShowWindow(b, SW_HIDE);
    EXPECT_NE(GetFocus(), b);
    EXPECT_EQ(SetFocus(b), nullptr);  // a hidden window cannot take the focus
}

TEST_F(Messages, DragByCaptionMovesTheWindowUntilTheButtonIsReleased) {
    // The heading's mouse-down handler releases the capture and sends WM_NCLBUTTONDOWN
    // with HTCAPTION; the move loop then follows the mouse.
    static HWND dialog;
    static bool returned;
    returned = false;
    dialog = make(logging_proc, nullptr, RECT{100, 100, 300, 250});
    HWND heading = make(
        [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_LBUTTONDOWN) {
                SetCapture(h);
                ReleaseCapture();
                SendMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, 0);
                returned = true;
            }
            return DefWindowProcA(h, m, wp, lp);
        },
        dialog, RECT{0, 0, 200, 20});
    (void)heading;
    user::input_mouse_move(110, 105);
    user::input_mouse_button(user::MouseButton::Left, true, 110, 105);
    user::input_mouse_move(150, 125);
    user::input_mouse_move(160, 145);
    user::input_mouse_button(user::MouseButton::Left, false, 160, 145);
    user::input_mouse_move(400, 400);  // after the release: no longer moves
    g_log.clear();
    user::do_events();
    EXPECT_TRUE(returned);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_FALSE(msgs(WM_MOVE).empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // Sent when no button is down (the press has already been released), nothing moves.
    SendMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 150);
}

TEST_F(Messages, CursorFollowsWindowAndOverride) {
    HWND top = make(nullptr, nullptr, RECT{0, 0, 100, 100});
    HWND child = make(nullptr, top, RECT{0, 0, 50, 50});
    user::CursorRef hand = user::make_cursor(2, 2, 1, 1, std::vector<uint32_t>(4, 0xFF000000));
    user::set_window_cursor(child, hand);
    user::input_mouse_move(10, 10);
    user::do_events();
    EXPECT_EQ(host.cursor, hand.get());
    user::set_override_cursor(user::stock_cursor(user::CursorShape::Wait));
    user::do_events();
    EXPECT_EQ(host.cursor->shape, user::CursorShape::Wait);
    user::set_override_cursor(nullptr);
    user::input_mouse_move(70, 70);
    user::do_events();
    EXPECT_EQ(host.cursor->shape, user::CursorShape::Arrow);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 70);
}

TEST_F(Messages, ClipboardKeepsTextAndBitmapsAndTalksToTheDesktop) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EmptyClipboard();
    std::string t = "caf\xe9";
    SetClipboardData(CF_TEXT, std::vector<uint8_t>(t.begin(), t.end()));
    CloseClipboard();
    EXPECT_EQ(user::clipboard_text(), t);
    EXPECT_EQ(host.desktop_text, "caf\xc3\xa9");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    user::clipboard_set_dib({1, 2, 3});
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(SetClipboardData(CF_TEXT, {}));  // not open
    // Text copied by another program replaces ours.
    host.has_desktop = true;
    host.desktop_text = "na\xc3\xafve";
    EXPECT_EQ(user::clipboard_text(), "na\xefve");
}

TEST_F(Messages, SystemMetricsFollowTheScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    user::set_screen(user::ScreenSettings{640, 480, 8, 12});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(user::screen().twips_per_pixel, 12);
}

}  // namespace

namespace {

// SIGTERM and SIGINT: a demo with a main window and a modal dialog open over it. The signal
// ends the dialog's loop, then the outermost loop runs the program's handler.
class Termination : public Messages {
  protected:
    void TearDown() override {
        user::set_termination_handler(nullptr);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        Messages::TearDown();
    }
};

std::vector<std::string> g_steps;
int g_signal;
HWND g_dialog;

// What the main window waits on when the signal comes.
enum class Wait { ModalWindow, Menu, NestedLoop };
Wait g_wait;

LRESULT demo_main_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) {
        // The signal comes while the wait goes on.
        SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            std::raise(g_signal);
        });
        switch (g_wait) {
            case Wait::ModalWindow:
                user::run_modal(g_dialog);
                break;
            case Wait::Menu: {
                HMENU menu = CreatePopupMenu();
                AppendMenuA(menu, MF_STRING, 100, "Print");
                TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, h, nullptr);
                DestroyMenu(menu);
                break;
            }
            case Wait::NestedLoop:
                user::run_message_loop();
                break;
        }
        g_steps.push_back("the caller went on");
        return 0;
    }
    return DefWindowProcA(h, m, wp, lp);
}

// A signal while a modal window, a menu or a nested loop waits: the wait ends without an
// answer, nothing after it runs (its caller would take the end for a choice), and the
// outermost loop runs the handler.
TEST_F(Termination, ASignalEndsAModalWaitWithoutItsCallerGoingOnThenRunsTheHandler) {
    for (Wait wait : {Wait::ModalWindow, Wait::Menu, Wait::NestedLoop})
        for (int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(int(wait));
            g_steps.clear();
            g_signal = sig;
            g_wait = wait;
            user::set_termination_handler([] {
                g_steps.push_back(std::string("handler, dialog ") + (IsWindow(g_dialog) ? "open" : "gone") +
                                  ", modal depth " + std::to_string(user::modal_depth()));
                DestroyWindow(g_dialog);
                PostQuitMessage(3);
            });
            HWND w = make(demo_main_proc);
            g_dialog = make(DefWindowProcA, nullptr, RECT{20, 20, 120, 80}, WS_POPUP);
            PostMessageA(w, WM_USER, 0, 0);
            EXPECT_EQ(user::run_message_loop(), 3) << sig;
            EXPECT_EQ(g_steps, (std::vector<std::string>{"handler, dialog open, modal depth 0"})) << sig;
            EXPECT_FALSE(user::termination_pending());
            EXPECT_TRUE(errors.empty());
            DestroyWindow(w);
        }
}

TEST_F(Termination, WithoutAHandlerTheLoopEnds) {
    user::set_termination_handler(nullptr);
    make(logging_proc);
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { std::raise(SIGTERM); });
    EXPECT_EQ(user::run_message_loop(), 0);
    EXPECT_FALSE(user::termination_pending());
}

// A dialog shown before the message loop runs (during start-up): the request is handled
// once its modal loop has ended, and the caller goes on after the handler.
TEST_F(Termination, ADialogBeforeTheMessageLoopHandsTheRequestOnWhenItsLoopEnds) {
    g_steps.clear();
    user::set_termination_handler([] { g_steps.push_back("handler"); });
    HWND d = make(DefWindowProcA, nullptr, RECT{20, 20, 120, 80}, WS_POPUP);
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        user::request_termination();
    });
    user::run_modal(d);
    g_steps.push_back("after the dialog");
    EXPECT_EQ(g_steps, (std::vector<std::string>{"handler", "after the dialog"}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
