#include "platform/forms/controls/drop_list.h"

#include <algorithm>

#include "platform/forms/controls/combo_box.h"
#include "platform/forms/controls/face.h"
#include "platform/forms/tooltip.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/user/shown_screen.h"
#include "platform/user/user.h"

namespace forms {

using namespace face;

namespace {
constexpr int kBorder = 1;  // the list's black line
}

DropList::~DropList() {
    close(false);
}

int DropList::row_height() const {
    return std::max(1, detail::font_line_height(box_.font()));
}

int DropList::rows() const {
    return std::clamp<int>(box_.count(), 1, kMaxRows);
}

SIZE DropList::inner() const {
    RECT r;
    if (!hwnd_ || !GetClientRect(hwnd_, &r)) return SIZE{0, 0};
    return SIZE{r.right - 2 * kBorder, r.bottom - 2 * kBorder};
}

bool DropList::on_rows(int x, int y) const {
    SIZE s = inner();
    int w = ListScroll::needed(box_.count(), rows()) ? s.cx - ListScroll::width() : s.cx;
    return x >= 0 && y >= 0 && x < w && y < s.cy;
}

void DropList::open(bool pressed) {
    if (hwnd_ || !box_.window()) return;
    tooltip::pressed();
    RECT br;
    GetWindowRect(box_.window(), &br);
    const int n = rows();
    const int w = br.right - br.left, h = n * row_height() + 2 * kBorder;
    // Inside the part of the screen that the desktop shows.
    const RECT scr = user::shown_screen();
    const int x = std::clamp<int>(br.left, scr.left, std::max<int>(scr.left, scr.right - w));
    int y = br.bottom;
    if (y + h > scr.bottom && br.top - h >= scr.top) y = br.top - h;          // no room below: over the box
    y = std::clamp<int>(y, scr.top, std::max<int>(scr.top, scr.bottom - h));  // nor above: as low as it fits
    mark_ = box_.list_index();
    top_ = std::clamp<int32_t>(mark_ >= 0 ? mark_ : 0, 0, ListScroll::max_top(box_.count(), n));
    user::WindowSpec spec;
    spec.style = WS_POPUP;
    spec.ex_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    spec.x = x, spec.y = y, spec.width = w, spec.height = h;
    spec.proc = &CALLBACK_proc;
    spec.user_data = reinterpret_cast<LONG_PTR>(this);
    hwnd_ = user::create_window(spec);
    if (!hwnd_) return;
    opening_press_ = pressed;
    pressed_on_rows_ = false;
    ShowWindow(hwnd_, SW_SHOWNA);
    SetCapture(hwnd_);
    box_.invalidate();
}

void DropList::close(bool choose) {
    if (!hwnd_ || closing_) return;
    closing_ = true;
    HWND h = hwnd_;
    hwnd_ = nullptr;
    scroll_.release();
    if (GetCapture() == h) ReleaseCapture();
    DestroyWindow(h);
    closing_ = false;
    box_.invalidate();
    // The choice comes last: its Click may open a message box.
    if (choose && mark_ >= 0 && mark_ < box_.count()) box_.select(mark_);
}

void DropList::mark(int32_t i) {
    if (box_.count() == 0) return;
    mark_ = std::clamp<int32_t>(i, 0, box_.count() - 1);
    const int n = rows();
    if (mark_ < top_)
        top_ = mark_;
    else if (mark_ >= top_ + n)
        top_ = mark_ - n + 1;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, 0);
}

void DropList::scroll_to(int32_t top) {
    top = std::clamp<int32_t>(top, 0, ListScroll::max_top(box_.count(), rows()));
    if (top == top_) return;
    top_ = top;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, 0);
}

void DropList::entries_changed() {
    if (!hwnd_) return;
    if (box_.count() == 0) {
        close(false);
        return;
    }
    mark_ = std::min(mark_, box_.count() - 1);
    top_ = std::clamp<int32_t>(top_, 0, ListScroll::max_top(box_.count(), rows()));
    InvalidateRect(hwnd_, nullptr, 0);
}

void DropList::paint(HDC hdc) {
    RECT r;
    GetClientRect(hwnd_, &r);
    frame_rect(hdc, 0, 0, r.right, r.bottom, RGB(0, 0, 0));
    SetViewportOrgEx(hdc, kBorder, kBorder, nullptr);
    SIZE s = inner();
    const bool bar = ListScroll::needed(box_.count(), rows());
    const int w = bar ? s.cx - ListScroll::width() : s.cx;
    fill_rect(hdc, 0, 0, w, s.cy, box_.get_BackColor());
    paint_list_rows(hdc, box_, box_, top_, mark_, w, s.cy);
    if (bar) ListScroll::paint(hdc, s.cx, s.cy, box_.count(), rows(), top_, true);
}

void DropList::button_down(int x, int y) {
    SIZE s = inner();
    if (x < 0 || y < 0 || x >= s.cx || y >= s.cy) {
        // A press outside (the box included) closes the list; the press and its release
        // do nothing else.
        close(false);
        detail::swallow_release();
        return;
    }
    if (!on_rows(x, y)) {
        scroll_to(scroll_.press(y, s.cy, box_.count(), rows(), top_));
        return;
    }
    pressed_on_rows_ = true;
    mark(top_ + y / row_height());
}

void DropList::button_up(int x, int y) {
    if (scroll_.dragging()) {
        scroll_.release();
        return;
    }
    bool chosen = on_rows(x, y) && (pressed_on_rows_ || opening_press_);
    opening_press_ = pressed_on_rows_ = false;
    if (chosen) {
        mark(top_ + y / row_height());
        close(true);
    }
}

void DropList::pointer_at(int x, int y) {
    if (scroll_.dragging()) {
        scroll_to(scroll_.drag(y, inner().cy, box_.count(), rows()));
        return;
    }
    if (on_rows(x, y) && mark_ != top_ + y / row_height()) mark(top_ + y / row_height());
}

LRESULT DropList::CALLBACK_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<DropList*>(GetWindowLongA(h, GWL_USERDATA));
    if (!self || self->hwnd_ != h) return DefWindowProcA(h, msg, wp, lp);
    const int x = GET_X_LPARAM(lp) - kBorder, y = GET_Y_LPARAM(lp) - kBorder;
    switch (msg) {
        case WM_PAINT:
            detail::paint_window(h, [self](HDC hdc) { self->paint(hdc); });
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            self->button_down(x, y);
            return 0;
        case WM_LBUTTONUP:
            self->button_up(x, y);
            return 0;
        case WM_MOUSEMOVE:
            self->pointer_at(x, y);
            return 0;
        case WM_MOUSEWHEEL:
            self->scroll_to(ListScroll::wheel(self->top_, static_cast<int16_t>(HIWORD(wp)),
                                              self->box_.count(), self->rows()));
            return 0;
        case WM_CAPTURECHANGED:
            // Something else took the mouse (a message box): the list goes.
            if (reinterpret_cast<HWND>(lp) != h) self->close(false);
            return 0;
        default:
            return DefWindowProcA(h, msg, wp, lp);
    }
}

}  // namespace forms
