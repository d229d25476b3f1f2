// The headless backend: a virtual clock, input from tests, the screen as PNG.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/display/display.h"
#include "platform/gdi/png.h"
#include "platform/runtime/datetime.h"

namespace display {

Headless::Headless(const Settings& s) {
    settings_ = s;
    // Dates go on from the real time at start, moving with the virtual clock.
    int64_t wall0 = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    int64_t tick0 = clock_;
    rt::set_tick_source([this] { return clock_; });
    rt::set_clock([this, wall0, tick0] { return wall0 + (clock_ - tick0); });
}

Headless::~Headless() {
    rt::reset_tick_source();
    rt::reset_clock();
}

void Headless::advance(int ms) {
    if (ms < 0) return;
    int64_t target = clock_ + ms;
    for (;;) {
        int next = user::next_timer_due_in();
        if (next < 0 || clock_ + next > target) break;
        clock_ += next;
        user::do_events();
        if (user::next_timer_due_in() == 0) {
            // a timer due again at once (interval shorter than a step): let time move
            if (clock_ >= target) break;
            ++clock_;
        }
    }
    clock_ = target;
    user::do_events();
}

bool Headless::wait(int timeout_ms) {
    if (!idle_.empty()) {
        auto action = std::move(idle_.front());
        idle_.erase(idle_.begin());
        idle_spent_ = 0;
        action();
        return true;
    }
    // Only a loop that waits for an answer (a modal window, a menu) can wait in vain; the
    // main loop waits for its timers as long as they run, as on a real screen, so the time
    // it skips counts against no loop.
    if (user::modal_depth() == 0) {
        idle_spent_ = 0;
        if (real_time_waits_ && timeout_ms > 0) {
            sleep_until_due(timeout_ms);
            return true;
        }
    }
    if (timeout_ms < 0 || idle_spent_ + timeout_ms > idle_limit_) {
        idle_spent_ = 0;
        return false;
    }
    idle_spent_ += timeout_ms;
    clock_ += timeout_ms;
    return true;
}

// Sleeps until the next timer is due or a termination signal arrives, and moves the
// virtual clock on by the time that passed.
void Headless::sleep_until_due(int timeout_ms) {
    const auto began = std::chrono::steady_clock::now();
    pollfd wake{user::termination_wake_fd(), POLLIN, 0};
    int woke = 0;
    if (wake.fd >= 0) {
        woke = ::poll(&wake, 1, timeout_ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    }
    const auto slept =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    // A full wait brings the timer due; one ended early by a signal moves the time it took.
    clock_ += woke == 0 ? timeout_ms : std::min<int64_t>(slept.count(), timeout_ms);
}

void Headless::mouse_move(int x, int y) {
    user::input_mouse_move(x, y);
}
void Headless::mouse_down(int x, int y, user::MouseButton b) {
    user::input_mouse_move(x, y);
    user::input_mouse_button(b, true, x, y);
}
void Headless::mouse_up(int x, int y, user::MouseButton b) {
    user::input_mouse_button(b, false, x, y);
}
void Headless::click(int x, int y, user::MouseButton b) {
    mouse_down(x, y, b);
    mouse_up(x, y, b);
}

void Headless::key_down(int vk) {
    user::input_key(vk, true);
}
void Headless::key_up(int vk) {
    user::input_key(vk, false);
}

void Headless::key(int vk) {
    key_down(vk);
    int ch = 0;
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK || vk == VK_SPACE)
        ch = vk;
    else if (vk >= '0' && vk <= '9')
        ch = vk;
    else if (vk >= 'A' && vk <= 'Z' && GetKeyState(VK_CONTROL) < 0)
        ch = vk - 'A' + 1;  // with Ctrl a letter types its control character, as a keyboard does
    else if (vk >= 'A' && vk <= 'Z')
        ch = GetKeyState(VK_SHIFT) < 0 ? vk : vk - 'A' + 'a';
    if (ch) user::input_char(static_cast<unsigned char>(ch));
    key_up(vk);
}

void Headless::type(const std::string& cp1252) {
    for (char c : cp1252) {
        unsigned char u = static_cast<unsigned char>(c);
        int vk = (u >= 'a' && u <= 'z')                                           ? u - 'a' + 'A'
                 : ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') ? u
                                                                                  : 0xBA;
        key_down(vk);
        user::input_char(u);
        key_up(vk);
    }
}

void Headless::on_idle(std::function<void()> action) {
    idle_.push_back(std::move(action));
}

bool Headless::save_screen_png(const std::string& path) {
    user::invalidate_screen();
    user::compose_screen();
    return gdi::save_png(user::screen_surface(), path);
}

}  // namespace display
