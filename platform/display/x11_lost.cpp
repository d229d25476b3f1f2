#include "platform/display/x11_lost.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace display {

namespace {

std::atomic<_XDisplay*> g_main{nullptr};
std::atomic<int> g_main_fd{-1};
std::atomic<bool> g_main_lost{false};
// The program shut the main connection down itself (let_go_of_main_connection).
std::atomic<bool> g_let_go{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
// The window layer's: the termination handler run at once, and whether it runs already.
void (*g_end_now)() = nullptr;
bool (*g_ending)() = nullptr;

std::mutex g_side_mutex;
struct Side {
    _XDisplay* dpy;
    bool lost;
};
std::vector<Side> g_sides;

// Called by Xlib after the handler instead of exit(): the caller goes on, and its calls on
// the connection return at once from now on.
void return_to_caller(Display*, void*) {}

int on_lost_connection(Display* dpy) {
    {
        std::lock_guard hold(g_side_mutex);
        for (Side& s : g_sides)
            if (s.dpy == dpy) {
                s.lost = true;
                return 0;
            }
    }
    // Lost again, let go for a termination the loop has yet to take up, or lost while the
    // termination handler saves: the loop, or that handler, goes on.
    if (g_main_lost.exchange(true) || g_let_go.load() || (g_ending && g_ending())) return 0;
    if (g_end_now) g_end_now();
    _exit(0);
}

}  // namespace

void handle_lost_connections(void (*end_now)(), bool (*ending)()) {
    g_end_now = end_now;
    g_ending = ending;
    XSetIOErrorHandler(on_lost_connection);
}

void adopt_main_connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* main = info.info.x11.display;
    if (!main || g_main.exchange(main) == main) return;
    g_main_fd.store(ConnectionNumber(main));
    XSetIOErrorExitHandler(main, return_to_caller, nullptr);
}

bool main_connection_lost() {
    return g_main_lost.load() || g_let_go.load();
}

void let_go_of_main_connection() {
    const int fd = g_main_fd.load();
    if (fd < 0) return;
    g_let_go.store(true);
    ::shutdown(fd, SHUT_RDWR);
}

bool answers_within(SDL_Window* window, int ms) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    if (main_connection_lost()) return false;
    Display* dpy = info.info.x11.display;
    // An event sent to our own window with no mask comes back to us, whatever the window
    // selects: once it (or anything later) is read, the server has handled the request.
    XEvent probe{};
    probe.xclient.type = ClientMessage;
    probe.xclient.window = info.info.x11.window;
    probe.xclient.format = 32;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The request goes out once the connection has room: a server that does not read (what
    // earlier frames sent still waits there) leaves none, and the write would wait for it.
    pollfd room{ConnectionNumber(dpy), POLLOUT, 0};
    if (::poll(&room, 1, ms) != 1 || room.revents != POLLOUT) return false;
    const unsigned long sent = NextRequest(dpy);
    if (!XSendEvent(dpy, info.info.x11.window, False, NoEventMask, &probe)) return false;
    XFlush(dpy);
    for (;;) {
        // What has come is read without waiting (it may have come while the request went out).
        XEventsQueued(dpy, QueuedAfterReading);
        if (main_connection_lost()) return false;
        if (static_cast<long>(LastKnownRequestProcessed(dpy) - sent) >= 0) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left));
    }
}

void add_side_connection(_XDisplay* dpy) {
    if (!dpy) return;
    XSetIOErrorExitHandler(dpy, return_to_caller, nullptr);
    std::lock_guard hold(g_side_mutex);
    g_sides.push_back({dpy, false});
}

void remove_side_connection(_XDisplay* dpy) {
    std::lock_guard hold(g_side_mutex);
    g_sides.erase(std::remove_if(g_sides.begin(), g_sides.end(), [&](const Side& s) { return s.dpy == dpy; }),
                  g_sides.end());
}

bool side_connection_lost(_XDisplay* dpy) {
    std::lock_guard hold(g_side_mutex);
    for (const Side& s : g_sides)
        if (s.dpy == dpy) return s.lost;
    return false;
}

namespace {

std::mutex g_ignoring_lock;
_XDisplay* g_ignoring = nullptr;
int g_ignored = 0;
XErrorHandler g_handler_before = nullptr;

int ignore_errors_of_one(Display* d, XErrorEvent* e) {
    if (d == g_ignoring) {
        ++g_ignored;
        return 0;
    }
    return g_handler_before ? g_handler_before(d, e) : 0;
}

}  // namespace

IgnoredXErrors::IgnoredXErrors(_XDisplay* dpy) : dpy_(dpy) {
    g_ignoring_lock.lock();
    g_ignoring = dpy;
    g_ignored = 0;
    g_handler_before = XSetErrorHandler(&ignore_errors_of_one);
}

IgnoredXErrors::~IgnoredXErrors() {
    XSync(dpy_, False);
    XSetErrorHandler(g_handler_before);
    g_ignoring = nullptr;
    g_ignoring_lock.unlock();
}

bool IgnoredXErrors::failed() {
    XSync(dpy_, False);
    return g_ignored > 0;
}

}  // namespace display
