#include "platform/forms/controls/face.h"

#include <iterator>

#include "platform/forms/controls/alignment.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/fills.h"
#include "platform/gdi/gdi.h"

namespace forms::face {

[[noreturn]] void invalid_value() {
    rt::raise(rt::errnum::InvalidPropertyValue);
}

int client_w(const Control& c) {
    return c.client_pixels().cx;
}
int client_h(const Control& c) {
    return c.client_pixels().cy;
}

void fill_rect(HDC hdc, int l, int t, int r, int b, COLORREF color) {
    gdi::fill_solid(hdc, RECT{l, t, r, b}, resolve_color(color));
}
void frame_rect(HDC hdc, int l, int t, int r, int b, COLORREF color) {
    HBRUSH br = CreateSolidBrush(resolve_color(color));
    RECT rc{l, t, r, b};
    FrameRect(hdc, &rc, br);
    DeleteObject(br);
}
void Fills::add(int l, int t, int r, int b, COLORREF color) {
    if (count_ == std::size(fills_)) flush();
    fills_[count_++] = gdi::SolidFill{RECT{l, t, r, b}, resolve_color(color)};
}
void Fills::flush() {
    if (count_) gdi::fill_solids(hdc_, fills_, count_);
    count_ = 0;
}
void bevel(HDC hdc, int l, int t, int r, int b, bool raised, int width) {
    Fills fills(hdc);
    bevel(fills, l, t, r, b, raised, width);
}
void bevel(Fills& fills, int l, int t, int r, int b, bool raised, int width) {
    const COLORREF light = RGB(255, 255, 255), dark = RGB(128, 128, 128);
    const COLORREF tl = raised ? light : dark, br = raised ? dark : light;
    for (int i = 0; i < width; ++i) {
        fills.add(l + i, t + i, r - i, t + i + 1, tl);
        fills.add(l + i, t + i, l + i + 1, b - i, tl);
        fills.add(l + i, b - i - 1, r - i, b - i, br);
        fills.add(r - i - 1, t + i, r - i, b - i, br);
    }
}
void paint_border(HDC hdc, const Control& c, int b, bool sunken) {
    if (b <= 0) return;
    RECT r = c.pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    if (sunken)
        bevel(hdc, 0, 0, w, h, false, b);
    else
        frame_rect(hdc, 0, 0, w, h, RGB(0, 0, 0));
    POINT org{0, 0};
    GetViewportOrgEx(hdc, &org);
    SetViewportOrgEx(hdc, org.x + b, org.y + b, nullptr);
}
void draw_text(HDC hdc, const Control& c, const std::string& text, RECT rc, UINT format, COLORREF color,
               bool access_keys) {
    if (text.empty()) return;
    SelectObject(hdc, detail::font_handle(c.font()));
    SetTextColor(hdc, resolve_color(color));
    SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, text.data(), static_cast<int>(text.size()), &rc,
              access_keys ? format : format | DT_NOPREFIX);
}
void draw_picture(HDC hdc, HBITMAP bmp, int x, int y, int w, int h) {
    if (!bmp) return;
    BITMAP info;
    if (!GetObjectA(bmp, sizeof info, &info)) return;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return;
    HGDIOBJ old = SelectObject(mem, bmp);
    if (w < 0)
        BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    else
        StretchBlt(hdc, x, y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}
bool inside(const Control& c, int px, int py) {
    RECT r = c.pixel_rect();
    return px >= 0 && py >= 0 && px < r.right - r.left && py < r.bottom - r.top;
}
void sunken_box(HDC hdc, int y, int box) {
    Fills fills(hdc);
    fills.add(0, y, box, y + box, RGB(255, 255, 255));
    bevel(fills, 0, y, box, y + box, false, 2);
}
void check_mark(HDC hdc, int y, COLORREF color) {
    for (int i = 0; i < 3; ++i) fill_rect(hdc, 3 + i, y + 5 + i, 4 + i, y + 8 + i, color);
    for (int i = 0; i < 4; ++i) fill_rect(hdc, 6 + i, y + 6 - i, 7 + i, y + 9 - i, color);
}
UINT align_format(int16_t a) {
    return a == vbRightJustify ? DT_RIGHT : a == vbCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace forms::face
