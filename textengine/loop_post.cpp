#include "textengine/loop_post.h"

#include <deque>

#include "platform/user/user.h"

namespace textengine {

namespace {
constexpr UINT kRunPosted = WM_USER + 0x7E1;

std::deque<std::function<void()>>& queue() {
    static auto& q = *new std::deque<std::function<void()>>;
    return q;
}

LRESULT notify_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != kRunPosted) return DefWindowProcA(hwnd, msg, wp, lp);
    if (queue().empty()) return 0;
    std::function<void()> work = std::move(queue().front());
    queue().pop_front();
    if (work) work();
    return 0;
}

// The hidden window; made again when the window system was reset. A handle of a window
// system that was reset may name another window by now: it is ours only with our procedure.
HWND notify_window() {
    static HWND hwnd = nullptr;
    if (!hwnd || !IsWindow(hwnd) ||
        GetWindowLongA(hwnd, GWL_WNDPROC) != reinterpret_cast<LONG_PTR>(&notify_proc)) {
        queue().clear();
        user::WindowSpec spec;
        spec.title = "text engine";
        spec.proc = notify_proc;
        hwnd = user::create_window(spec);
    }
    return hwnd;
}
}  // namespace

void post_to_loop(std::function<void()> work) {
    HWND hwnd = notify_window();
    queue().push_back(std::move(work));
    PostMessageA(hwnd, kRunPosted, 0, 0);
}

}  // namespace textengine
