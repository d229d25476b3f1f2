// What the controls' faces are drawn with: fills, frames, bevels, captions and pictures,
// in the pixels of the control's device context.
#pragma once

#include <string>

#include "platform/forms/control.h"
#include "platform/gdi/fills.h"
#include "platform/gdi/gdi.h"

namespace forms::face {

// Refuses a property value with 380 "Invalid property value".
[[noreturn]] void invalid_value();

int client_w(const Control& c);
int client_h(const Control& c);

void fill_rect(HDC hdc, int l, int t, int r, int b, COLORREF color);
void frame_rect(HDC hdc, int l, int t, int r, int b, COLORREF color);
// Solid fills gathered and drawn together, in the order they were added: each as fill_rect
// draws it, the DC looked up once for a batch. Drawn when full and at the end.
class Fills {
  public:
    explicit Fills(HDC hdc) : hdc_(hdc) {}
    Fills(const Fills&) = delete;
    Fills& operator=(const Fills&) = delete;
    ~Fills() { flush(); }
    void add(int l, int t, int r, int b, COLORREF color);
    void flush();

  private:
    HDC hdc_;
    gdi::SolidFill fills_[24];
    size_t count_ = 0;
};
// A raised (or sunken) bevel of `width` pixels.
void bevel(HDC hdc, int l, int t, int r, int b, bool raised, int width);
void bevel(Fills& fills, int l, int t, int r, int b, bool raised, int width);
// Draws a windowed control's border of `b` pixels over its whole window (a sunken bevel,
// or a black line when flat) and moves the origin inside it, where the client area starts.
void paint_border(HDC hdc, const Control& c, int b, bool sunken);
// Draws a caption or text; only the faces of buttons and check boxes (`access_keys`) read "&"
// as the mark of their access key, underlining the letter after it ("&&" is one "&").
void draw_text(HDC hdc, const Control& c, const std::string& text, RECT rc, UINT format, COLORREF color,
               bool access_keys = false);
void draw_picture(HDC hdc, HBITMAP bmp, int x, int y, int w = -1, int h = -1);
// True when (px, py) lies on the control.
bool inside(const Control& c, int px, int py);
void sunken_box(HDC hdc, int y, int box);
// The tick of a checked box whose top is at y.
void check_mark(HDC hdc, int y, COLORREF color);
UINT align_format(int16_t a);

// The face of check boxes: the box (or circle) at the left, the caption beside it.
template <class Mark>
void paint_check_face(HDC hdc, const Control& c, const std::string& caption, Mark mark) {
    RECT r = c.pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, c.get_BackColor());
    int box = 13, y = (h - box) / 2;
    mark(y, box);
    draw_text(hdc, c, caption, RECT{box + 4, 0, w, h}, DT_SINGLELINE | DT_VCENTER,
              c.get_Enabled() ? c.get_ForeColor() : 0x80000011, true);
}

}  // namespace forms::face
