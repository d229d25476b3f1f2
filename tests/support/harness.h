// Program tests on the headless display backend: the form run time and window layer
// run with a virtual clock that only moves when the test advances it; input is injected at the
// screen position of a control found by name ("chapter.Text1", "form.Control(3)");
// modal forms and message boxes are answered by actions registered in advance; the
// screen is saved as PNG and compared with a tolerance.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/user/user.h"

namespace forms::harness {

struct ScreenSetup {
    int width = 800, height = 600, bits_per_pixel = 32, twips_per_pixel = 15;
};

class Program {
  public:
    explicit Program(ScreenSetup screen = {});
    ~Program();
    Program(const Program&) = delete;

    // ---- Time -------------------------------------------------------------------------
    // Moves the virtual clock on by `ms`, running every timer when it falls due and the
    // events it causes.
    void advance(uint32_t ms);
    // Runs what is pending now, without moving the clock.
    void pump();
    uint32_t now() const;

    // ---- Finding things -------------------------------------------------------------------
    // "form.Control" or "form.Control(3)"; the form must be loaded. Fails the test
    // (rt::Error 340 / 424) when there is no such control.
    Control& control(std::string_view path);
    Form& loaded_form(std::string_view name);
    // Centre of a control on the screen, in pixels.
    POINT screen_point(const Control& c, int x = -1, int y = -1);

    // ---- Input -------------------------------------------------------------------------------
    // A click (press and release) at (x, y) pixels of the control, its centre by default.
    void click(std::string_view path, int x = -1, int y = -1, user::MouseButton b = user::MouseButton::Left);
    void double_click(std::string_view path, int x = -1, int y = -1);
    // Moves the pointer to (x, y) pixels of the control, its centre by default, no button held.
    void move_to(std::string_view path, int x = -1, int y = -1);
    // Turns the wheel `notches` notches (positive: away from the user) with the pointer at
    // (x, y) pixels of the control.
    void wheel(std::string_view path, int notches, int x = -1, int y = -1);
    // Press at `from`, move in steps to `to`, release (pixels of the control).
    void drag(std::string_view path, POINT from, POINT to, int steps = 4);
    // A press at `from`, moves in steps to `to` and the release, screen pixels, all queued
    // before the loop runs: a loop the press starts (moving or sizing a window) takes them.
    void drag_screen(POINT from, POINT to, int steps = 4);
    // Moves the pointer to a screen pixel and returns the pointer shape shown there.
    user::CursorShape pointer_at(POINT at);
    // Focuses the control (as a click would) and types the text; "\r" is Enter.
    void type(std::string_view path, std::string_view text);
    void key(int vk, bool shift = false);

    // ---- Modal forms -------------------------------------------------------------------------
    // The next time the form named `form_name` is shown modally, `action` runs on it
    // (it should close it: click a button, Unload). Registered actions are used once, in
    // order. A modal form shown with nothing registered is reported and closed with
    // Unload, so a test never hangs.
    void on_modal(std::string form_name, std::function<void(Form&)> action);
    // Runs on every modal form shown with no action registered for it, in place of closing
    // and reporting it (an empty action: back to that).
    void on_unregistered_modal(std::function<void(Form&)> action) { unregistered_ = std::move(action); }
    // The next message box is answered with this button (vbOK, vbYes, ...).
    void answer_msgbox(int16_t code);
    // Modal forms that showed with no answer registered (their names).
    const std::vector<std::string>& unanswered() const { return unanswered_; }

    // ---- Popup menus -------------------------------------------------------------------------
    // The next time a popup menu waits for input, its item is chosen with the keyboard: the
    // item at positions[0] of the menu, then (for a sub-menu) positions[1] of the sub-menu
    // it opens, and so on; Enter chooses the last.
    void choose_menu_item(std::vector<int> positions);
    // The next time a popup menu waits for input, `action` runs (look at the screen, press
    // keys); then the menu closes unchosen.
    void while_menu_open(std::function<void()> action);

    // ---- Screen ------------------------------------------------------------------------------
    bool save_screen(const std::string& png_path);
    // Fraction (0..1) of pixels whose colour differs from the PNG by more than
    // `tolerance` in a channel; 1 when the sizes differ or the file cannot be read.
    double screen_difference(const std::string& png_path, int tolerance = 8);
    // The colour of a screen pixel (after composing), 0x00RRGGBB.
    uint32_t screen_pixel(int x, int y);
    // The colours of a rectangle's screen pixels, row by row, composed once (0 outside).
    std::vector<uint32_t> screen_pixels(RECT r);
    // The whole screen composed once, for reading many pixels: at(x, y) is what screen_pixel
    // gives as long as nothing changes (composing the screen for each pixel of a loop was most
    // of some tests' time).
    struct Screen {
        RECT bounds{};
        std::vector<uint32_t> pixels;
        uint32_t at(int x, int y) const {
            return x < bounds.left || y < bounds.top || x >= bounds.right || y >= bounds.bottom
                       ? 0
                       : pixels[size_t(y) * size_t(bounds.right) + size_t(x)];
        }
    };
    Screen screen();

  private:
    void mouse(user::MouseButton b, bool down, POINT p);
    static HWND detail_host(const Control& c);
    struct Pending {
        std::string form;
        std::function<void(Form&)> action;
    };
    std::deque<Pending> pending_;
    std::vector<std::string> unanswered_;
    std::function<void(Form&)> unregistered_;
    int hook_id_ = 0;
    display::Headless* headless_ = nullptr;
};

// A Windows folder of the test's own, in a folder of the test's own in the temporary folder
// (the reader's own projects and tours folders lie beside the Windows folder): a program whose
// main window loads reads its settings there and writes them there, not in the home of whoever
// runs the tests. Removed with the object; set before the main window loads.
class OwnWindowsFolder {
  public:
    OwnWindowsFolder();
    ~OwnWindowsFolder();
    OwnWindowsFolder(const OwnWindowsFolder&) = delete;
    OwnWindowsFolder& operator=(const OwnWindowsFolder&) = delete;

  private:
    std::string folder_;
};

}  // namespace forms::harness
