#include "platform/services/media_window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/user/ready.h"

namespace services {

namespace {

// Which window each running timer belongs to. Never destroyed: forms unloaded by a
// program reset at exit still stop their timers after static destruction has begun.
std::map<UINT_PTR, MediaWindow*>& timers() {
    static auto* t = new std::map<UINT_PTR, MediaWindow*>;
    return *t;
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
    player_ = std::make_unique<MediaPlayer>(loop_clock());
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

std::string MediaWindow::get_MciFileName() const {
    return player_->file_name();
}
void MediaWindow::set_MciFileName(std::string path) {
    player_->open(path);  // a file that cannot be opened leaves the name empty
    shown_serial_ = 0;
    if (!player_->file_name().empty()) {
        fit_window();
        ensure_timer();
    }
    invalidate();
}

std::string MediaWindow::get_MciCommand() const {
    return player_->last_command();
}
void MediaWindow::set_MciCommand(std::string text) {
    std::string first_word = text.substr(std::min(text.size(), text.find_first_not_of(' ')), 4);
    for (char& c : first_word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first_word == "play") open_audio_once();
    player_->command(text);
    ensure_timer();
}

std::string MediaWindow::get_MciMode() const {
    return player_->mode_text();
}
int32_t MediaWindow::get_MciPosition() const {
    return static_cast<int32_t>(player_->position());
}
void MediaWindow::set_MciPosition(int32_t ms) {
    player_->set_position(ms);
    ensure_timer();
}
int32_t MediaWindow::get_MciLength() const {
    return static_cast<int32_t>(player_->length());
}
int32_t MediaWindow::get_MciStart() const {
    return static_cast<int32_t>(player_->start());
}
int32_t MediaWindow::get_MciEnd() const {
    return static_cast<int32_t>(player_->end());
}
int16_t MediaWindow::get_MciSpeed() const {
    return static_cast<int16_t>(player_->speed());
}
void MediaWindow::set_MciSpeed(int16_t v) {
    player_->set_speed(v);
}
bool MediaWindow::get_MciRepeat() const {
    return player_->repeat();
}
void MediaWindow::set_MciRepeat(bool on) {
    player_->set_repeat(on);
}
bool MediaWindow::get_MciFitWindow() const {
    return fit_window_;
}
void MediaWindow::set_MciFitWindow(bool on) {
    fit_window_ = on;
    fit_window();
}
bool MediaWindow::get_MciFitMovie() const {
    return fit_movie_;
}
void MediaWindow::set_MciFitMovie(bool on) {
    fit_movie_ = on;
    invalidate();
}

// ---- Late-bound access ----------------------------------------------------------------------

namespace {

constexpr int32_t kNoSuchMember = 438;  // "Object doesn't support this property or method"
constexpr int32_t kReadOnly = 383;      // "Property is read-only"

double number_of(const MediaWindow::Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? -1 : 0;
    if (auto d = std::get_if<double>(&v)) return *d;
    return rt::CDbl(std::string_view(std::get<std::string>(v)));
}
bool bool_of(const MediaWindow::Value& v) {
    if (auto t = std::get_if<std::string>(&v)) return rt::CBool(std::string_view(*t));
    return number_of(v) != 0;
}
std::string text_of(const MediaWindow::Value& v) {
    if (auto t = std::get_if<std::string>(&v)) return *t;
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    return rt::CStr(std::get<double>(v));
}

struct Member {
    const char* name;
    int number;
    std::function<MediaWindow::Value(const MediaWindow&)> get;
    std::function<void(MediaWindow&, const MediaWindow::Value&)> put;
    std::function<void(MediaWindow&)> call;
};

// Read-only properties (no assignment) get no writing form.
template <class P>
Member text_prop(const char* name, int number, P p) {
    Member m{name, number, [p](const MediaWindow& w) { return MediaWindow::Value((w.*p).get()); }, {}, {}};
    if constexpr (requires(MediaWindow & w, P q, std::string v) { w.*q = v; })
        m.put = [p](MediaWindow& w, const MediaWindow::Value& v) { w.*p = text_of(v); };
    return m;
}
template <class P>
Member number_prop(const char* name, int number, P p) {
    Member m{
        name, number, [p](const MediaWindow& w) { return MediaWindow::Value(double((w.*p).get())); }, {}, {}};
    if constexpr (requires(MediaWindow & w, P q, int16_t v) { w.*q = v; })
        m.put = [p](MediaWindow& w, const MediaWindow::Value& v) {
            using T = decltype((w.*p).get());
            const double d = number_of(v);
            if constexpr (sizeof(T) == 2)
                w.*p = rt::CInt(d);
            else
                w.*p = rt::CLng(d);
        };
    return m;
}
template <class P>
Member bool_prop(const char* name, int number, P p) {
    return Member{name,
                  number,
                  [p](const MediaWindow& w) { return MediaWindow::Value((w.*p).get()); },
                  [p](MediaWindow& w, const MediaWindow::Value& v) { w.*p = bool_of(v); },
                  {}};
}

const std::vector<Member>& members() {
    using W = MediaWindow;
    static const std::vector<Member> table = [] {
        std::vector<Member> t = {
            text_prop("MciFileName", 14, &W::MciFileName),
            text_prop("MciCommand", 6, &W::MciCommand),
            text_prop("MciMode", 17, &W::MciMode),
            number_prop("MciPosition", 20, &W::MciPosition),
            number_prop("MciLength", 15, &W::MciLength),
            number_prop("MciStart", 25, &W::MciStart),
            number_prop("MciEnd", 10, &W::MciEnd),
            number_prop("MciSpeed", 24, &W::MciSpeed),
            bool_prop("MciRepeat", 23, &W::MciRepeat),
            bool_prop("MciFitWindow", 5, &W::MciFitWindow),
            bool_prop("MciAutoSizeWindow", 5, &W::MciFitWindow),
            bool_prop("MciFitMovie", 4, &W::MciFitMovie),
            bool_prop("MciAutoSizeMovie", 4, &W::MciFitMovie),
        };
        t.push_back(Member{"MciShowPlaybar",
                           19,
                           [](const W& w) { return W::Value(w.sized()); },
                           [](W& w, const W::Value& v) { w.set_shown_playbar(bool_of(v)); },
                           {}});
        t.push_back(Member{"MciCopyFrame", 32, {}, {}, [](W& w) { w.MciCopyFrame(); }});
        t.push_back(Member{"Refresh", -1, {}, {}, [](W& w) { w.Refresh(); }});
        return t;
    }();
    return table;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const Member& member(std::string_view name) {
    for (const Member& m : members())
        if (same_name(m.name, name)) return m;
    rt::raise(kNoSuchMember);
}
const Member& member(int number) {
    for (const Member& m : members())
        if (m.number == number) return m;
    rt::raise(kNoSuchMember);
}

MediaWindow::Value get_member(const Member& m, const MediaWindow& w) {
    if (!m.get) rt::raise(kNoSuchMember);
    return m.get(w);
}
void put_member(const Member& m, MediaWindow& w, const MediaWindow::Value& v) {
    if (!m.put) rt::raise(m.get ? kReadOnly : kNoSuchMember);
    m.put(w, v);
}
void call_member(const Member& m, MediaWindow& w) {
    if (!m.call) rt::raise(kNoSuchMember);
    m.call(w);
}

}  // namespace

MediaWindow::Value MediaWindow::get_property(std::string_view name) const {
    return get_member(member(name), *this);
}
MediaWindow::Value MediaWindow::get_property(int number) const {
    return get_member(member(number), *this);
}
void MediaWindow::set_property(std::string_view name, const Value& value) {
    put_member(member(name), *this, value);
}
void MediaWindow::set_property(int number, const Value& value) {
    put_member(member(number), *this, value);
}
void MediaWindow::invoke(std::string_view name) {
    call_member(member(name), *this);
}
void MediaWindow::invoke(int number) {
    call_member(member(number), *this);
}

// The sound device begins to open when something is first played, on the real display
// only; the player waits for it and gets it at a tick once it is open. Played while the
// screen is being built behind a hold (the first screen's music), the opening begins at the
// first tick after: the screen does not wait for the sound system's start.
void MediaWindow::open_audio_once() {
    if (!audio_opening_.started() && real_display()) {
        audio_wanted_ = true;
        audio_wait_began_ = user::tick_count();
        if (!user::presents_held()) start_audio_opening();
    }
    take_opened_audio();
    if (!audio_ && (audio_wanted_ || audio_opening_.pending()) &&
        user::tick_count() - audio_wait_began_ <= kLongestAudioWaitMs)
        player_->await_audio();
}

void MediaWindow::start_audio_opening() {
    audio_wanted_ = false;
    audio_opening_.start();
}

void MediaWindow::take_opened_audio() {
    if (audio_wanted_ && !user::presents_held()) start_audio_opening();
    if (audio_ || !audio_opening_.started()) return;
    audio_ = audio_opening_.take();
    if (audio_) {
        player_->set_audio(audio_.get());
    } else if (!audio_opening_.pending() || user::tick_count() - audio_wait_began_ > kLongestAudioWaitMs) {
        // No device, or none yet after a long wait: the medium plays on silent, and a
        // device that opens later still joins it.
        player_->end_audio_wait();
    }
}

// Sizes the window to the film plus its frame (and the play bar while it shows) when
// MciFitWindow asks for it.
void MediaWindow::fit_window() {
    if (!fit_window_ || !player_->has_video()) return;
    const float t = static_cast<float>(forms::twips_per_pixel());
    const float w = (player_->video_width() + 2) * t;
    const float h = (player_->video_height() + 2 + playbar_pixels()) * t;
    if (w != Width.get() || h != Height.get()) Move(Left, Top, w, h);
}

int MediaWindow::playbar_pixels() const {
    return sized_ ? kPlaybarPixels : 0;
}

void MediaWindow::set_shown_playbar(bool on) {
    if (on == sized_) return;
    sized_ = on;
    fit_window();
    invalidate();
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

// The timer ticks every kTickMs while a tick can change something each time: a film's
// frames, the play bar's thumb, sound to feed, a sound device to wait for, notifications to
// deliver. A sound that plays unheard and unseen changes nothing but its position until it
// stops at its end (one that repeats without end, never): the timer rests until then, and an
// idle program sleeps.
bool MediaWindow::unheard_and_unseen() {
    return !(player_->has_video() || fullscreen_ || (sized_ && Visible) || player_->feeding_audio() ||
             audio_wanted_ || audio_opening_.pending());
}

int MediaWindow::next_tick_in() {
    if (!unheard_and_unseen() || player_->notices_pending()) return kTickMs;
    const int64_t turn = player_->ms_to_turn();
    if (turn < 0) return kTickMs;
    return static_cast<int>(std::clamp<int64_t>(turn, kTickMs, kLongestRestMs));
}

// A command or a new file may want a tick sooner than the one the timer waits for.
void MediaWindow::ensure_timer() {
    const int wait = next_tick_in();
    if (timer_ && static_cast<int32_t>(due_ - (user::tick_count() + static_cast<uint32_t>(wait))) <= 0)
        return;
    arm_timer(wait);
}

void MediaWindow::arm_timer(int wait) {
    const UINT_PTR id = SetTimer(nullptr, timer_, static_cast<UINT>(wait), &MediaWindow::on_timer);
    if (!id) return;
    timer_ = id;
    due_ = user::tick_count() + static_cast<uint32_t>(wait);
    timers()[timer_] = this;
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
    take_opened_audio();
    player_->tick();
    // What a handler's command raised is reported on the next tick; for a sound heard by no one
    // and shown nowhere (the background music started again at its end) that tick comes at once,
    // in the same turn of the loop, rather than a tick later: the program wakes once at each end.
    // One round only, so that handlers answering each other wait a tick as before.
    if (player_->notices_pending() && unheard_and_unseen()) player_->tick();
    if (player_->has_video() && player_->current_frame() && player_->frame_serial() != shown_serial_) {
        shown_serial_ = player_->frame_serial();
        invalidate();
        if (fullscreen_) InvalidateRect(fullscreen_, nullptr, 0);
    } else if (sized_ && Visible) {
        invalidate();  // the play bar's thumb and button follow the player
    }
    // Nothing open any more, or nothing that moves (stopped, paused, at its end): the timer
    // rests until the next file or command, and an idle program sleeps. A change not yet
    // reported keeps it for one more tick: time passes while the handlers run, and a medium
    // may reach its end after this tick's notifications went out, its "stopped" still to come.
    const MediaMode mode = player_->mode();
    if ((player_->file_name().empty() || (mode != MediaMode::Playing && mode != MediaMode::Seeking)) &&
        !player_->notices_pending()) {
        stop_timer();
    } else if (timer_) {
        arm_timer(next_tick_in());
    }
}

// ---- Drawing ----------------------------------------------------------------------------------

void MediaWindow::paint(HDC hdc) {
    RECT r = pixel_rect();
    const int w = r.right - r.left, whole = r.bottom - r.top;
    const int bar = std::min(playbar_pixels(), whole);
    const int h = whole - bar;  // the film's area above the play bar
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, w, h};
    FillRect(hdc, &all, black);
    if (bar > 0) paint_playbar(hdc, w, h);
    const VideoFrame* f = player_->has_video() ? player_->current_frame() : nullptr;
    if (!f || f->empty()) return;
    if (fit_movie_) {
        draw_frame(hdc, *f, 1, 1, w - 2, h - 2);
    } else {
        draw_frame(hdc, *f, (w - f->width) / 2, (h - f->height) / 2, f->width, f->height);
    }
}

// The play bar: a grey strip with a raised button (a triangle to play, a square to stop)
// and a sunken track with a thumb at the position.
void MediaWindow::paint_playbar(HDC hdc, int width, int top) {
    const int bar = kPlaybarPixels;
    RECT strip{0, top, width, top + bar};
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(hdc, &strip, face);
    DeleteObject(face);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HPEN ink = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old_pen = SelectObject(hdc, light);
    // The button's raised edges.
    MoveToEx(hdc, 1, top + bar - 2, nullptr);
    LineTo(hdc, 1, top + 1);
    LineTo(hdc, bar - 2, top + 1);
    SelectObject(hdc, dark);
    LineTo(hdc, bar - 2, top + bar - 2);
    LineTo(hdc, 1, top + bar - 2);
    // Its face: a square while playing, else a triangle.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    SelectObject(hdc, ink);
    HGDIOBJ old_brush = SelectObject(hdc, black);
    if (player_->mode() == MediaMode::Playing) {
        Rectangle(hdc, 7, top + 7, 14, top + 14);
    } else {
        const POINT triangle[3] = {{8, top + 5}, {8, top + 15}, {14, top + 10}};
        Polygon(hdc, triangle, 3);
    }
    // The track, sunken, and its thumb.
    const int left = bar + 4, right = width - 6;
    if (right > left + 4) {
        SelectObject(hdc, dark);
        MoveToEx(hdc, left, top + 12, nullptr);
        LineTo(hdc, left, top + 8);
        LineTo(hdc, right, top + 8);
        SelectObject(hdc, light);
        LineTo(hdc, right, top + 12);
        LineTo(hdc, left, top + 12);
        const int64_t length = player_->length();
        const int64_t at = length > 0 ? player_->position() : 0;
        const int x = left + static_cast<int>(length > 0 ? (right - left) * at / length : 0);
        RECT thumb{x - 3, top + 3, x + 3, top + bar - 3};
        HBRUSH face2 = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(hdc, &thumb, face2);
        DeleteObject(face2);
        SelectObject(hdc, light);
        MoveToEx(hdc, thumb.left, thumb.bottom - 1, nullptr);
        LineTo(hdc, thumb.left, thumb.top);
        LineTo(hdc, thumb.right - 1, thumb.top);
        SelectObject(hdc, ink);
        LineTo(hdc, thumb.right - 1, thumb.bottom - 1);
        LineTo(hdc, thumb.left, thumb.bottom - 1);
    }
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(light);
    DeleteObject(dark);
    DeleteObject(ink);
}

void MediaWindow::mouse_down(int16_t button, int16_t shift, int px, int py) {
    RECT r = pixel_rect();
    const int top = (r.bottom - r.top) - playbar_pixels();
    if (playbar_pixels() == 0 || py < top || button != 1) {
        forms::Control::mouse_down(button, shift, px, py);
        return;
    }
    if (player_->file_name().empty()) return;
    if (px < kPlaybarPixels) {
        const bool playing = player_->mode() == MediaMode::Playing;
        if (!playing) {
            open_audio_once();
            if (player_->position() >= player_->length()) player_->set_position(0);
        }
        player_->command(playing ? "stop" : "play");
    } else {
        const int left = kPlaybarPixels + 4, right = (r.right - r.left) - 6;
        if (right > left) {
            const int x = std::clamp(px, left, right);
            player_->set_position(player_->length() * (x - left) / (right - left));
        }
    }
    ensure_timer();
    invalidate();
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
            const VideoFrame* f =
                self && self->player_->has_video() ? self->player_->current_frame() : nullptr;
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
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace services
