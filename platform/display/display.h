// Display backends: where the program's windows show and where input comes from.
//
//   headless  no window; a virtual clock that tests advance; input injected by tests;
//             the screen saved as PNG.
//   sdl       one SDL window showing the whole virtual screen (the program's windows,
//             moved, minimised and restored inside it); real mouse, keyboard, cursor
//             shapes and the desktop's text clipboard.
//
// Chosen at start from the environment:
//   TOLVAR_DISPLAY=headless|sdl   default: sdl, on the desktop that DISPLAY or
//                                 WAYLAND_DISPLAY names; a program runs headless only
//                                 when asked, and without a desktop it fails to start
//   TOLVAR_SCREEN=WIDTHxHEIGHT[xBITS]   default 1024x768x32 (8 emulates 256 colours); the
//                                 sdl backend takes the size from the desktop instead
//                                 (screen_for_desktop) when this names none
//   TOLVAR_TWIPS=15|12            twips per pixel; 12 is "large fonts". Default 15.
// A program may ask for the sdl window to fit its windows instead (Settings::fit_to_windows).
// These settings fill the window layer's screen and the drawing layer's screen facts
// (GetDeviceCaps, GetSystemMetrics).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/user/user.h"

namespace display {

struct Settings {
    int width = 1024;
    int height = 768;
    int bits_per_pixel = 32;
    int twips_per_pixel = 15;
    bool size_given = false;  // TOLVAR_SCREEN named the size
    // The sdl backend shows each of the program's shown windows as a desktop window of its
    // own, at its place on the desktop, with no frame, and nothing while none is shown (a
    // program of one small window, such as the launcher); only windows without an owner
    // get a task-bar entry. The screen is then the desktop's size unless TOLVAR_SCREEN
    // names one.
    bool fit_to_windows = false;
    std::string title = "Tolvar";  // the desktop window's title
};

// Settings from TOLVAR_SCREEN and TOLVAR_TWIPS; bad values keep the defaults.
Settings settings_from_env();

// The screen a program laid out for the screens of its day takes on a desktop of `width` x
// `height` pixels: the largest of 1024 x 768, 800 x 600 and 640 x 480 that the desktop holds
// whole, and 640 x 480 on a desktop smaller than all three.
struct ScreenSize {
    int width = 0, height = 0;
    bool operator==(const ScreenSize&) const = default;
};
ScreenSize screen_for_desktop(int width, int height);
// The backend name from TOLVAR_DISPLAY: "headless" only when it says so, else "sdl".
std::string backend_from_env();

// The sdl backend could not open its window; what() says why ("neither DISPLAY nor
// WAYLAND_DISPLAY is set", or the desktop's own reason).
class NoDisplay : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Backend : public user::Host {
  public:
    virtual const char* name() const = 0;
    const Settings& settings() const { return settings_; }
    std::string program_title() const override { return settings_.title; }
    // The program's full title once it knows it: its desktop windows carry it from now on
    // (an empty one keeps the title they have).
    void set_title(const std::string& title) {
        if (title.empty() || title == settings_.title) return;
        settings_.title = title;
        title_changed();
    }

  protected:
    virtual void title_changed() {}

    Settings settings_;
};

// Starts the backend chosen by the environment, or the named one ("headless", "sdl"),
// and installs it into the window layer. Starting again replaces the running one. Raises
// NoDisplay when the sdl backend cannot open its window (nothing is left running).
Backend& start();
Backend& start(const std::string& name, const Settings& settings);
// A program's start of its display: as start(), but when no window can be opened it says
// so on standard error ("<program>: no display could be opened: ...") and gives nothing;
// the program then ends with an error. A headless display waits in real time
// (Headless::set_real_time_waits).
Backend* start_for_program(std::string_view program, const std::string& name, const Settings& settings);
// Uninstalls and closes the running backend.
void stop();
Backend* current();

// The headless backend: a virtual clock and injected input.
class Headless : public Backend {
  public:
    explicit Headless(const Settings& s);
    ~Headless() override;
    const char* name() const override { return "headless"; }

    // Moves the virtual clock on by ms, stopping at each timer that falls due on the
    // way and running the loop there.
    void advance(int ms);
    int64_t now() const { return clock_; }
    // Moves the virtual clock on by ms without running the loop: the time a handler takes.
    void let_time_pass(int ms) { clock_ += std::max(ms, 0); }

    void mouse_move(int x, int y);
    void mouse_down(int x, int y, user::MouseButton b = user::MouseButton::Left);
    void mouse_up(int x, int y, user::MouseButton b = user::MouseButton::Left);
    void click(int x, int y, user::MouseButton b = user::MouseButton::Left);
    // A key pressed and released; Enter, Escape, Tab, Backspace and printable keys also
    // type their character (a letter with Ctrl down its control character).
    void key(int vk);
    void key_down(int vk);
    void key_up(int vk);
    void type(const std::string& cp1252);

    // Runs when a loop has nothing left to do (a modal dialog waiting for its answer):
    // the way tests answer dialogs they open. Run in order, one per idle moment.
    void on_idle(std::function<void()> action);
    // How much virtual time a loop waiting for an answer (a modal window, a menu) may skip
    // to its next timer before it counts as having nothing left to do (default 60 s); reset
    // whenever an idle action runs and whenever the main loop waits.
    void set_idle_advance_limit(int ms) { idle_limit_ = ms; }
    // A program's own run (start_for_program), where no test moves the clock: the main
    // loop's wait for its next timer passes in real time and sleeps (the virtual clock
    // follows), so that an idle program costs nothing; loops waiting for an answer still
    // skip to their timers. Off for tests, whose clock moves only when they move it.
    void set_real_time_waits(bool on) { real_time_waits_ = on; }

    bool save_screen_png(const std::string& path);
    user::CursorShape cursor() const { return cursor_; }
    std::string desktop_clipboard() const { return clipboard_; }
    void set_desktop_clipboard(const std::string& utf8) { clipboard_ = utf8; }
    std::string desktop_primary() const { return primary_; }
    int beeps() const { return beeps_; }

    // user::Host
    bool wait(int timeout_ms) override;
    uint32_t now_ms() override { return static_cast<uint32_t>(clock_); }
    void show_cursor(const user::Cursor& c) override { cursor_ = c.shape; }
    void beep() override { ++beeps_; }
    void set_clipboard_text(const std::string& utf8) override {
        clipboard_ = utf8;
        formats_.clear();
    }
    std::optional<std::string> clipboard_text() override {
        if (!formats_.empty()) return std::nullopt;  // our picture stands
        return clipboard_;
    }
    void set_primary_text(const std::string& utf8) override { primary_ = utf8; }
    void set_clipboard_formats(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& f) override {
        formats_ = f;
        clipboard_.clear();
    }
    // The picture formats last offered on the desktop's clipboard (media type, bytes).
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& desktop_clipboard_formats() const {
        return formats_;
    }

  private:
    void sleep_until_due(int timeout_ms);

    int64_t clock_ = 1000000;
    int idle_limit_ = 60000;
    int idle_spent_ = 0;
    bool real_time_waits_ = false;
    std::vector<std::function<void()>> idle_;
    user::CursorShape cursor_ = user::CursorShape::Arrow;
    std::string clipboard_, primary_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> formats_;
    int beeps_ = 0;
};

// The running headless backend, started (with the environment's screen settings) when
// another or none runs.
Headless& headless();

}  // namespace display
