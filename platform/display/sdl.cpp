// The SDL backend: one window showing the whole virtual screen (or, fitted, one desktop
// window per shown program window, at its place), real input translated into the window
// layer's input, cursor shapes and the desktop's text clipboard.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/x11_clipboard.h"
#include "platform/display/x11_focus.h"
#include "platform/display/x11_lost.h"
#include "platform/display/x11_pixels.h"
#include "platform/gdi/surface.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/pages.h"
#include "platform/runtime/text.h"
#include "platform/user/ready.h"
#include "platform/user/shown_screen.h"

namespace display {

namespace {

// How long the end's teardown waits for the desktop to answer before it leaves it as it is.
constexpr int kEndWaitMs = 2000;

int vk_of(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0:
            return 0x60;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_SEMICOLON:
            return 0xBA;
        case SDLK_EQUALS:
            return 0xBB;
        case SDLK_COMMA:
            return 0xBC;
        case SDLK_MINUS:
            return 0xBD;
        case SDLK_PERIOD:
            return 0xBE;
        case SDLK_SLASH:
            return 0xBF;
        default:
            return 0;
    }
}

user::MouseButton button_of(Uint8 b) {
    return b == SDL_BUTTON_RIGHT    ? user::MouseButton::Right
           : b == SDL_BUTTON_MIDDLE ? user::MouseButton::Middle
                                    : user::MouseButton::Left;
}

class Sdl : public Backend {
  public:
    explicit Sdl(const Settings& s) { settings_ = s; }
    ~Sdl() override {
        user::set_unblocker(nullptr);
        // A server that has gone, or that does not answer within a short while (stopped), is
        // left as it is: the program's work is kept by now, and the end does not wait for it.
        if (main_connection_lost() || !answers_within(any_window(), kEndWaitMs)) {
            (void)x11_pixels_.release();  // its connection is gone or does not answer
            for (auto* owner : {clipboard_.get(), primary_.get()})
                if (owner) owner->abandon();
            return;
        }
        x11_pixels_.reset();
        if (icon_) SDL_FreeSurface(icon_);
        if (custom_) SDL_FreeCursor(custom_);
        for (SDL_Cursor* c : system_)
            if (c) SDL_FreeCursor(c);
        for (Piece& p : pieces_) destroy(p);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open() {
        // SIGTERM, SIGINT and SIGHUP belong to the window layer's termination handler.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The software renderer: copying one screen-sized picture needs no graphics
        // driver, and loading one (a software OpenGL stack under a virtual X server) would
        // more than double the program's memory. TOLVAR_SDL_ACCELERATED=1 asks for the
        // driver's renderer instead.
        const char* accel = std::getenv("TOLVAR_SDL_ACCELERATED");
        accelerated_ = accel && std::string(accel) == "1";
        if (!accelerated_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // With no session bus to be found, SDL's D-Bus client would start one: it forks the
        // whole process to run dbus-launch, which (where installed) leaves a bus of its own
        // behind. What SDL asks a bus for (the screen saver, input methods) lives on the
        // desktop's own bus, so the client is told there is none while SDL starts (it does
        // not ask again); programs started later find the environment as it was.
        const bool no_session_bus = !session_bus_known();
        if (no_session_bus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (no_session_bus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (started != 0) return false;
        if (const char* d = SDL_GetCurrentVideoDriver(); d && std::strcmp(d, "x11") == 0) {
            handle_lost_connections([] { user::end_at_once(); }, user::ending_on_request);
            // A termination that finds the loop held in a write to a server that does not read.
            user::set_unblocker(&let_go_of_main_connection);
        }
        // When no desktop answers, SDL falls back to drawing off screen: nobody would see
        // the program then, unless SDL_VIDEODRIVER asked for that.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (driver && (!asked || !*asked) &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            const char* x = std::getenv("DISPLAY");
            const char* wl = std::getenv("WAYLAND_DISPLAY");
            if (x && *x)
                SDL_SetError("the desktop at DISPLAY=%s does not answer", x);
            else
                SDL_SetError("the desktop at WAYLAND_DISPLAY=%s does not answer", wl ? wl : "");
            return false;
        }
        if (settings_.fit_to_windows) {
            // The screen is the desktop; each program window shows as a desktop window of
            // its own when it shows (present).
            SDL_DisplayMode mode;
            if (!settings_.size_given && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w >= 64 &&
                mode.h >= 64) {
                settings_.width = mode.w;
                settings_.height = mode.h;
            }
            SDL_StartTextInput();
            return true;
        }
        // Without a size of its own the screen is the one of the day that the desktop holds:
        // an 800 x 600 desktop gets the 800 x 600 screen whole, not the middle of a larger one.
        if (SDL_DisplayMode mode; !settings_.size_given && SDL_GetDesktopDisplayMode(0, &mode) == 0 &&
                                  mode.w >= 64 && mode.h >= 64) {
            const ScreenSize chosen = screen_for_desktop(mode.w, mode.h);
            settings_.width = chosen.width;
            settings_.height = chosen.height;
        }
        window_ =
            SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings_.width, settings_.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!window_) return false;
        adopt_main_connection(window_);
        view_ = SDL_Rect{0, 0, settings_.width, settings_.height};
        fit_into_work_area();
        // Without the graphics driver, the screen's changed part goes to the desktop straight
        // from the screen (on X) or through the window's own pixels; a renderer that scales
        // the whole screen into the window is made once the window is sized.
        if (!accelerated_) {
            const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
            x11_pixels_ =
                X11Pixels::make(window_, static_cast<uint32_t>(GetRValue(desktop) << 16 |
                                                               GetGValue(desktop) << 8 | GetBValue(desktop)));
            if (x11_pixels_) {
                x11_pixels_->show_part(view_.x, view_.y, view_.w, view_.h);
                SDL_StartTextInput();
                return true;
            }
            if (SDL_Surface* pixels = window_surface()) {
                // The first frame writes the whole window: its pixels are backed now.
                rt::back_pages(pixels->pixels,
                               static_cast<size_t>(pixels->pitch) * static_cast<size_t>(pixels->h));
                SDL_StartTextInput();
                return true;
            }
        }
        if (!make_scaling_renderer()) return false;
        SDL_StartTextInput();
        return true;
    }

    const char* name() const override { return "sdl"; }

    void poll() override {
        if (silent()) return;
        // One read of what the desktop sent (SDL_PollEvent reads again at every call); none
        // when the wait has just read it all and no request went out since (see drained).
        if (!drained()) handle_pending();
        settle_focus();
    }

    bool wait(int timeout_ms) override {
        // The clipboard's requests are answered on its own thread: nothing here waits for them.
        if (silent()) return true;
        // On X the program sleeps until the server sends something, the loop's wake (a
        // termination signal) or the timeout: it costs nothing while nothing happens.
        // Elsewhere SDL waits, waking at least every 100 ms to notice a signal.
        const X11Connection connection = x11_connection(any_window());
        if (connection.fd < 0) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, timeout_ms < 0 ? 100 : std::min(timeout_ms, 100))) handle(e);
            settle_focus();
            return true;
        }
        // What the server sent meanwhile (read in while a request was sent or a reply waited
        // for) is handled before the program sleeps; nothing touches the connection in
        // between.
        if (drained() || !handle_pending()) {
            pollfd waits[2] = {{connection.fd, POLLIN, 0}, {user::termination_wake_fd(), POLLIN, 0}};
            ::poll(waits, waits[1].fd >= 0 ? 2 : 1, timeout_ms);
            handle_pending();
        }
        settle_focus();
        return true;
    }

    uint32_t now_ms() override { return static_cast<uint32_t>(rt::tick_ms()); }

    void present(gdi::Surface& screen, const RECT& dirty) override {
        if (silent()) return;
        screen.flush();
        if (settings_.fit_to_windows) {
            show_pieces(screen);
            return;
        }
        show_whole_screen_for_larger_windows();
        if (!renderer_) {
            // The first frame fills the whole window: what the window showed before it was
            // never drawn (an uncovering then was not redrawn, see redraw). On X the server
            // has filled it with the desktop's colour: only what differs from it is sent.
            const SDL_Rect r =
                shown_ ? SDL_Rect{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top}
                       : SDL_Rect{0, 0, settings_.width, settings_.height};
            if (x11_pixels_ && at_view_size()) {
                if (shown_) {
                    put_x11(screen, r);
                } else {
                    shown_ = true;
                    x11_pixels_->put_first(screen.row(0), screen.stride(), settings_.width, settings_.height);
                }
                return;
            }
            if (SDL_Surface* window = window_surface()) {
                shown_ = true;
                SDL_Rect part;
                if (SDL_IntersectRect(&r, &view_, &part)) {
                    copy_rect(screen, part, window, view_);
                    const SDL_Rect at{part.x - view_.x, part.y - view_.y, part.w, part.h};
                    SDL_UpdateWindowSurfaceRects(window_, &at, 1);
                }
                return;
            }
            if (!make_scaling_renderer()) return;
            SDL_UpdateTexture(texture_, nullptr, screen.row(0), screen.stride());
            redraw();
            return;
        }
        SDL_Rect r{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
        const uint8_t* base = reinterpret_cast<const uint8_t*>(screen.row(dirty.top)) + dirty.left * 4;
        SDL_UpdateTexture(texture_, &r, base, screen.stride());
        redraw();
    }

    // On X at the screen's size the windows' pixels go to the server as they are.
    bool present_windows(const std::vector<user::WindowPart>& parts,
                         const std::vector<RECT>& desktop) override {
        if (silent()) return true;
        if (settings_.fit_to_windows) return false;
        show_whole_screen_for_larger_windows();
        if (!x11_pixels_ || !at_view_size()) return false;
        // Before the first frame the server has filled the window with the desktop's colour.
        if (shown_)
            for (const RECT& r : desktop)
                x11_pixels_->clear(r.left, r.top, r.right - r.left, r.bottom - r.top);
        for (const user::WindowPart& p : parts)
            x11_pixels_->put_part(p.pixels->row(0), p.pixels->stride(), p.pixels->width(), p.pixels->height(),
                                  p.from.left, p.from.top, p.at.x, p.at.y, p.from.right - p.from.left,
                                  p.from.bottom - p.from.top);
        x11_pixels_->flush();
        shown_ = true;
        return true;
    }

    void show_cursor(const user::Cursor& c) override {
        if (silent()) return;
        if (c.shape == user::CursorShape::Custom && !c.argb.empty()) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(c.argb.data()), c.width, c.height,
                                                   32, c.width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (!s) return;
            SDL_Cursor* made = SDL_CreateColorCursor(s, c.hot_x, c.hot_y);
            SDL_FreeSurface(s);
            if (!made) return;
            SDL_SetCursor(made);
            if (custom_) SDL_FreeCursor(custom_);
            custom_ = made;
            return;
        }
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (c.shape) {
            case user::CursorShape::Wait:
                id = SDL_SYSTEM_CURSOR_WAIT;
                break;
            case user::CursorShape::AppStarting:
                id = SDL_SYSTEM_CURSOR_WAITARROW;
                break;
            case user::CursorShape::IBeam:
                id = SDL_SYSTEM_CURSOR_IBEAM;
                break;
            case user::CursorShape::Cross:
                id = SDL_SYSTEM_CURSOR_CROSSHAIR;
                break;
            case user::CursorShape::Hand:
                id = SDL_SYSTEM_CURSOR_HAND;
                break;
            case user::CursorShape::SizeAll:
                id = SDL_SYSTEM_CURSOR_SIZEALL;
                break;
            case user::CursorShape::SizeNS:
                id = SDL_SYSTEM_CURSOR_SIZENS;
                break;
            case user::CursorShape::SizeWE:
                id = SDL_SYSTEM_CURSOR_SIZEWE;
                break;
            case user::CursorShape::SizeNWSE:
                id = SDL_SYSTEM_CURSOR_SIZENWSE;
                break;
            case user::CursorShape::SizeNESW:
                id = SDL_SYSTEM_CURSOR_SIZENESW;
                break;
            case user::CursorShape::No:
                id = SDL_SYSTEM_CURSOR_NO;
                break;
            default:
                break;
        }
        if (!system_[id]) system_[id] = SDL_CreateSystemCursor(id);
        if (system_[id]) SDL_SetCursor(system_[id]);
    }

    void warp_mouse(int x, int y) override {
        if (silent()) return;
        if (settings_.fit_to_windows) {
            const SDL_Point at{x, y};
            for (const Piece& p : pieces_)
                if (SDL_PointInRect(&at, &p.rect))
                    SDL_WarpMouseInWindow(p.window, x - p.rect.x, y - p.rect.y);
            return;
        }
        if (at_view_size()) {
            SDL_WarpMouseInWindow(window_, x - view_.x, y - view_.y);
            return;
        }
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_WarpMouseInWindow(window_, x * ww / settings_.width, y * wh / settings_.height);
    }

    // On X the program's own selection owners offer text in the formats X programs ask for
    // (SDL's offer lacks STRING); elsewhere SDL's clipboard serves.
    void set_clipboard_text(const std::string& utf8) override {
        offer_text(clipboard_, "CLIPBOARD", utf8, &SDL_SetClipboardText);
    }
    void set_primary_text(const std::string& utf8) override {
        offer_text(primary_, "PRIMARY", utf8, &SDL_SetPrimarySelectionText);
    }
    static void offer_text(std::unique_ptr<X11Clipboard>& owner, const char* selection,
                           const std::string& utf8, int (*elsewhere)(const char*)) {
        if (!on_x11()) {
            elsewhere(utf8.c_str());
            return;
        }
        if (!owner) owner = std::make_unique<X11Clipboard>(selection);
        owner->offer_text(utf8);
    }
    static bool on_x11() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::string(driver) == "x11";
    }

    void set_icon(int width, int height, const std::vector<uint32_t>& argb) override {
        if (icon_) SDL_FreeSurface(icon_);
        icon_pixels_ = argb;
        icon_ = SDL_CreateRGBSurfaceWithFormatFrom(icon_pixels_.data(), width, height, 32, width * 4,
                                                   SDL_PIXELFORMAT_ARGB8888);
        if (!icon_) return;
        if (window_) SDL_SetWindowIcon(window_, icon_);
        for (const Piece& p : pieces_) SDL_SetWindowIcon(p.window, icon_);
    }

    void set_clipboard_formats(
        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats) override {
        // SDL's clipboard holds text only: on X the pictures have an owner of their own.
        if (!on_x11() || formats.empty()) return;
        if (!clipboard_) clipboard_ = std::make_unique<X11Clipboard>("CLIPBOARD");
        clipboard_->offer(formats);
    }

    std::optional<std::string> clipboard_text() override {
        // On X the clipboard's owner is asked (in pieces for a large text), the window kept
        // alive meanwhile; nobody owning it, or a paste that gave up, there is nothing to
        // paste. Elsewhere SDL's clipboard serves.
        if (on_x11()) {
            if (!clipboard_) clipboard_ = std::make_unique<X11Clipboard>("CLIPBOARD");
            const Paste paste = clipboard_->paste(paste_wait());
            using Outcome = Paste::Outcome;
            if (paste.outcome == Outcome::Own) return std::nullopt;
            if (paste.outcome == Outcome::Stalled)
                user::paste_failed(
                    "The program that holds the clipboard did not hand its text over in time: nothing "
                    "was pasted.");
            if (paste.outcome == Outcome::TooLarge)
                user::paste_failed("The text on the clipboard is larger than " +
                                   std::to_string(kPasteMaxBytes >> 20) + " MB: nothing was pasted.");
            return paste.text;
        }
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* t = SDL_GetClipboardText();
        if (!t) return std::nullopt;
        std::string s = t;
        SDL_free(t);
        return s;
    }

  private:
    // Nothing more goes to the desktop once it is lost or the program ends: a server that does
    // not read (stopped) would hold the end in a write, and the end shows nothing anyway.
    static bool silent() { return main_connection_lost() || user::end_begun(); }

    // While a paste waits for another program the window goes on: the desktop's events are
    // read (SDL answers the window manager's pings), input waits in the queue for after the
    // paste, and what was uncovered shows again. A termination ends the wait.
    PasteWait paste_wait() {
        PasteWait wait;
        wait.fds = {x11_connection(any_window()).fd, user::termination_wake_fd()};
        wait.serve = [this] {
            if (user::termination_pending() || main_connection_lost()) return false;
            // The loop's wake pipe, emptied as the loop empties it: the flags it wakes
            // for stay set, and the loop looks at them once the paste is over.
            if (const int fd = user::termination_wake_fd(); fd >= 0) {
                char buf[64];
                while (::read(fd, buf, sizeof buf) > 0) {
                }
            }
            if (user::termination_pending()) return false;
            // Read at each look: what woke the paste may wait on the connection itself.
            handle_pending();
            while (!drained() && handle_pending()) {
            }
            if (!user::presents_held()) user::present_screen();
            return true;
        };
        return wait;
    }

    // Whether the environment names a D-Bus session bus, or the usual socket of one exists.
    static bool session_bus_known() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address && *address) return true;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        return runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
    }

    void title_changed() override {
        if (silent()) return;
        if (window_) SDL_SetWindowTitle(window_, settings_.title.c_str());
        for (const Piece& p : pieces_) SDL_SetWindowTitle(p.window, settings_.title.c_str());
    }

    // A program window shown, fitted, as a desktop window of its own: no frame, at the
    // window's place, showing its part of the screen.
    struct Piece {
        HWND hwnd = nullptr;
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{0, 0, 0, 0};
    };

    SDL_Renderer* make_renderer(SDL_Window* w) const {
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, accelerated_ ? 0 : SDL_RENDERER_SOFTWARE);
        return r ? r : SDL_CreateRenderer(w, -1, accelerated_ ? SDL_RENDERER_SOFTWARE : 0);
    }

    static void destroy(Piece& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.renderer) SDL_DestroyRenderer(p.renderer);
        if (p.window) SDL_DestroyWindow(p.window);
        p = Piece{};
    }

    // The window's own pixels while it shows its part of the screen as it is (and no
    // renderer draws into it); null once it has been sized otherwise.
    SDL_Surface* window_surface() const {
        if (renderer_ || x11_pixels_) return nullptr;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        return s && s->w == view_.w && s->h == view_.h ? s : nullptr;
    }

    // The window is as large as its part of the screen, the whole screen unless the desktop
    // is smaller (and no renderer draws into it).
    bool at_view_size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return !renderer_ && w == view_.w && h == view_.h;
    }

    // The desktop's work area (the desktop less its panels) and the window manager's frame
    // around the window; false when the desktop does not say.
    struct Room {
        SDL_Rect area{0, 0, 0, 0};
        int top = 0, left = 0, bottom = 0, right = 0;  // the frame; none without a window manager
        // The room for the window inside its frame.
        int width() const { return area.w - left - right; }
        int height() const { return area.h - top - bottom; }
    };
    bool find_room(Room& r) const {
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &r.area) != 0) return false;
        if (SDL_GetWindowBordersSize(window_, &r.top, &r.left, &r.bottom, &r.right) != 0)
            r.top = r.left = r.bottom = r.right = 0;
        return true;
    }

    // The window and its frame inside the desktop's work area, placed in its middle when it
    // does not fit where it opened: a screen larger than that area shows its middle in a
    // window of the area's size, as it is (not scaled).
    void fit_into_work_area() {
        Room room;
        if (whole_screen_ || !find_room(room)) return;
        const SDL_Rect& area = room.area;
        const int room_w = room.width(), room_h = room.height();
        const int w = std::min(settings_.width, room_w), h = std::min(settings_.height, room_h);
        if (w < 64 || h < 64) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        const bool inside = x - room.left >= area.x && y - room.top >= area.y &&
                            x + w + room.right <= area.x + area.w && y + h + room.bottom <= area.y + area.h;
        if (w == view_.w && h == view_.h && inside) return;
        view_ = SDL_Rect{(settings_.width - w) / 2, (settings_.height - h) / 2, w, h};
        if (x11_pixels_) x11_pixels_->show_part(view_.x, view_.y, view_.w, view_.h);
        int now_w = 0, now_h = 0;
        SDL_GetWindowSize(window_, &now_w, &now_h);
        if (w != now_w || h != now_h) SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, area.x + room.left + (room_w - w) / 2,
                              area.y + room.top + (room_h - h) / 2);
    }

    // A window of the program's own (the main window, a dialog) larger on the screen than the
    // part shown (the main window on a desktop too small for it) could not be reached whole
    // there: the window takes the screen's full size, in the work area's middle where it fits
    // and with its frame at the area's top (or left) where it does not, and the user moves it
    // with the window manager to show the rest (follow_placement). It keeps that size from
    // then on. Tool windows do not count: menus, tips and floating windows open inside the
    // part shown, and a view that covers the whole screen shows its middle.
    void show_whole_screen_for_larger_windows() {
        const int sw = settings_.width, sh = settings_.height;
        if (whole_screen_ || !window_ || renderer_ || (view_.w == sw && view_.h == sh)) return;
        const std::vector<HWND> windows = user::top_level_windows();
        if (std::none_of(windows.begin(), windows.end(), [&](HWND w) {
                RECT r;
                if ((GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || !user::screen_place(w, &r))
                    return false;
                const SDL_Rect place{r.left, r.top, r.right - r.left, r.bottom - r.top}, screen{0, 0, sw, sh};
                SDL_Rect on;
                return SDL_IntersectRect(&place, &screen, &on) && (on.w > view_.w || on.h > view_.h);
            }))
            return;
        whole_screen_ = true;
        view_ = SDL_Rect{0, 0, sw, sh};
        if (x11_pixels_) x11_pixels_->show_part(0, 0, sw, sh);
        // The size's change has the window show the whole screen again (redraw).
        SDL_SetWindowSize(window_, sw, sh);
        if (Room room; find_room(room))
            SDL_SetWindowPosition(window_, room.area.x + room.left + std::max(0, (room.width() - sw) / 2),
                                  room.area.y + room.top + std::max(0, (room.height() - sh) / 2));
    }

    // Sends the part `r` of the screen to its place in the window.
    void put_x11(gdi::Surface& screen, const SDL_Rect& r) {
        x11_pixels_->put(screen.row(0), screen.stride(), settings_.width, settings_.height, r.x, r.y, r.w,
                         r.h);
    }

    // Copies the part `r` of the screen into the window's pixels, which show the part `view`.
    static void copy_rect(gdi::Surface& screen, const SDL_Rect& r, SDL_Surface* to, const SDL_Rect& view) {
        if (r.w <= 0 || r.h <= 0) return;
        const uint8_t* from = reinterpret_cast<const uint8_t*>(screen.row(r.y)) + r.x * 4;
        uint8_t* into = static_cast<uint8_t*>(to->pixels) + (r.y - view.y) * to->pitch +
                        (r.x - view.x) * to->format->BytesPerPixel;
        // A window of 32-bit pixels in the same order (the usual X visual) takes the rows as
        // they are: SDL's converter goes pixel by pixel for the byte it would leave unused.
        if (to->format->format == SDL_PIXELFORMAT_RGB888 || to->format->format == SDL_PIXELFORMAT_ARGB8888) {
            for (int y = 0; y < r.h; ++y)
                std::memcpy(into + static_cast<ptrdiff_t>(y) * to->pitch,
                            from + static_cast<ptrdiff_t>(y) * screen.stride(), static_cast<size_t>(r.w) * 4);
            return;
        }
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, screen.stride(), to->format->format, into,
                          to->pitch);
    }

    // The renderer that shows the whole screen scaled into the window, keeping its shape.
    bool make_scaling_renderer() {
        renderer_ = make_renderer(window_);
        if (!renderer_) return false;
        SDL_RenderSetLogicalSize(renderer_, settings_.width, settings_.height);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     settings_.width, settings_.height);
        return texture_ != nullptr;
    }

    // A window manager's frame may push the window partly off the desktop (its title bar
    // above the window), and a screen larger than the desktop's work area shows only its
    // middle: the bars of minimised windows lie at the foot of the part still shown, and
    // popups open inside it.
    void follow_placement() {
        if (!window_ || main_connection_lost()) return;
        SDL_Rect usable;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return;
        const int left = std::clamp(usable.x - x, 0, w), top = std::clamp(usable.y - y, 0, h);
        const int right = std::clamp(usable.x + usable.w - x, 0, w),
                  bottom = std::clamp(usable.y + usable.h - y, 0, h);
        // A window that shows hardly anything is being moved off by its user: nothing to follow.
        const bool all = (left == 0 && top == 0 && right == w && bottom == h) || right - left < w / 4 ||
                         bottom - top < h / 4;
        if (at_view_size()) {
            // The window shows its part of the screen as it is.
            const bool whole = view_.w == settings_.width && view_.h == settings_.height;
            if (all && whole)
                user::set_shown_screen(RECT{});
            else if (all)
                user::set_shown_screen(RECT{view_.x, view_.y, view_.x + view_.w, view_.y + view_.h});
            else
                user::set_shown_screen(
                    RECT{view_.x + left, view_.y + top, view_.x + right, view_.y + bottom});
            return;
        }
        const int sw = settings_.width, sh = settings_.height;
        user::set_shown_screen(all ? RECT{}
                                   : RECT{left * sw / w, top * sh / h, right * sw / w, bottom * sh / h});
    }

    // The window shows the screen again (uncovered or sized).
    void redraw() {
        if (!renderer_) {
            // Nothing is drawn yet: the first frame will send the whole window.
            if (x11_pixels_ && at_view_size()) {
                // Shown straight from the windows so far: the loop shows the whole screen again.
                if (shown_ && !user::screen_composed()) {
                    user::invalidate_screen();
                    return;
                }
                if (shown_) {
                    gdi::Surface& screen = user::screen_surface();
                    screen.flush();
                    put_x11(screen, SDL_Rect{0, 0, settings_.width, settings_.height});
                }
                return;
            }
            if (window_surface()) {
                if (shown_) SDL_UpdateWindowSurface(window_);
                return;
            }
            // Sized: from now on the screen is scaled into the window.
            if (!make_scaling_renderer()) return;
            if (!user::screen_composed()) user::compose_screen();
            gdi::Surface& screen = user::screen_surface();
            screen.flush();
            SDL_UpdateTexture(texture_, nullptr, screen.row(0), screen.stride());
        }
        if (!texture_) return;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    static void redraw(const Piece& p) {
        SDL_RenderClear(p.renderer);
        SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
        SDL_RenderPresent(p.renderer);
    }

    // Each shown program window gets its desktop window, at its place and size, showing
    // what the screen holds there; the desktop windows of windows no longer shown go, and
    // the program's topmost window is raised when it changes.
    void show_pieces(gdi::Surface& screen) {
        std::vector<std::pair<HWND, SDL_Rect>> shown;
        for (HWND w : user::top_level_windows()) {
            RECT r;
            if (!user::screen_place(w, &r)) continue;
            r.left = std::max<int>(r.left, 0);
            r.top = std::max<int>(r.top, 0);
            r.right = std::min<int>(r.right, settings_.width);
            r.bottom = std::min<int>(r.bottom, settings_.height);
            if (r.right > r.left && r.bottom > r.top)
                shown.emplace_back(w, SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
        }
        std::erase_if(pieces_, [&](Piece& p) {
            const bool gone =
                std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s.first == p.hwnd; });
            if (gone) destroy(p);
            return gone;
        });
        for (const auto& piece : shown) {
            const auto hwnd = piece.first;
            const SDL_Rect& rect = piece.second;
            auto it =
                std::find_if(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return p.hwnd == hwnd; });
            if (it == pieces_.end()) {
                Piece p;
                p.hwnd = hwnd;
                // A window of its own (the program's main window) can be found again in the
                // task bar and the switcher; the windows it owns come with it.
                const Uint32 entry = GetParent(hwnd) ? SDL_WINDOW_SKIP_TASKBAR : 0;
                // Made hidden and shown once its icon is on, so that the desktop never lists it
                // without one.
                p.window = SDL_CreateWindow(settings_.title.c_str(), rect.x, rect.y, rect.w, rect.h,
                                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | entry);
                adopt_main_connection(p.window);
                if (p.window && icon_) SDL_SetWindowIcon(p.window, icon_);
                if (p.window) SDL_ShowWindow(p.window);
                if (p.window) p.renderer = make_renderer(p.window);
                if (!p.renderer) {
                    destroy(p);
                    continue;
                }
                pieces_.push_back(p);
                it = pieces_.end() - 1;
            }
            Piece& p = *it;
            if (!SDL_RectEquals(&p.rect, &rect)) {
                if (p.rect.w != rect.w || p.rect.h != rect.h) {
                    SDL_SetWindowSize(p.window, rect.w, rect.h);
                    if (p.texture) SDL_DestroyTexture(p.texture);
                    p.texture = nullptr;
                }
                if (p.rect.x != rect.x || p.rect.y != rect.y) SDL_SetWindowPosition(p.window, rect.x, rect.y);
                p.rect = rect;
            }
            if (!p.texture)
                p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, rect.w, rect.h);
            if (!p.texture) continue;
            const uint8_t* base = reinterpret_cast<const uint8_t*>(screen.row(rect.y)) + rect.x * 4;
            SDL_UpdateTexture(p.texture, nullptr, base, screen.stride());
            redraw(p);
        }
        // The window the program brings to the front gets the keys, also where no window
        // manager hands them over.
        const HWND top = shown.empty() ? nullptr : shown.back().first;
        if (top != top_) {
            top_ = top;
            for (const Piece& p : pieces_)
                if (p.hwnd == top) {
                    SDL_RaiseWindow(p.window);
                    SDL_SetWindowInputFocus(p.window);
                }
        }
    }

    // The piece shown in the desktop window `id`, if one is.
    const Piece* piece_of(Uint32 id) const {
        for (const Piece& p : pieces_)
            if (SDL_GetWindowID(p.window) == id) return &p;
        return nullptr;
    }

    // The screen position of a point of the desktop window `id` (a renderer that scales the
    // screen into the window hands points over in the screen's places already).
    POINT on_screen(Uint32 id, int x, int y) const {
        if (const Piece* p = piece_of(id)) return POINT{p->rect.x + x, p->rect.y + y};
        return renderer_ ? POINT{x, y} : POINT{view_.x + x, view_.y + y};
    }

    // A window of the program's on the desktop, if any is shown.
    SDL_Window* any_window() const {
        if (window_) return window_;
        return pieces_.empty() ? nullptr : pieces_.front().window;
    }

    // Reads what the desktop sent and handles its events; false when there were none.
    bool handle_pending() {
        SDL_PumpEvents();
        // Before the events are handled: a request sent while handling them may read more in.
        drained_at_ = x11_connection(any_window()).next_request;
        SDL_Event e;
        bool any = false;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            handle(e);
            any = true;
        }
        return any;
    }

    // On X: everything the server sent so far was read and handled. Xlib reads what the
    // server sent whenever it sends a request or waits for a reply; with no request since
    // the last read (the connection's request number unchanged), whatever came since waits
    // on the connection itself, where the wait sees it.
    bool drained() const {
        const unsigned long next = x11_connection(any_window()).next_request;
        return next != 0 && next == drained_at_ && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Focus moving from one of the program's desktop windows to another is no leaving of
    // the program: it counts as left only when none of them has the focus.
    void settle_focus() {
        if (!focus_lost_) return;
        focus_lost_ = false;
        if (!settings_.fit_to_windows || !SDL_GetKeyboardFocus()) user::input_activate_app(false);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                pointer_ = on_screen(e.motion.windowID, e.motion.x, e.motion.y);
                user::input_mouse_move(pointer_.x, pointer_.y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The keys go to the desktop window clicked, also where no window manager
                // moves them there.
                SDL_Window* clicked = SDL_GetWindowFromID(e.button.windowID);
                if (e.type == SDL_MOUSEBUTTONDOWN && clicked && SDL_GetKeyboardFocus() != clicked)
                    SDL_SetWindowInputFocus(clicked);
                const POINT at = on_screen(e.button.windowID, e.button.x, e.button.y);
                pointer_ = at;
                user::input_mouse_move(at.x, at.y);
                user::input_mouse_button(button_of(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, at.x,
                                         at.y);
                break;
            }
            case SDL_MOUSEWHEEL:
                // The wheel turns where the pointer is at that moment: the move handed over
                // last, which the window layer may not have delivered yet.
                user::input_mouse_wheel(120 * e.wheel.y, pointer_.x, pointer_.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int vk = vk_of(e.key.keysym.sym);
                if (!vk) break;
                bool down = e.type == SDL_KEYDOWN;
                user::input_key(vk, down);
                // Keys that type a control character (text input does not report them).
                if (down && (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK))
                    user::input_char(static_cast<unsigned char>(vk));
                break;
            }
            case SDL_TEXTINPUT: {
                // A letter that Windows-1252 has no place for comes as a "?" marked as such,
                // so that a "?" typed as itself is told apart from it.
                std::vector<bool> not_held;
                const std::string text = rt::from_utf8(e.text.text, not_held);
                for (size_t i = 0; i < text.size(); ++i)
                    user::input_char(static_cast<unsigned char>(text[i]), not_held[i]);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) user::input_activate_app(true);
                // A program window the desktop minimised waits as the program's own bar at the
                // foot of the screen, as when the program minimises it.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && settings_.fit_to_windows)
                    if (const Piece* p = piece_of(e.window.windowID)) {
                        SDL_RestoreWindow(p->window);
                        PostMessageA(p->hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                    }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_lost_ = true;
                // The keys belong to no one (the window that had them closed and no window
                // manager handed them on): the window shown again, or entered by the pointer,
                // takes them back.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_ENTER)
                    if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID); w && keys_unowned(w))
                        SDL_SetWindowInputFocus(w);
                // The pointer left the screen with no button held: nothing lies under it now
                // (a tool tip waiting for it to rest goes).
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && SDL_GetMouseState(nullptr, nullptr) == 0)
                    user::input_mouse_move(-1, -1);
                // The window manager's frame is known once the window shows: the window is fitted
                // into the work area again with it, once.
                if (!placed_ && window_ && SDL_GetWindowFromID(e.window.windowID) == window_) {
                    placed_ = true;
                    fit_into_work_area();
                }
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    if (!settings_.fit_to_windows) follow_placement();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (!settings_.fit_to_windows) redraw();
                    if (const Piece* p = piece_of(e.window.windowID)) redraw(*p);
                }
                break;
            case SDL_QUIT:
                // Closing the desktop window asks the program to close, as its own close
                // button does.
                user::request_close();
                break;
            default:
                break;
        }
    }

    // What the program offers on the X clipboard (text or pictures) and as PRIMARY.
    std::unique_ptr<X11Clipboard> clipboard_, primary_;
    SDL_Surface* icon_ = nullptr;  // the program's icon, over icon_pixels_
    std::vector<uint32_t> icon_pixels_;
    SDL_Window* window_ = nullptr;           // the one window of the whole screen (not fitted)
    SDL_Rect view_{0, 0, 0, 0};              // the part of the screen it shows as it is
    bool placed_ = false;                    // fitted into the work area with its frame known
    bool whole_screen_ = false;              // the full screen's size kept for a larger window
    std::unique_ptr<X11Pixels> x11_pixels_;  // on X: the screen sent from its own pixels
    std::vector<Piece> pieces_;              // fitted: one desktop window per shown program window
    HWND top_ = nullptr;                     // fitted: the program window last raised
    POINT pointer_{0, 0};                    // where the last pointer event handed over was
    bool accelerated_ = false;
    bool shown_ = false;  // a frame of the screen is in the window's pixels
    bool focus_lost_ = false;
    // On X, the number of the connection's next request when everything the server had sent
    // was last read (handle_pending).
    unsigned long drained_at_ = 0;
    SDL_Renderer* renderer_ = nullptr;  // scaling the screen into a sized window (or accelerated)
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* custom_ = nullptr;
    SDL_Cursor* system_[SDL_NUM_SYSTEM_CURSORS] = {};
};

}  // namespace

std::unique_ptr<Backend> make_sdl(const Settings& s, std::string& why) {
    auto b = std::make_unique<Sdl>(s);
    if (!b->open()) {
        why = SDL_GetError();
        if (why.empty()) why = "the desktop refused the window";
        return nullptr;
    }
    return b;
}

}  // namespace display
