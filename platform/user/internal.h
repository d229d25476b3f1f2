// State shared by the window layer's sources.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/region.h"
#include "platform/user/user.h"

// A window. HWND points to one; IsWindow checks the live set before anything is read.
struct Window {
    bool alive = true;
    DWORD style = 0;
    DWORD ex_style = 0;
    std::string title;
    RECT rect{};         // window rect: parent's client coordinates (screen for top-level)
    RECT normal_rect{};  // before minimise/maximise
    bool minimized = false;
    bool maximized = false;
    // Where the keys were when the window was minimised (in it or in a window it owns):
    // they go back there when it is restored. A press on its minimise button activates it
    // first: the window it owns that had the keys before that (a note being typed in)
    // has them back.
    HWND focus_at_minimize = nullptr;
    HWND keys_before_activation = nullptr;
    Window* parent = nullptr;       // child windows
    Window* owner = nullptr;        // top-level windows
    std::vector<Window*> children;  // bottom to top
    WNDPROC proc = nullptr;
    LONG_PTR user_data = 0;
    int id = 0;
    std::optional<COLORREF> background;
    // Top-level windows only: the backing store, made when first needed (backing()), so that
    // a window that is never shown or drawn on touches no pixel memory.
    std::unique_ptr<gdi::Surface> surface;
    user::Region invalid;  // top-level: area to paint, surface coordinates
    // Top-level: counts the times any of `invalid` was taken away (painted or dropped).
    uint64_t invalid_taken = 0;
    bool erase_pending = false;
    user::CursorRef cursor;
    user::Region painting;  // area of the WM_PAINT being handled, surface coordinates
    bool painting_erase = false;
    bool in_paint = false;
    // What InvalidateRect last added for this window without erasing: the asked area and
    // the visible pieces of it, on which top-level window, at which window-tree serial.
    struct Invalidation {
        Window* top = nullptr;
        RECT area{};
        uint64_t tree_serial = 0;
        std::vector<RECT> added;
        std::vector<std::size_t> held_at;     // where the invalid region last held each added piece
        uint64_t waits_since = ~uint64_t{0};  // top's invalid_taken when all of it last waited
        bool whole = false;                   // asked for the whole client area, or
        RECT asked{};                         // this rectangle of it
    } last_invalidation;
    // What shows of the client area (visible_client), at the window-tree serial it was
    // worked out at: it stays the same while the serial does.
    user::Region visible_client;
    uint64_t visible_client_serial = 0;
};

// A popup menu and its items.
struct MenuItem {
    UINT flags = 0;  // MF_* as given (MF_BYPOSITION stripped)
    UINT id = 0;
    Menu* submenu = nullptr;
    std::string text;
    ULONG_PTR data = 0;  // item data of owner-drawn items
    RECT rect{};         // in the menu window's client area while shown
};
struct Menu {
    bool alive = true;
    std::vector<MenuItem> items;
};

namespace user::detail {

// One queued event: a posted message or raw input (screen coordinates).
struct Event {
    enum Kind { Posted, Move, Button, Wheel, Key, Char, ActivateApp } kind = Posted;
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    bool down = false;
    int vk = 0;
    int delta = 0;
    bool not_held = false;  // a Char: the "?" of a letter Windows-1252 has no place for
};

// A modal loop that takes raw input first (menus, the move loop); true = consumed.
// A modal loop that takes raw input first (menus, the move loop); true = consumed.
using InputFilter = std::function<bool(const Event&)>;
void push_filter(InputFilter* f);
void pop_filter();
POINT cursor_pos();
bool key_is_down(int vk);

struct State {
    std::unordered_set<Window*> live;
    std::vector<Window*> top_levels;  // bottom to top
    std::vector<Window*> modal;       // windows whose modal loop runs, outermost first
    // Destroyed windows stay allocated a while so that a stale handle never reads freed
    // memory and is not handed out again at once.
    std::deque<std::unique_ptr<Window>> graveyard;
    std::unordered_map<Window*, std::unique_ptr<Window>> owned;  // storage of live windows
    std::unordered_set<Menu*> live_menus;
    std::vector<std::unique_ptr<Menu>> menus;
    Window* capture = nullptr;
    Window* focus = nullptr;
    Window* active = nullptr;
    int dispatch_depth = 0;
    Region screen_dirty;
    // Changes whenever what shows of a window may change: a window made, moved, sized,
    // shown, hidden, restacked, restyled or destroyed.
    uint64_t tree_serial = 1;
};

State& state();
Window* win(HWND hwnd);  // null unless live
bool is_top_level(const Window* w);
Window* top_of(Window* w);
// The backing store of top-level window t, made at the window's size when it has none yet.
gdi::Surface* backing(Window* t);
// The size of top-level window t's backing store: the window's, at least a pixel each way.
SIZE backing_size(const Window* t);
// Geometry in the top-level window's surface coordinates.
RECT window_rect_on_surface(Window* w);
RECT client_rect_on_surface(Window* w);
// The client rectangle of a window of rectangle r with frame insets `in`.
RECT client_rect_in(const RECT& r, const RECT& in);
RECT nonclient_insets(const Window* w);  // left, top, right, bottom widths
POINT client_to_screen_origin(Window* w);
// The part of the window's client area that shows, on its surface: the window's own
// copy, good until the window tree next changes.
const Region& visible_client(Window* w);
// True when each part of `area` (surface coordinates) in w's client area (`client`, as
// client_rect_on_surface gives it) lies under one of
// w's children: none of it shows in w's client area. A quick test: false does not mean
// that some of it shows.
bool children_cover(Window* w, const Region& area, const RECT& client);
Region visible_frame(Window* w);  // the frame (window less client) that shows
bool shows(Window* w);            // visible itself and every parent, not minimised
// The window or a window that owns it is minimised: it is not on the screen.
bool minimized_with_owner(const Window* t);
// The foot of the screen, where the icons of minimised windows lie, is composed again.
void mark_icons_dirty();
// Area of a top-level window (surface coordinates) to paint again.
void invalidate_surface_area(Window* top, const RECT& area, bool erase);
void mark_screen_dirty(const RECT& screen_rect);
void paint_pending();
bool paint_is_pending();
void destroy_all_windows();
void kill_window_timers(Window* w);
void restack();
void set_active(Window* w, WPARAM how);
RECT minimized_icon_rect(int index);
Window* minimized_at(POINT screen);
void prune_graveyard();
void window_left(Window* w);  // focus, capture and activation move off a hidden window
LRESULT call_proc(Window* w, UINT msg, WPARAM wp, LPARAM lp);
// Dispatch of one loop event with handler errors reported.
void report_error(const std::string& text);
// Runs the loop in which a top-level window follows the mouse until the button is released
// (Escape puts it back): `hit` HTCAPTION moves it, a sizing code of its frame (HTLEFT ...
// HTBOTTOMRIGHT) moves those edges.
void move_loop(Window* w, LRESULT hit);
// The pointer of a sizing code of a frame; null for any other hit-test code.
user::CursorRef sizing_cursor(LRESULT hit);
// What a screen point is on a window's frame (the default WM_NCHITTEST).
LRESULT frame_hit_test(Window* w, POINT screen);
HWND hit_window(POINT screen);
void reset_menus();
void reset_queue();
void reset_clipboard();
void note_mouse(POINT screen);
void refresh_cursor();
// One waiting step of a modal loop: false when nothing can ever arrive.
bool wait_for_events();
// True when a modal loop must end: the program quits or a termination request waits.
bool loop_ending();
// Notes a termination signal that arrived; true while a request waits for delivery.
bool notice_termination();
// Runs the termination handler when a request waits and no modal loop runs.
void deliver_termination();
// Thrown out of a modal wait (a modal window, a menu, a move loop, a nested message loop)
// that a termination request ended: nothing that waited for its answer runs on, so no
// caller takes the end of the wait for a choice (a dialog's first button, a menu item).
// The outermost loop catches it and runs the termination handler.
struct TerminationUnwind {};
// Where a modal wait has ended (its own state put back): when a termination request ended
// it, the request goes on out of it (TerminationUnwind), or is delivered here when nothing
// waits below (a modal window during start-up, before the message loop runs).
void after_modal_wait();
// True when a TerminationUnwind from a modal wait is caught here rather than passed on:
// the wait is the outermost one of a start-up that runs no message loop yet.
bool outermost_wait();
// Runs a modal wait (which puts its own state back however it ends), then after_modal_wait.
template <class Wait>
void modal_wait(Wait&& wait) {
    try {
        wait();
    } catch (const TerminationUnwind&) {
        if (!outermost_wait()) throw;
    }
    after_modal_wait();
}
void draw_frame(Window* w);
// Text in the interface font straight onto a surface (frames, menus, icons).
void surface_text(gdi::Surface* s, const RECT& clip, int x, int y, const std::string& text, COLORREF color,
                  bool bold);
int text_width(const std::string& text, bool bold);
HDC make_dc(Window* w, const Region& clip, POINT origin);
void release_dc(HDC hdc);

}  // namespace user::detail
