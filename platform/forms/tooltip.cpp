#include "platform/forms/tooltip.h"

#include <algorithm>

#include "platform/forms/control.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace forms::tooltip {

namespace {

constexpr UINT_PTR kRestTimer = 1;   // the pointer rests: show the tip
constexpr UINT_PTR kWatchTimer = 2;  // while the tip waits or shows: is the pointer still there?
constexpr uint32_t kWatchMs = 100;
// The tip's text stands this far inside its one-pixel border.
constexpr int kPadX = 3, kPadY = 2;
// The tip's top lies this far below the pointer's hot spot, under the arrow.
constexpr int kBelowPointer = 20;

struct Tip {
    Control* over = nullptr;  // the control under the pointer
    bool pressed = false;     // pressed on: no tip until the pointer leaves it
    HWND box = nullptr;       // the tip's window, made once and hidden between tips
    bool showing = false;
    std::string text;
};
Tip& tip() {
    static Tip t;
    return t;
}

FontSpec tip_font() {
    return FontSpec{"MS Sans Serif", 8.25f};
}

// The screen rectangle of the control, and whether the pointer is on it (and not on
// another window above it).
bool pointer_on(const Control& c) {
    HWND host = detail::host_window(c);
    if (!host || !c.shows()) return false;
    POINT p;
    GetCursorPos(&p);
    if (WindowFromPoint(p) != host) return false;
    POINT local = p;
    ScreenToClient(host, &local);
    POINT o = detail::offset_in_host(c);
    RECT r = c.pixel_rect();
    int x = local.x - o.x, y = local.y - o.y;
    return x >= 0 && y >= 0 && x < r.right - r.left && y < r.bottom - r.top;
}

void paint_box(HDC hdc, HWND h) {
    RECT r;
    GetClientRect(h, &r);
    HBRUSH back = CreateSolidBrush(resolve_color(0x80000018));
    FillRect(hdc, &r, back);
    DeleteObject(back);
    HBRUSH line = CreateSolidBrush(resolve_color(0x80000017));
    FrameRect(hdc, &r, line);
    DeleteObject(line);
    SelectObject(hdc, detail::font_handle(tip_font()));
    SetTextColor(hdc, resolve_color(0x80000017));
    SetBkMode(hdc, TRANSPARENT);
    RECT t{r.left + 1 + kPadX, r.top + 1 + kPadY, r.right - 1 - kPadX, r.bottom - 1 - kPadY};
    const std::string& s = tip().text;
    DrawTextA(hdc, s.data(), static_cast<int>(s.size()), &t, DT_LEFT | DT_NOPREFIX);
}

void hide() {
    Tip& t = tip();
    if (t.box && IsWindow(t.box)) {
        KillTimer(t.box, kRestTimer);
        KillTimer(t.box, kWatchTimer);
        if (t.showing) ShowWindow(t.box, SW_HIDE);
    }
    t.showing = false;
}

// Sizes the box to the text and places it under the pointer, inside the screen.
void place_and_show() {
    Tip& t = tip();
    SIZE s = detail::measure_text(tip_font(), t.text);
    int w = s.cx + 2 * (kPadX + 1), h = s.cy + 2 * (kPadY + 1);
    POINT p;
    GetCursorPos(&p);
    const auto& scr = user::screen();
    int x = std::clamp(static_cast<int>(p.x), 0, std::max(0, scr.width - w));
    int y = p.y + kBelowPointer;
    if (y + h > scr.height) y = std::max(0, static_cast<int>(p.y) - h - 2);  // above the pointer
    SetWindowPos(t.box, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE);
    InvalidateRect(t.box, nullptr, 0);
    if (!t.showing) ShowWindow(t.box, SW_SHOWNA);
    t.showing = true;
}

void CALLBACK_timer(HWND, UINT, UINT_PTR id, DWORD) {
    Tip& t = tip();
    if (!t.over || !pointer_on(*t.over)) {
        t.over = nullptr;
        t.pressed = false;
        hide();
        return;
    }
    if (id != kRestTimer) return;
    KillTimer(t.box, kRestTimer);
    t.text = t.over->get_ToolTipText();
    if (t.text.empty() || t.pressed) return;
    place_and_show();
}

LRESULT CALLBACK_box_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            detail::paint_window(h, [h](HDC hdc) { paint_box(hdc, h); });
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcA(h, msg, wp, lp);
    }
}

bool ensure_box() {
    Tip& t = tip();
    if (t.box && IsWindow(t.box)) return true;
    user::WindowSpec spec;
    spec.style = WS_POPUP;
    // Transparent: the pointer and its clicks go through the tip to what lies under it.
    spec.ex_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
    spec.width = spec.height = 1;
    spec.proc = &CALLBACK_box_proc;
    t.box = user::create_window(spec);
    t.showing = false;
    return t.box != nullptr;
}

// Waits for the pointer to rest on the control, watching that it stays there.
void start_waiting() {
    Tip& t = tip();
    if (!ensure_box()) return;
    SetTimer(t.box, kRestTimer, kRestMs, &CALLBACK_timer);
    SetTimer(t.box, kWatchTimer, kWatchMs, &CALLBACK_timer);
}

}  // namespace

void pointer_over(Control* c) {
    Tip& t = tip();
    if (c != t.over) {
        hide();
        t.over = c;
        t.pressed = false;
        if (c && !c->get_ToolTipText().empty()) start_waiting();
        return;
    }
    // On the same control: a moving pointer has not rested yet.
    if (c && !t.showing && !t.pressed && !c->get_ToolTipText().empty()) start_waiting();
}

// No timer watches the pointer after a press: leaving the control is a move onto another
// (or off the screen), which ends the pause, and a pointer that rests wakes nothing.
void pressed() {
    Tip& t = tip();
    hide();
    if (t.over) t.pressed = true;
}

void key() {
    hide();
}

void text_changed(const Control& c) {
    Tip& t = tip();
    if (&c != t.over) return;
    // A new tip: the press that hid the old one does not hold it back.
    t.pressed = false;
    if (c.get_ToolTipText().empty()) {
        hide();
    } else if (!t.showing) {
        start_waiting();  // it shows once the pointer rests
    } else {
        t.text = c.get_ToolTipText();
        place_and_show();
    }
}

void forget(const Control& c) {
    Tip& t = tip();
    if (&c != t.over) return;
    hide();
    t.over = nullptr;
    t.pressed = false;
}

void reset() {
    Tip& t = tip();
    hide();
    if (t.box && IsWindow(t.box)) DestroyWindow(t.box);
    t = Tip{};
}

HWND window() {
    Tip& t = tip();
    return t.showing ? t.box : nullptr;
}

const std::string& text() {
    return tip().text;
}

}  // namespace forms::tooltip
