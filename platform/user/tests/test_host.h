// A backend for the window layer's tests: a clock the test moves, no screen.
#pragma once

#include <gtest/gtest.h>

#include "platform/user/user.h"

namespace usertest {

class TestHost : public user::Host {
  public:
    uint32_t now = 1000;
    int waits_left = 1000;  // a loop that only waits ends after this many waits
    bool wait(int timeout_ms) override {
        if (timeout_ms < 0 || --waits_left < 0) return false;
        now += static_cast<uint32_t>(timeout_ms);
        return true;
    }
    uint32_t now_ms() override { return now; }
    std::string desktop_text;
    bool has_desktop = false;
    void set_clipboard_text(const std::string& utf8) override { desktop_text = utf8; }
    std::optional<std::string> clipboard_text() override {
        if (!has_desktop) return std::nullopt;
        return desktop_text;
    }
    const user::Cursor* cursor = nullptr;
    std::vector<user::CursorShape> shown_cursors;  // every pointer shown, in turn
    void show_cursor(const user::Cursor& c) override {
        cursor = &c;
        shown_cursors.push_back(c.shape);
    }
    std::vector<RECT> presented;  // the screen's areas presented, in turn
    void present(gdi::Surface&, const RECT& dirty) override { presented.push_back(dirty); }
};

// Each test starts with no windows, an empty queue and the test host installed.
class UserTest : public ::testing::Test {
  protected:
    TestHost host;
    std::vector<std::string> errors;
    void SetUp() override {
        user::reset();
        user::install_host(&host);
        user::set_screen(user::ScreenSettings{800, 600, 32, 15});
        user::set_error_reporter([this](const std::string& e) { errors.push_back(e); });
    }
    void TearDown() override {
        user::reset();
        user::set_error_reporter(nullptr);
        user::install_host(nullptr);
    }
    // A window with the given procedure, shown.
    HWND make(WNDPROC proc, HWND parent = nullptr, RECT r = RECT{10, 10, 110, 60}, DWORD style = 0,
              std::optional<COLORREF> bg = std::nullopt) {
        user::WindowSpec s;
        s.style = style | WS_VISIBLE | (parent && !(style & WS_POPUP) ? WS_CHILD : 0);
        s.parent = parent;
        s.x = r.left;
        s.y = r.top;
        s.width = r.right - r.left;
        s.height = r.bottom - r.top;
        s.proc = proc;
        s.background = bg;
        return user::create_window(s);
    }
};

}  // namespace usertest
