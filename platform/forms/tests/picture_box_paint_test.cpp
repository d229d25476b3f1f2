// A picture box painted on the headless display: its window shows the border drawn first
// and the picture (its persistent image, or its background picture however large) drawn
// over the client after it, pixel for pixel, whatever the order the paint takes.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/tests/headless_forms.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace forms;

namespace {

class PictureForm : public Form {
  public:
    PictureForm() : Form("pictures") {}
    PictureBox Pic1{this, "Pic1"};

  protected:
    void design() override {
        Move(0, 0, 6000, 4500);
        Pic1.Move(300, 300, 2400, 1800);
    }
};

class PictureBoxPaint : public test::HeadlessForms {
  protected:
    PictureForm& f() { return form<PictureForm>(); }
};

// A picture of w x h pixels in stripes of four colours, each pixel distinct from the border's.
HBITMAP striped_picture(int w, int h) {
    return test::drawn_bitmap(w, h, [w, h](HDC mem) {
        const COLORREF colours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(20, 40, 190), RGB(230, 200, 20)};
        for (int x = 0; x < w; ++x) {
            HBRUSH br = CreateSolidBrush(colours[(x / 3) % 4]);
            RECT r{x, 0, x + 1, h};
            FillRect(mem, &r, br);
            DeleteObject(br);
        }
    });
}

TEST_F(PictureBoxPaint, TheWindowShowsTheBorderWithThePictureDrawnOverIt) {
    struct Case {
        const char* name;
        bool auto_redraw;
        int16_t border_style, appearance;
        int picture_w, picture_h;  // 0: no background picture
    };
    const Case cases[] = {
        {"image, sunken border", true, 1, 1, 0, 0},
        {"image over a picture, sunken border", true, 1, 1, 300, 300},
        {"image, flat border", true, 1, 0, 0, 0},
        {"image, no border", true, 0, 1, 0, 0},
        {"picture larger than the client", false, 1, 1, 300, 300},
        {"small picture", false, 1, 1, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBox& p = f().Pic1;
        HBITMAP picture = c.picture_w ? striped_picture(c.picture_w, c.picture_h) : nullptr;
        p.AutoRedraw = c.auto_redraw;
        p.BorderStyle = c.border_style;
        p.Appearance = c.appearance;
        p.BackColor = RGB(250, 240, 220);
        if (picture) p.Picture = picture;
        f().Show();
        p.Cls();
        p.Line(10, 10, 900, 700, RGB(0, 90, 120), Canvas::Box::BF);
        p.Print("Some words");
        p.Refresh();
        hl->advance(10);

        // What the paint should give: the border, then the picture over the client.
        const RECT pr = p.pixel_rect();
        const int w = pr.right - pr.left, h = pr.bottom - pr.top;
        const SIZE s = p.client_pixels();
        HDC screen = GetDC(nullptr);
        HBITMAP expected = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, expected);
        face::paint_border(mem, p, p.border_pixels(), c.appearance != 0);
        p.paint_canvas(mem, s.cx, s.cy);
        SetViewportOrgEx(mem, 0, 0, nullptr);

        HDC shown = GetDC(detail::host_window(p));
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) differing += GetPixel(shown, x, y) != GetPixel(mem, x, y);
        EXPECT_EQ(differing, 0);
        ReleaseDC(detail::host_window(p), shown);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(expected);
        reset_all_forms();
        if (picture) DeleteObject(picture);
    }
}

}  // namespace
