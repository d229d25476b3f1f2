// Messages and the loop: the event queue (posted messages and input), routing of mouse
// and keys, capture, focus, timers, do_events, the message loop, modal loops and the
// move loop, DefWindowProcA.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/user/internal.h"
#include "platform/user/ready.h"

using namespace user::detail;
using user::MouseButton;

namespace user::detail {

LRESULT default_erase(Window* w);

namespace {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 1;
    uint32_t due = 0;
    TIMERPROC proc = nullptr;
    uint64_t serial = 0;
};

struct Loop {
    std::deque<Event> queue;
    std::vector<InputFilter*> filters;
    std::vector<Timer> timers;
    uint64_t timer_serial = 0;
    UINT_PTR next_timer_id = 0x7FFF0000;
    bool quit = false;
    int quit_code = 0;
    int loop_depth = 0;
    int modal_depth = 0;
    POINT cursor{};
    bool key_down[256] = {};
    bool char_not_held = false;  // the WM_CHAR being handled is the "?" of a letter not held
    // double clicks
    uint32_t last_click_time = 0;
    POINT last_click{};
    int last_click_button = -1;
    HWND last_click_window = nullptr;
    std::map<std::string, UINT> registered;
    std::function<void(const std::string&)> reporter;
    user::CursorRef override_cursor;
    user::CursorRef tracking_cursor;  // the edge's pointer while a window is sized
    const user::Cursor* shown_cursor = nullptr;
    // A termination request noticed and not yet delivered: modal loops end, and the
    // outermost loop runs the handler (empty: the loop ends).
    bool terminating = false;
    // A termination was taken up (or the desktop lost): the program ends (end_begun).
    bool end_begun = false;
    std::function<void()> on_terminate;
    // The termination handler runs (the program ends on a request, unattended).
    bool ending = false;
    // The desktop asked the program to close; the handler decides at the next turn.
    bool close_requested = false;
    std::function<void()> on_close;
    // Start-up is over and the program is to end once that screen is presented.
    bool exit_when_ready = false;
    int presents_held = 0;    // HoldPresents alive
    uint32_t hold_began = 0;  // tick count when the first of them began
};

// Set by SIGTERM, SIGINT and SIGHUP; a byte in the pipe wakes a loop that sleeps in poll().
std::atomic<bool> g_signalled{false};
int g_wake_pipe[2] = {-1, -1};
static_assert(std::atomic<bool>::is_always_lock_free);

// What lets a main thread go that is held in a call that does not return (set_unblocker), and
// the timer that runs it, kTakeUpMs after a termination signal, when the thread has not taken
// the signal up by then. Both are used from signal handlers: atomics and a timer made once.
constexpr long kTakeUpMs = 1000;
std::atomic<void (*)()> g_unblock{nullptr};
timer_t g_unblock_timer{};
std::atomic<bool> g_unblock_timer_made{false};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

void on_unblock_timer(int) {
    const int saved = errno;
    if (g_signalled.load())
        if (void (*unblock)() = g_unblock.load()) unblock();
    errno = saved;
}

// Sets the timer to run (once) kTakeUpMs from now, or stops it.
void set_unblock_timer(bool run) {
    if (!g_unblock_timer_made.load()) return;
    itimerspec when{};
    if (run) {
        when.it_value.tv_sec = kTakeUpMs / 1000;
        when.it_value.tv_nsec = kTakeUpMs % 1000 * 1000000L;
    }
    timer_settime(g_unblock_timer, 0, &when, nullptr);
}

void on_termination_signal(int) {
    int saved = errno;
    g_signalled.store(true);
    if (g_wake_pipe[1] >= 0) {
        char b = 1;
        [[maybe_unused]] ssize_t n = ::write(g_wake_pipe[1], &b, 1);
    }
    set_unblock_timer(true);
    errno = saved;
}

// Tasks other threads hand to the loop (post_from_thread), and whether any wait: the flag is
// set after the task is queued and before the wake pipe is written.
std::mutex g_posted_mutex;
std::vector<std::function<void()>> g_posted;
std::atomic<bool> g_tasks_posted{false};

// The wake pipe, made once whichever thread asks first.
void open_wake_pipe() {
    static std::once_flag made;
    std::call_once(made, [] {
        if (::pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
    });
}

// Empties the wake pipe before the loop looks at what woke it (the flags are set before a
// byte is written), so that a wait never returns at once for a wake already seen.
void drain_wake_pipe() {
    if (g_wake_pipe[0] < 0) return;
    char buf[64];
    while (::read(g_wake_pipe[0], buf, sizeof buf) > 0) {
    }
}

Loop& loop() {
    static Loop l;
    return l;
}

class DefaultHost : public user::Host {
  public:
    bool wait(int timeout_ms) override {
        if (timeout_ms < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout_ms, 50)));
        return true;
    }
    uint32_t now_ms() override { return static_cast<uint32_t>(rt::tick_ms()); }
};

user::Host* default_host() {
    static DefaultHost fallback;
    return &fallback;
}

user::Host*& host_ptr() {
    static user::Host* h = default_host();
    return h;
}

user::ScreenSettings& screen_settings() {
    static user::ScreenSettings s;
    return s;
}

struct DispatchScope {
    DispatchScope() { ++state().dispatch_depth; }
    ~DispatchScope() {
        --state().dispatch_depth;
        prune_graveyard();
    }
};

// Runs one piece of loop work; errors of handlers are reported and the loop goes on.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        report_error("Run-time error " + std::to_string(e.number()) + ": " + e.description());
    } catch (const std::bad_alloc&) {
        report_error("Run-time error 7: Out of memory");
    } catch (const std::exception& e) {
        report_error(std::string("Error: ") + e.what());
    }
}

WPARAM key_flags() {
    Loop& l = loop();
    WPARAM f = 0;
    if (l.key_down[VK_LBUTTON]) f |= MK_LBUTTON;
    if (l.key_down[VK_RBUTTON]) f |= MK_RBUTTON;
    if (l.key_down[VK_MBUTTON]) f |= MK_MBUTTON;
    if (l.key_down[VK_SHIFT]) f |= MK_SHIFT;
    if (l.key_down[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

bool enabled_chain(Window* w) {
    for (; w; w = w->parent)
        if (w->style & WS_DISABLED) return false;
    return true;
}

int button_index(MouseButton b) {
    return b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2;
}
int button_vk(MouseButton b) {
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

UINT client_button_msg(MouseButton b, bool down, bool dbl) {
    int i = button_index(b);
    UINT base = i == 0 ? WM_LBUTTONDOWN : i == 1 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    return down ? (dbl ? base + 2 : base) : base + 1;
}

void deliver_mouse(const Event& e) {
    Loop& l = loop();
    State& s = state();
    POINT sp{e.x, e.y};
    note_mouse(sp);
    if (e.kind == Event::Button) l.key_down[button_vk(e.button)] = e.down;
    if (!l.filters.empty() && (*l.filters.back())(e)) return;

    if (e.kind == Event::Button && e.down && !s.capture) {
        if (Window* m = minimized_at(sp)) {
            if (enabled_chain(m)) ShowWindow(m, SW_RESTORE);
            return;
        }
    }
    Window* target = s.capture ? s.capture : win(hit_window(sp));
    if (!target) return;
    LRESULT ht = HTCLIENT;
    if (!s.capture) ht = call_proc(target, WM_NCHITTEST, 0, MAKELPARAM(sp.x, sp.y));
    if (!target->alive) return;
    Window* top = top_of(target);
    if (!enabled_chain(target)) {
        if (e.kind == Event::Button && e.down) MessageBeep(0);
        return;
    }
    if (e.kind == Event::Button && e.down && s.active != top) {
        LRESULT ma = call_proc(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                               MAKELPARAM(static_cast<int>(ht), client_button_msg(e.button, true, false)));
        if (ma != MA_NOACTIVATE && ma != 4 && top->alive) set_active(top, WA_CLICKACTIVE);
        if (!target->alive) return;
    }
    if (e.kind == Event::Wheel) {
        // The wheel turns what the pointer is over (or what holds the mouse), as desktops
        // do today; DefWindowProcA hands it on to the parent.
        call_proc(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(key_flags()), e.delta),
                  MAKELPARAM(sp.x, sp.y));
        return;
    }
    bool client = ht == HTCLIENT;
    POINT cp = sp;
    ScreenToClient(target, &cp);
    if (e.kind == Event::Move) {
        if (client)
            call_proc(target, WM_MOUSEMOVE, key_flags(), MAKELPARAM(cp.x, cp.y));
        else
            call_proc(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(ht), MAKELPARAM(sp.x, sp.y));
        return;
    }
    bool dbl = false;
    if (e.down) {
        uint32_t now = user::tick_count();
        int bi = button_index(e.button);
        dbl = l.last_click_button == bi && l.last_click_window == target &&
              now - l.last_click_time <= GetDoubleClickTime() &&
              std::abs(sp.x - l.last_click.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
              std::abs(sp.y - l.last_click.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
        if (dbl) {
            l.last_click_button = -1;
        } else {
            l.last_click_button = bi;
            l.last_click_time = now;
            l.last_click = sp;
            l.last_click_window = target;
        }
    }
    if (client) {
        call_proc(target, client_button_msg(e.button, e.down, dbl), key_flags(), MAKELPARAM(cp.x, cp.y));
    } else if (e.button == MouseButton::Left) {
        UINT m = e.down ? (dbl ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN) : WM_NCLBUTTONUP;
        call_proc(target, m, static_cast<WPARAM>(ht), MAKELPARAM(sp.x, sp.y));
    } else if (e.button == MouseButton::Right) {
        call_proc(target, e.down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP, static_cast<WPARAM>(ht),
                  MAKELPARAM(sp.x, sp.y));
    }
}

void deliver_key(const Event& e) {
    Loop& l = loop();
    State& s = state();
    if (e.kind == Event::Key && e.vk > 0 && e.vk < 256) {
        l.key_down[e.vk] = e.down;
        if (e.vk == 0xA0 || e.vk == 0xA1) l.key_down[VK_SHIFT] = e.down;
        if (e.vk == 0xA2 || e.vk == 0xA3) l.key_down[VK_CONTROL] = e.down;
        if (e.vk == 0xA4 || e.vk == 0xA5) l.key_down[VK_MENU] = e.down;
    }
    if (!l.filters.empty() && (*l.filters.back())(e)) return;
    Window* target = s.focus ? s.focus : s.active;
    if (!target || !enabled_chain(target) || !shows(target)) return;
    if (e.kind == Event::Char) {
        const bool outer = l.char_not_held;
        l.char_not_held = e.not_held;
        call_proc(target, l.key_down[VK_MENU] ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(e.vk), 1);
        l.char_not_held = outer;
        return;
    }
    bool sys = l.key_down[VK_MENU] || e.vk == VK_MENU;
    UINT msg = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = e.down ? 1 : static_cast<LPARAM>(0xC0000001u);
    call_proc(target, msg, static_cast<WPARAM>(e.vk), lp);
}

void dispatch(const Event& e) {
    switch (e.kind) {
        case Event::Posted: {
            if (e.msg == WM_QUIT) {
                PostQuitMessage(static_cast<int>(e.wp));
                return;
            }
            Window* w = win(e.hwnd);
            if (w) call_proc(w, e.msg, e.wp, e.lp);
            return;
        }
        case Event::Move:
        case Event::Button:
        case Event::Wheel:
            deliver_mouse(e);
            return;
        case Event::Key:
        case Event::Char:
            deliver_key(e);
            return;
        case Event::ActivateApp:
            for (Window* t : std::vector<Window*>(state().top_levels))
                if (win(t)) call_proc(t, WM_ACTIVATEAPP, e.down ? 1 : 0, 0);
            return;
    }
}

// Timers whose time has come, once each, earliest first.
void fire_due_timers() {
    Loop& l = loop();
    if (l.timers.empty()) return;
    uint32_t now = user::tick_count();
    std::vector<std::pair<uint32_t, uint64_t>> due;
    for (const Timer& t : l.timers)
        if (static_cast<int32_t>(now - t.due) >= 0) due.emplace_back(t.due, t.serial);
    std::sort(due.begin(), due.end(), [now](auto& a, auto& b) {
        return static_cast<int32_t>(a.first - now) < static_cast<int32_t>(b.first - now);
    });
    for (auto& [when, serial] : due) {
        auto it = std::find_if(l.timers.begin(), l.timers.end(),
                               [s = serial](const Timer& t) { return t.serial == s; });
        if (it == l.timers.end()) continue;
        it->due = now + it->elapse;
        Timer t = *it;
        guarded([&] {
            if (t.proc)
                t.proc(t.hwnd, WM_TIMER, t.id, now);
            else if (Window* w = win(t.hwnd))
                call_proc(w, WM_TIMER, t.id, 0);
        });
    }
}

// Milliseconds to the next timer, -1 when there is none.
int next_timer_in() {
    Loop& l = loop();
    if (l.timers.empty()) return -1;
    uint32_t now = user::tick_count();
    int best = INT32_MAX;
    for (const Timer& t : l.timers) best = std::min(best, std::max(0, static_cast<int32_t>(t.due - now)));
    return best;
}

void present() {
    refresh_cursor();
    if (user::presents_held()) return;
    user::present_screen();
}

void push(Event e) {
    loop().queue.push_back(e);
}

}  // namespace

void report_error(const std::string& text) {
    Loop& l = loop();
    if (l.reporter)
        l.reporter(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void kill_window_timers(Window* w) {
    auto& t = loop().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [w](const Timer& x) { return x.hwnd == w; }), t.end());
}

LRESULT call_proc(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w || !w->alive) return 0;
    DispatchScope scope;
    WNDPROC p = w->proc ? w->proc : &DefWindowProcA;
    return p(w, msg, wp, lp);
}

void note_mouse(POINT screen) {
    loop().cursor = screen;
}

// How long a pointer set while presents are held may wait for the hold's end: a hold that
// lasts longer is a wait the user should see (the hourglass).
constexpr uint32_t kHeldPointerMs = 100;

void refresh_cursor() {
    // The pointer is part of what the screen shows: while presents are held it changes with
    // the screen, at the hold's end (a shape set and set back meanwhile is never made), or
    // at the first turn of the loop once the hold has lasted a while.
    if (user::presents_held() && user::tick_count() - loop().hold_began < kHeldPointerMs) return;
    user::CursorRef c = user::current_cursor();
    Loop& l = loop();
    if (c.get() != l.shown_cursor) {
        l.shown_cursor = c.get();
        user::host().show_cursor(*c);
    }
}

bool loop_ending() {
    Loop& l = loop();
    return l.quit || l.terminating;
}

bool notice_termination() {
    Loop& l = loop();
    if (g_signalled.exchange(false)) {
        l.terminating = true;
        l.end_begun = true;
        if (g_wake_pipe[0] >= 0) {
            char buf[64];
            while (::read(g_wake_pipe[0], buf, sizeof buf) > 0) {
            }
        }
    }
    return l.terminating;
}

void deliver_termination() {
    Loop& l = loop();
    if (!notice_termination() || l.modal_depth > 0) return;
    l.terminating = false;
    if (l.on_terminate) {
        struct Ending {
            Loop& l;
            ~Ending() { l.ending = false; }
        } ending{l};
        l.ending = true;
        l.on_terminate();
    } else {
        ::PostQuitMessage(0);
    }
}

bool outermost_wait() {
    Loop& l = loop();
    return l.loop_depth == 0 && l.modal_depth == 0;
}

void after_modal_wait() {
    Loop& l = loop();
    notice_termination();
    if (!l.terminating || l.ending) return;
    if (outermost_wait()) {
        deliver_termination();
        return;
    }
    throw TerminationUnwind{};
}

void run_posted_tasks() {
    if (!g_tasks_posted.exchange(false)) return;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(g_posted_mutex);
        tasks.swap(g_posted);
    }
    for (auto& task : tasks) guarded(task);
}

bool wait_for_events() {
    Loop& l = loop();
    drain_wake_pipe();
    if (notice_termination()) return true;
    if (g_tasks_posted.load()) return true;
    user::host().poll();
    if (!l.queue.empty() || paint_is_pending()) return true;
    int t = next_timer_in();
    if (t == 0) return true;
    return user::host().wait(t);
}

user::CursorRef sizing_cursor(LRESULT hit) {
    using user::CursorShape;
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return user::stock_cursor(CursorShape::SizeWE);
        case HTTOP:
        case HTBOTTOM:
            return user::stock_cursor(CursorShape::SizeNS);
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return user::stock_cursor(CursorShape::SizeNWSE);
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return user::stock_cursor(CursorShape::SizeNESW);
        default:
            return nullptr;
    }
}

namespace {
// The window rect after the pointer moved by (dx, dy) from where the loop began: the
// whole window for the caption, else the edges the hit-test code names. A sized window
// keeps its frame and caption bar whole; one with a border line or a dialog frame, with or
// without a caption, keeps the system's least tracking size, 112 x 27 pixels, so that its
// edges can still be taken to make it larger.
RECT tracked_rect(const Window* w, const RECT& r0, LRESULT hit, int dx, int dy) {
    if (hit == HTCAPTION) return rect_offset(r0, dx, dy);
    RECT in = nonclient_insets(w);
    bool least_size = (w->style & (WS_BORDER | WS_DLGFRAME)) != 0;
    int min_w = std::max<int>(in.left + in.right + 1, least_size ? 112 : 0);
    int min_h = std::max<int>(in.top + in.bottom + 1, least_size ? 27 : 0);
    bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    RECT r = r0;
    if (left) r.left = std::min<LONG>(r0.left + dx, r0.right - min_w);
    if (right) r.right = std::max<LONG>(r0.right + dx, r0.left + min_w);
    if (top) r.top = std::min<LONG>(r0.top + dy, r0.bottom - min_h);
    if (bottom) r.bottom = std::max<LONG>(r0.bottom + dy, r0.top + min_h);
    return r;
}
}  // namespace

namespace {
void track_move(Window* w, LRESULT hit) {
    Loop& l = loop();
    if (!w || !w->alive) return;
    if (!l.key_down[VK_LBUTTON] && !l.key_down[VK_RBUTTON] && !l.key_down[VK_MBUTTON]) return;
    if (hit != HTCAPTION && !sizing_cursor(hit)) return;
    POINT start = l.cursor;
    RECT r0 = w->rect;
    bool done = false;
    auto follow = [&](int x, int y) {
        if (!w->alive) return;
        RECT r = tracked_rect(w, r0, hit, x - start.x, y - start.y);
        MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
    };
    InputFilter filter = [&](const Event& e) {
        if (done) return false;
        if (e.kind == Event::Move) {
            follow(e.x, e.y);
            return true;
        }
        if (e.kind == Event::Button) {
            if (!e.down) {
                follow(e.x, e.y);
                done = true;
            }
            return true;
        }
        if (e.kind == Event::Key) {
            if (e.down && e.vk == VK_ESCAPE) {
                if (w->alive) MoveWindow(w, r0.left, r0.top, r0.right - r0.left, r0.bottom - r0.top, 1);
                done = true;
            }
            return true;
        }
        return e.kind == Event::Char || e.kind == Event::Wheel;
    };
    ReleaseCapture();
    l.filters.push_back(&filter);
    ++l.modal_depth;
    l.tracking_cursor = sizing_cursor(hit);
    struct Pop {
        Loop& l;
        ~Pop() {
            l.filters.pop_back();
            --l.modal_depth;
            l.tracking_cursor.reset();
            refresh_cursor();
        }
    } pop{l};
    refresh_cursor();
    call_proc(w, WM_ENTERSIZEMOVE, 0, 0);
    while (!done && w->alive && !loop_ending()) {
        user::do_events();
        if (done || !w->alive || loop_ending()) break;
        if (!wait_for_events()) break;
    }
    if (w->alive) call_proc(w, WM_EXITSIZEMOVE, 0, 0);
}
}  // namespace

void move_loop(Window* w, LRESULT hit) {
    modal_wait([&] { track_move(w, hit); });
}

void push_filter(InputFilter* f) {
    loop().filters.push_back(f);
    ++loop().modal_depth;
}
void pop_filter() {
    loop().filters.pop_back();
    --loop().modal_depth;
}
void reset_queue() {
    Loop& l = loop();
    l.queue.clear();
    l.timers.clear();
    l.quit = false;
    l.quit_code = 0;
    l.terminating = false;
    l.end_begun = false;
    l.ending = false;
    l.close_requested = false;
    l.exit_when_ready = false;
    g_signalled.store(false);
    {
        std::lock_guard lock(g_posted_mutex);
        g_posted.clear();
        g_tasks_posted.store(false);
    }
    std::fill(std::begin(l.key_down), std::end(l.key_down), false);
    l.last_click_button = -1;
    l.override_cursor.reset();
    l.tracking_cursor.reset();
    l.shown_cursor = nullptr;
}
POINT cursor_pos() {
    return loop().cursor;
}
bool key_is_down(int vk) {
    return vk > 0 && vk < 256 && loop().key_down[vk];
}

}  // namespace user::detail

namespace user {

void do_events() {
    Loop& l = loop();
    DispatchScope scope;
    notice_termination();
    // After a palette change on a palette display every window paints again, so that
    // what it shows maps to the new palette (the windows' answer to the change).
    static unsigned palette_seen = gdi::system_palette_generation();
    if (gdi::system_palette_generation() != palette_seen) {
        palette_seen = gdi::system_palette_generation();
        if (gdi::palette_display()) {
            InvalidateRect(nullptr, nullptr, 1);
            invalidate_screen();
        }
    }
    run_posted_tasks();
    host().poll();
    size_t n = l.queue.size();
    for (size_t i = 0; i < n && !l.queue.empty(); ++i) {
        Event e = l.queue.front();
        l.queue.pop_front();
        guarded([&] { dispatch(e); });
    }
    fire_due_timers();
    if (std::exchange(l.close_requested, false) && l.on_close) guarded(l.on_close);
    guarded([] { paint_pending(); });
    present();
}

int run_message_loop() {
    Loop& l = loop();
    ++l.loop_depth;
    struct Depth {
        Loop& l;
        ~Depth() { --l.loop_depth; }
    } depth{l};
    // A nested loop ends on a termination request too, as any modal wait does; the
    // outermost one delivers it, also when it ended a modal wait inside this loop's work.
    auto ends = [&] { return l.quit || (l.loop_depth > 1 && l.terminating); };
    try {
        while (!ends()) {
            try {
                if (l.loop_depth == 1) deliver_termination();
                if (ends()) break;
                do_events();
                if (l.loop_depth == 1 && l.exit_when_ready) {
                    // do_events painted and presented the screen the user now sees.
                    std::fflush(nullptr);
                    std::_Exit(0);
                }
                if (l.loop_depth == 1) deliver_termination();
                if (ends()) break;
                if (!wait_for_events()) break;
            } catch (const TerminationUnwind&) {
                if (l.loop_depth > 1) throw;
            }
        }
    } catch (const rt::EndProgram& e) {
        if (l.loop_depth > 1) throw;
        l.quit = false;
        return e.exit_code;
    }
    if (l.loop_depth > 1 && l.terminating && !l.quit && !l.ending) throw TerminationUnwind{};
    int code = l.quit_code;
    if (l.loop_depth == 1) {
        l.quit = false;
        l.quit_code = 0;
    }
    return code;
}

void startup_finished() {
    const char* exit = std::getenv("TOLVAR_EXIT_WHEN_READY");
    if (exit && std::string(exit) == "1") loop().exit_when_ready = true;
}

bool presents_held() {
    return loop().presents_held > 0 && loop().modal_depth == 0;
}

HoldPresents::HoldPresents() {
    if (loop().presents_held++ == 0) loop().hold_began = tick_count();
}
HoldPresents::~HoldPresents() {
    --loop().presents_held;
    refresh_cursor();
}

namespace {
// The wait of run_modal: until the window goes, the program quits or a termination request
// ends it.
void wait_modally(HWND hwnd, std::vector<HWND>& disabled, Window* was_active,
                  const std::string& shown_words) {
    Loop& l = loop();
    ++l.modal_depth;
    ModalWindow waiting(hwnd);
    {
        struct Restore {
            Loop& l;
            std::vector<HWND>& disabled;
            Window* was_active;
            ~Restore() {
                --l.modal_depth;
                for (HWND t : disabled)
                    if (IsWindow(t)) EnableWindow(t, 1);
                if (was_active && win(was_active) && shows(was_active) && !state().active)
                    set_active(was_active, WA_ACTIVE);
            }
        } restore{l, disabled, was_active};
        while (IsWindow(hwnd) && IsWindowVisible(hwnd) && !loop_ending()) {
            do_events();
            if (!IsWindow(hwnd) || !IsWindowVisible(hwnd) || loop_ending()) break;
            if (!wait_for_events()) {
                std::string line = "A modal window waits for input that cannot come; it is left open.";
                if (!shown_words.empty()) line += " It says: " + shown_words;
                for (char& c : line)
                    if (c == '\r' || c == '\n') c = ' ';
                report_error(line);
                break;
            }
        }
    }
}
}  // namespace

void run_modal(HWND hwnd, bool disable_others, const std::string& shown_words) {
    Window* w = win(hwnd);
    // While the program ends on a request nobody answers: the window is left as it is.
    if (!w || loop().ending) return;
    Window* was_active = state().active;
    std::vector<HWND> disabled;
    if (disable_others) {
        for (Window* t : state().top_levels) {
            bool owned_by = false;
            for (Window* o = t; o; o = o->owner)
                if (o == w) owned_by = true;
            if (!owned_by && !(t->style & WS_DISABLED)) disabled.push_back(t);
        }
        for (HWND t : disabled) EnableWindow(t, 0);
    }
    modal_wait([&] { wait_modally(hwnd, disabled, was_active, shown_words); });
}

ModalWindow::ModalWindow(HWND hwnd) : hwnd_(hwnd) {
    Window* w = win(hwnd);
    if (!w) return;
    state().modal.push_back(w);
    restack();
}

ModalWindow::~ModalWindow() {
    auto& modal = state().modal;
    // Its window may be gone: the entry is found by its address, never read.
    auto it = std::find(modal.rbegin(), modal.rend(), reinterpret_cast<Window*>(hwnd_));
    if (it != modal.rend()) modal.erase(std::next(it).base());
}

void set_termination_handler(std::function<void()> handler) {
    Loop& l = loop();
    l.on_terminate = std::move(handler);
    open_wake_pipe();
    struct sigaction sa {};
    sa.sa_handler = on_termination_signal;
    sa.sa_flags = SA_RESTART;  // reads and writes in progress go on; waits end early
    sigemptyset(&sa.sa_mask);
    // SIGHUP is what a program gets when the terminal it was started from closes: its work is
    // kept as at any other end. A signal ignored at start (nohup) stays ignored.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

void end_at_once() {
    Loop& l = loop();
    if (!l.on_terminate) return;
    l.ending = true;
    l.terminating = true;
    l.end_begun = true;
    try {
        l.on_terminate();
    } catch (...) {
        // The handler ends by throwing its end of the program; the caller ends it.
    }
}

void set_close_handler(std::function<void()> handler) {
    loop().on_close = std::move(handler);
}

void request_close() {
    Loop& l = loop();
    if (l.on_close) {
        l.close_requested = true;
        return;
    }
    for (HWND w : top_level_windows())
        if (IsWindowVisible(w) && !GetParent(w)) PostMessageA(w, WM_CLOSE, 0, 0);
}

void request_termination() {
    g_signalled.store(true);
}

bool termination_pending() {
    return g_signalled.load() || loop().terminating;
}

bool end_begun() {
    return g_signalled.load() || loop().end_begun;
}

void set_unblocker(void (*unblock)()) {
    static std::once_flag made;
    if (unblock)
        std::call_once(made, [] {
            struct sigaction sa {};
            sa.sa_handler = on_unblock_timer;
            sa.sa_flags = SA_RESTART;
            sigemptyset(&sa.sa_mask);
            sigaction(SIGRTMIN, &sa, nullptr);
            sigevent event{};
            event.sigev_notify = SIGEV_SIGNAL;
            event.sigev_signo = SIGRTMIN;
            if (timer_create(CLOCK_MONOTONIC, &event, &g_unblock_timer) == 0)
                g_unblock_timer_made.store(true);
        });
    g_unblock.store(unblock);
    if (!unblock) set_unblock_timer(false);
}

bool ending_on_request() {
    return loop().ending;
}

void run_unattended(const std::function<void()>& steps) {
    struct Ending {
        Loop& l;
        bool was;
        ~Ending() { l.ending = was; }
    } ending{loop(), loop().ending};
    ending.l.ending = true;
    steps();
}

void report_unshown_message(const std::string& title, const std::string& text, const std::string& answer) {
    std::string line = title.empty() ? text : title + ": " + text;
    if (!answer.empty()) line += " [Answered " + answer + ": the program is ending.]";
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    report_error(line);
}

int termination_wake_fd() {
    return g_wake_pipe[0];
}

void post_from_thread(std::function<void()> task) {
    open_wake_pipe();
    {
        std::lock_guard lock(g_posted_mutex);
        g_posted.push_back(std::move(task));
    }
    g_tasks_posted.store(true);
    if (g_wake_pipe[1] >= 0) {
        char b = 1;
        [[maybe_unused]] ssize_t n = ::write(g_wake_pipe[1], &b, 1);
    }
}

int next_timer_due_in() {
    return next_timer_in();
}
bool quit_requested() {
    return loop().quit;
}
int quit_code() {
    return loop().quit_code;
}
int modal_depth() {
    return loop().modal_depth;
}
void set_error_reporter(std::function<void(const std::string&)> reporter) {
    loop().reporter = std::move(reporter);
}

void reset() {
    destroy_all_windows();
    reset_menus();
    reset_queue();
    reset_clipboard();
    State& s = state();
    s.capture = s.focus = s.active = nullptr;
    s.screen_dirty.clear();
    invalidate_screen();
}

void input_mouse_move(int x, int y) {
    Event e;
    e.kind = Event::Move;
    e.x = x;
    e.y = y;
    push(e);
}
void input_mouse_button(MouseButton button, bool down, int x, int y) {
    Event e;
    e.kind = Event::Button;
    e.button = button;
    e.down = down;
    e.x = x;
    e.y = y;
    push(e);
}
void input_mouse_wheel(int delta, int x, int y) {
    Event e;
    e.kind = Event::Wheel;
    e.delta = delta;
    e.x = x;
    e.y = y;
    push(e);
}
void input_key(int vk, bool down) {
    Event e;
    e.kind = Event::Key;
    e.vk = vk;
    e.down = down;
    push(e);
}
void input_char(unsigned char ch, bool not_held) {
    Event e;
    e.kind = Event::Char;
    e.vk = ch;
    e.not_held = not_held && ch == '?';
    push(e);
}
bool typed_char_not_held() {
    return loop().char_not_held;
}
void input_activate_app(bool active) {
    Event e;
    e.kind = Event::ActivateApp;
    e.down = active;
    push(e);
}
bool input_pending() {
    return !loop().queue.empty();
}

void send_keys(const std::string& keys) {
    static const std::map<std::string, std::pair<int, int>> names = {
        {"ESC", {VK_ESCAPE, 27}},    {"ESCAPE", {VK_ESCAPE, 27}}, {"ENTER", {VK_RETURN, 13}},
        {"TAB", {VK_TAB, 9}},        {"BS", {VK_BACK, 8}},        {"BKSP", {VK_BACK, 8}},
        {"BACKSPACE", {VK_BACK, 8}}, {"PGDN", {VK_NEXT, 0}},      {"PGUP", {VK_PRIOR, 0}},
        {"HOME", {VK_HOME, 0}},      {"END", {VK_END, 0}},        {"UP", {VK_UP, 0}},
        {"DOWN", {VK_DOWN, 0}},      {"LEFT", {VK_LEFT, 0}},      {"RIGHT", {VK_RIGHT, 0}},
        {"DEL", {VK_DELETE, 0}},     {"DELETE", {VK_DELETE, 0}},  {"INS", {VK_INSERT, 0}},
        {"INSERT", {VK_INSERT, 0}},
    };
    std::vector<int> mods;
    auto type = [&](int vk, int ch) {
        for (int m : mods) input_key(m, true);
        input_key(vk, true);
        if (ch) input_char(static_cast<unsigned char>(ch));
        input_key(vk, false);
        for (auto it = mods.rbegin(); it != mods.rend(); ++it) input_key(*it, false);
        mods.clear();
    };
    auto vk_of_char = [](unsigned char c) {
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<int>(c);
        return 0xBA;  // an OEM key
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        char c = keys[i];
        if (c == '+') {
            mods.push_back(VK_SHIFT);
            continue;
        }
        if (c == '^') {
            mods.push_back(VK_CONTROL);
            continue;
        }
        if (c == '%') {
            mods.push_back(VK_MENU);
            continue;
        }
        if (c == '~') {
            type(VK_RETURN, 13);
            continue;
        }
        if (c == '{') {
            size_t close = keys.find('}', i + 2);  // "{}}" names the brace itself
            if (close == std::string::npos) break;
            std::string name = keys.substr(i + 1, close - i - 1);
            i = close;
            int repeat = 1;
            if (auto sp = name.find(' '); sp != std::string::npos) {
                repeat = std::max(0, std::min(1000, std::atoi(name.c_str() + sp + 1)));
                name.resize(sp);
            }
            std::string up;
            for (char ch : name) up += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            std::vector<int> saved = mods;
            for (int r = 0; r < repeat; ++r) {
                mods = saved;
                if (auto it = names.find(up); it != names.end()) {
                    type(it->second.first, it->second.second);
                } else if (up.size() >= 2 && up[0] == 'F' &&
                           std::isdigit(static_cast<unsigned char>(up[1]))) {
                    int n = std::atoi(up.c_str() + 1);
                    if (n >= 1 && n <= 16) type(VK_F1 + n - 1, 0);
                } else if (name.size() == 1) {
                    type(vk_of_char(static_cast<unsigned char>(name[0])),
                         static_cast<unsigned char>(name[0]));
                }
            }
            mods.clear();
            continue;
        }
        type(vk_of_char(static_cast<unsigned char>(c)), static_cast<unsigned char>(c));
    }
}

CursorRef stock_cursor(CursorShape shape) {
    static std::map<CursorShape, CursorRef> stock;
    auto& c = stock[shape];
    if (!c) {
        auto made = std::make_shared<Cursor>();
        made->shape = shape;
        made->width = made->height = 32;
        c = made;
    }
    return c;
}

CursorRef make_cursor(int width, int height, int hot_x, int hot_y, std::vector<uint32_t> argb) {
    auto c = std::make_shared<Cursor>();
    c->shape = CursorShape::Custom;
    c->width = width;
    c->height = height;
    c->hot_x = hot_x;
    c->hot_y = hot_y;
    if (argb.size() != static_cast<size_t>(std::max(width, 0)) * std::max(height, 0))
        return stock_cursor(CursorShape::Arrow);
    c->argb = std::move(argb);
    return c;
}

void set_window_cursor(HWND hwnd, CursorRef cursor) {
    if (Window* w = win(hwnd)) w->cursor = std::move(cursor);
    refresh_cursor();
}

void set_override_cursor(CursorRef cursor) {
    loop().override_cursor = std::move(cursor);
    refresh_cursor();
}

CursorRef current_cursor() {
    Loop& l = loop();
    if (l.override_cursor) return l.override_cursor;
    if (l.tracking_cursor) return l.tracking_cursor;
    if (l.modal_depth == 0 || state().capture) {
        Window* w = state().capture ? state().capture : win(hit_window(l.cursor));
        // Over the sizing frame of a window that takes input: the pointer of that edge.
        if (w && !state().capture && is_top_level(w) && enabled_chain(w))
            if (CursorRef edge = sizing_cursor(frame_hit_test(w, l.cursor))) return edge;
        for (; w; w = w->parent)
            if (w->cursor) return w->cursor;
    }
    return stock_cursor(CursorShape::Arrow);
}

uint32_t tick_count() {
    return host().now_ms();
}

void set_screen(const ScreenSettings& settings) {
    ScreenSettings s = settings;
    s.width = std::clamp(s.width, 64, 16384);
    s.height = std::clamp(s.height, 64, 16384);
    s.bits_per_pixel = std::clamp(s.bits_per_pixel, 1, 32);
    s.twips_per_pixel = std::clamp(s.twips_per_pixel, 1, 1440);
    screen_settings() = s;
    invalidate_screen();
}
const ScreenSettings& screen() {
    return screen_settings();
}

void install_host(Host* h) {
    host_ptr() = h ? h : default_host();
    loop().shown_cursor = nullptr;
    invalidate_screen();
}
Host& host() {
    return *host_ptr();
}

}  // namespace user

// ---- Win32 entry points ---------------------------------------------------------------

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc || !win(hwnd)) return 0;
    DispatchScope scope;
    return proc(hwnd, msg, wp, lp);
}

LRESULT CallWindowProcA(LONG_PTR proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProcA(reinterpret_cast<WNDPROC>(proc), hwnd, msg, wp, lp);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = win(hwnd);
    if (!w) return 0;
    return call_proc(w, msg, wp, lp);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd && !win(hwnd)) return 0;
    Event e;
    e.kind = Event::Posted;
    e.hwnd = hwnd;
    e.msg = msg;
    e.wp = wp;
    e.lp = lp;
    push(e);
    return 1;
}

void PostQuitMessage(int exit_code) {
    loop().quit = true;
    loop().quit_code = exit_code;
}

UINT RegisterWindowMessageA(const char* name) {
    if (!name || !*name) return 0;
    std::string key;
    for (const char* p = name; *p; ++p)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    auto& m = loop().registered;
    auto it = m.find(key);
    if (it != m.end()) return it->second;
    if (m.size() >= 0x3FFF) return 0;
    UINT id = 0xC000 + static_cast<UINT>(m.size());
    m.emplace(key, id);
    return id;
}

HWND SetCapture(HWND hwnd) {
    State& s = state();
    Window* w = win(hwnd);
    Window* old = s.capture;
    if (!w) return old;
    s.capture = w;
    if (old && old != w && old->alive) call_proc(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(w));
    return old;
}

BOOL ReleaseCapture() {
    State& s = state();
    Window* old = s.capture;
    s.capture = nullptr;
    if (old && old->alive) call_proc(old, WM_CAPTURECHANGED, 0, 0);
    return 1;
}

HWND GetCapture() {
    return state().capture;
}

HWND SetFocus(HWND hwnd) {
    State& s = state();
    Window* w = win(hwnd);
    if (hwnd && !w) return nullptr;
    if (w && (!shows(w) || !enabled_chain(w))) return nullptr;
    if (w && s.active != top_of(w)) set_active(top_of(w), WA_ACTIVE);
    Window* old = s.focus;
    if (old == w) return old;
    s.focus = w;
    if (old && old->alive) call_proc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(w), 0);
    if (w && s.focus == w) call_proc(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return state().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    Window* w = win(hwnd);
    HWND old = state().active;
    if (!w) return old;
    set_active(top_of(w), WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return state().active;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return 0;
    *point = loop().cursor;
    return 1;
}

BOOL SetCursorPos(int x, int y) {
    x = std::clamp(x, 0, user::screen().width - 1);
    y = std::clamp(y, 0, user::screen().height - 1);
    loop().cursor = POINT{x, y};
    user::host().warp_mouse(x, y);
    user::input_mouse_move(x, y);
    return 1;
}

SHORT GetKeyState(int vk) {
    return key_is_down(vk) ? static_cast<SHORT>(0x8000) : 0;
}

UINT GetDoubleClickTime() {
    return 500;
}

BOOL MessageBeep(UINT) {
    user::host().beep();
    return 1;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    Loop& l = loop();
    if (hwnd && !win(hwnd)) return 0;
    if (!hwnd) {
        auto it = std::find_if(l.timers.begin(), l.timers.end(),
                               [id](const Timer& t) { return !t.hwnd && t.id == id; });
        if (id == 0 || it == l.timers.end()) id = ++l.next_timer_id;
    }
    UINT elapse = std::max<UINT>(elapse_ms, 1);
    auto it = std::find_if(l.timers.begin(), l.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.elapse = elapse;
    t.due = user::tick_count() + elapse;
    t.proc = proc;
    t.serial = ++l.timer_serial;
    if (it != l.timers.end())
        *it = t;
    else
        l.timers.push_back(t);
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& v = loop().timers;
    auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) return 0;
    v.erase(it);
    return 1;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCHITTEST:
            return frame_hit_test(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        case WM_NCLBUTTONDOWN:
            if (wp == HTCAPTION || sizing_cursor(static_cast<LRESULT>(wp)))
                move_loop(w, static_cast<LRESULT>(wp));
            if (wp == HTCLOSE) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            if (wp == HTMINBUTTON) SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return 0;
        case WM_SYSCOMMAND:
            switch (wp & 0xFFF0) {
                case SC_CLOSE:
                    SendMessageA(hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hwnd, SW_MAXIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    break;
                case SC_MOVE:
                    move_loop(w, HTCAPTION);
                    break;
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCPAINT:
            draw_frame(w);
            return 0;
        case WM_ERASEBKGND:
            return default_erase(w);
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE) {
                Window* f = state().focus;
                while (f && f != w) f = f->parent;
                if (!f) SetFocus(hwnd);
            }
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_SETTEXT:
            return SetWindowTextA(hwnd, reinterpret_cast<const char*>(lp));
        case WM_GETTEXT:
            return GetWindowTextA(hwnd, reinterpret_cast<char*>(lp), static_cast<int>(wp));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->title.size());
        case WM_MOUSEWHEEL:
            if (w->parent) return SendMessageA(w->parent, msg, wp, lp);
            return 0;
        default:
            return 0;
    }
}

int GetSystemMetrics(int index) {
    const auto& s = user::screen();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return s.width;
        case SM_CYSCREEN:
            return s.height;
        case SM_CYFULLSCREEN:
            return s.height - 18;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 16;
        case SM_CYCAPTION:
            return 18;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 19;
        case SM_SWAPBUTTON:
            return 0;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CMOUSEBUTTONS:
            return 3;
        default:
            return 0;
    }
}

DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_BACKGROUND:
            return RGB(0, 128, 128);
        case COLOR_ACTIVECAPTION:
        case COLOR_HIGHLIGHT:
            return RGB(0, 0, 128);
        case COLOR_INACTIVECAPTION:
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return RGB(128, 128, 128);
        case COLOR_WINDOW:
        case COLOR_CAPTIONTEXT:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_WINDOWFRAME:
        case COLOR_MENUTEXT:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
            return 0;
        case COLOR_SCROLLBAR:
        case COLOR_MENU:
        case COLOR_BTNFACE:
            return RGB(192, 192, 192);
        default:
            return 0;
    }
}
