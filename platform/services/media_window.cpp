#include "platform/services/media_window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/gdi/gdi.h"

namespace services {

namespace {

// Which window each running timer belongs to.
std::map<UINT_PTR, MediaWindow*>& timers() {
    static std::map<UINT_PTR, MediaWindow*> t;
    return t;
}

// The loop's clock, unwrapped: virtual on the headless display, real otherwise.
MediaClock loop_clock() {
    return [last = uint32_t{0}, high = int64_t{0}]() mutable {
        uint32_t now = user::tick_count();
        if (now < last) high += int64_t{1} << 32;
        last = now;
        return high + now;
    };
}

bool real_display() {
    display::Backend* b = display::current();
    return b && std::strcmp(b->name(), "sdl") == 0;
}

BITMAPINFOHEADER frame_header(const VideoFrame& f, bool top_down) {
    BITMAPINFOHEADER h;
    h.biWidth = f.width;
    h.biHeight = top_down ? -f.height : f.height;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(f.width * f.height * 4);
    return h;
}

}  // namespace

void draw_frame(HDC hdc, const VideoFrame& frame, int x, int y, int width, int height) {
    if (frame.empty() || width <= 0 || height <= 0) return;
    BITMAPINFOHEADER h = frame_header(frame, true);
    SetStretchBltMode(hdc, COLORONCOLOR);
    StretchDIBits(hdc, x, y, width, height, 0, 0, frame.width, frame.height, frame.pixels.data(),
                  reinterpret_cast<const BITMAPINFO*>(&h), DIB_RGB_COLORS, SRCCOPY);
}

MediaWindow::MediaWindow(forms::Form* form, std::string name, int16_t index)
    : forms::Control(form, std::move(name), index) {
    if (real_display()) audio_ = open_sdl_audio();
    player_ = std::make_unique<MediaPlayer>(loop_clock(), audio_.get());
    player_->on_position_change = [this](int64_t p) { PositionChange(static_cast<int32_t>(p)); };
    player_->on_mode_change = [this](const std::string& m) { ModeChange(m); };
    player_->on_size_change = [this] {
        fit_window();
        SizeChange();
    };
    player_->on_fullscreen_change = [this](bool on) { set_fullscreen(on); };
    BackColor = 0;
}

MediaWindow::~MediaWindow() {
    stop_timer();
    set_fullscreen(false);
    player_.reset();
}

void MediaWindow::reset() {
    stop_timer();
    set_fullscreen(false);
    if (player_) player_->close();
    fit_window_ = false;
    fit_movie_ = true;
    sized_ = false;
    forms::Control::reset();
    BackColor = 0;
}

// ---- Properties ------------------------------------------------------------------------------

std::string MediaWindow::get_MciFileName() const { return player_->file_name(); }
void MediaWindow::set_MciFileName(std::string path) {
    player_->open(path);  // a file that cannot be opened leaves the name empty
    shown_serial_ = 0;
    if (!player_->file_name().empty()) {
        fit_window();
        ensure_timer();
    }
    invalidate();
}

std::string MediaWindow::get_MciCommand() const { return player_->last_command(); }
void MediaWindow::set_MciCommand(std::string text) {
    player_->command(text);
    ensure_timer();
}

std::string MediaWindow::get_MciMode() const { return player_->mode_text(); }
int32_t MediaWindow::get_MciPosition() const { return static_cast<int32_t>(player_->position()); }
void MediaWindow::set_MciPosition(int32_t ms) {
    player_->set_position(ms);
    ensure_timer();
}
int32_t MediaWindow::get_MciLength() const { return static_cast<int32_t>(player_->length()); }
int32_t MediaWindow::get_MciStart() const { return static_cast<int32_t>(player_->start()); }
int32_t MediaWindow::get_MciEnd() const { return static_cast<int32_t>(player_->end()); }
int16_t MediaWindow::get_MciSpeed() const { return static_cast<int16_t>(player_->speed()); }
void MediaWindow::set_MciSpeed(int16_t v) { player_->set_speed(v); }
bool MediaWindow::get_MciRepeat() const { return player_->repeat(); }
void MediaWindow::set_MciRepeat(bool on) { player_->set_repeat(on); }
bool MediaWindow::get_MciFitWindow() const { return fit_window_; }
void MediaWindow::set_MciFitWindow(bool on) {
    fit_window_ = on;
    fit_window();
}
bool MediaWindow::get_MciFitMovie() const { return fit_movie_; }
void MediaWindow::set_MciFitMovie(bool on) {
    fit_movie_ = on;
    invalidate();
}

void MediaWindow::set_property(int number, bool value) {
    if (number == 19) sized_ = value;
}

// Sizes the window to the film plus its frame when MciFitWindow asks for it.
void MediaWindow::fit_window() {
    if (!fit_window_ || !player_->has_video()) return;
    const float t = static_cast<float>(forms::twips_per_pixel());
    const float w = (player_->video_width() + 2) * t, h = (player_->video_height() + 2) * t;
    if (w != Width.get() || h != Height.get()) Move(Left, Top, w, h);
}

void MediaWindow::MciCopyFrame() {
    VideoFrame f;
    if (!player_->copy_frame(f)) return;
    BITMAPINFOHEADER h = frame_header(f, false);
    std::vector<uint8_t> dib(sizeof h + f.pixels.size());
    std::memcpy(dib.data(), &h, sizeof h);
    // Bottom-up rows, as a packed bitmap on the clipboard has them.
    for (int y = 0; y < f.height; ++y)
        std::memcpy(dib.data() + sizeof h + static_cast<size_t>(f.height - 1 - y) * f.stride,
                    f.pixels.data() + static_cast<size_t>(y) * f.stride, static_cast<size_t>(f.stride));
    user::clipboard_set_dib(std::move(dib));
}

// ---- Time ---------------------------------------------------------------------------------------

void MediaWindow::ensure_timer() {
    if (timer_) return;
    timer_ = SetTimer(nullptr, 0, kTickMs, &MediaWindow::on_timer);
    if (timer_) timers()[timer_] = this;
}

void MediaWindow::stop_timer() {
    if (!timer_) return;
    KillTimer(nullptr, timer_);
    timers().erase(timer_);
    timer_ = 0;
}

void MediaWindow::on_timer(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = timers().find(id);
    if (it != timers().end()) it->second->tick();
}

void MediaWindow::tick() {
    player_->tick();
    if (player_->has_video() && player_->current_frame() && player_->frame_serial() != shown_serial_) {
        shown_serial_ = player_->frame_serial();
        invalidate();
        if (fullscreen_) InvalidateRect(fullscreen_, nullptr, 0);
    }
    // Nothing open any more: the timer rests until the next file or command.
    if (player_->file_name().empty()) stop_timer();
}

// ---- Drawing ----------------------------------------------------------------------------------

void MediaWindow::paint(HDC hdc) {
    RECT r = pixel_rect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, w, h};
    FillRect(hdc, &all, black);
    const VideoFrame* f = player_->has_video() ? player_->current_frame() : nullptr;
    if (!f || f->empty()) return;
    if (fit_movie_) {
        draw_frame(hdc, *f, 1, 1, w - 2, h - 2);
    } else {
        draw_frame(hdc, *f, (w - f->width) / 2, (h - f->height) / 2, f->width, f->height);
    }
}

// The full-screen window: the film as large as the screen allows, keeping its shape, on
// black; a key or a click stops it.
void MediaWindow::set_fullscreen(bool on) {
    if (!on) {
        if (fullscreen_) {
            HWND w = fullscreen_;
            fullscreen_ = nullptr;
            DestroyWindow(w);
        }
        return;
    }
    if (fullscreen_) return;
    user::WindowSpec spec;
    spec.style = WS_POPUP | WS_VISIBLE;
    spec.ex_style = WS_EX_TOPMOST;
    spec.width = GetSystemMetrics(SM_CXSCREEN);
    spec.height = GetSystemMetrics(SM_CYSCREEN);
    spec.proc = &MediaWindow::fullscreen_proc;
    spec.user_data = reinterpret_cast<LONG_PTR>(this);
    spec.background = RGB(0, 0, 0);
    fullscreen_ = user::create_window(spec);
}

LRESULT MediaWindow::fullscreen_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<MediaWindow*>(GetWindowLongA(hwnd, GWL_USERDATA));
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT c;
            GetClientRect(hwnd, &c);
            FillRect(hdc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            const VideoFrame* f = self && self->player_->has_video() ? self->player_->current_frame() : nullptr;
            if (f && !f->empty()) {
                const double scale = std::min(double(c.right) / f->width, double(c.bottom) / f->height);
                const int w = static_cast<int>(f->width * scale), h = static_cast<int>(f->height * scale);
                draw_frame(hdc, *f, (c.right - w) / 2, (c.bottom - h) / 2, w, h);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (self) self->player_->command("stop");
            return 0;
        default: return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace services
