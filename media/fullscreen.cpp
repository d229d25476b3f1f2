#include "media/fullscreen.h"

#include <cmath>
#include <cstdint>

#include "chrome/chapter_form.h"
#include "media/media_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace {

// A 32 x 32 pencil pointing up and to the left, its tip at (1, 0).
HCURSOR pencil_cursor() {
    static HCURSOR pencil = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP image = CreateCompatibleBitmap(dc, 32, 32);
        HGDIOBJ old = SelectObject(dc, image);
        RECT all{0, 0, 32, 32};
        HBRUSH clear = CreateSolidBrush(0x00FF00FF);  // the transparent colour
        FillRect(dc, &all, clear);
        DeleteObject(clear);
        // The shaft along the diagonal, dark outline with a yellow body, and the lead tip.
        HPEN outline = CreatePen(PS_SOLID, 5, 0x00000000);
        HGDIOBJ old_pen = SelectObject(dc, outline);
        MoveToEx(dc, 5, 5, nullptr);
        LineTo(dc, 24, 24);
        HPEN body = CreatePen(PS_SOLID, 3, 0x0000D0FF);
        SelectObject(dc, body);
        MoveToEx(dc, 5, 5, nullptr);
        LineTo(dc, 24, 24);
        HPEN lead = CreatePen(PS_SOLID, 2, 0x00000000);
        SelectObject(dc, lead);
        MoveToEx(dc, 1, 0, nullptr);
        LineTo(dc, 6, 5);
        SelectObject(dc, old_pen);
        DeleteObject(outline);
        DeleteObject(body);
        DeleteObject(lead);
        SelectObject(dc, old);
        DeleteDC(dc);
        ICONINFO info;
        info.fIcon = 0;
        info.xHotspot = 1;
        info.yHotspot = 0;
        info.hbmColor = image;
        info.hbmMask = image;
        HCURSOR cursor = static_cast<HCURSOR>(CreateIconIndirect(&info));
        DeleteObject(image);  // the cursor holds its own copy
        return cursor;
    }();
    return pencil;
}

// The whole pixel nearest a twips coordinate.
int to_pixel(float twips, float per_pixel) {
    return static_cast<int>(std::lround(twips / per_pixel));
}

}  // namespace

fullscreen_form& fullscreen() {
    return forms::form<fullscreen_form>();
}

void fullscreen_form::design() {
    BackColor = 0x00000000;
    BorderStyle = forms::vbBSNone;
    ShowInTaskbar = false;
    KeyPreview = true;
    ForeColor = 0x000000FF;
    FillColor = 0x000000FF;
    FillStyle = 0;
    DrawWidth = 5;
    DrawStyle = 1;  // dashed
    MouseIcon = pencil_cursor();
    MousePointer = forms::vbCustom;
    picture1.Visible = false;
    picture1.Enabled = false;
    image1.Visible = false;
}

void fullscreen_form::Form_Load() {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Move(0, 0, Screen.Width, Screen.Height));
    pen_ = CreatePen(PS_DASH, 5, 255);
    RT_SKIP(SelectObject(hDC, pen_));
    RT_SKIP(ForeColor = 255);
    RT_SKIP(image1.Enabled = false);
}

void fullscreen_form::CENTRE_PICTURE() {
    RT_SKIP(picture1.Move((Width - picture1.Width) / 2, (Height - picture1.Height) / 2));
}

void fullscreen_form::close_view() {
    RT_SKIP(chapter().SetFocus());
    RT_SKIP(unload());
}

void fullscreen_form::zoom_step(float delta) {
    RT_SKIP(picture1.Stretch = true);
    const float w = picture1.Width + delta, h = picture1.Height + delta;
    RT_SKIP(picture1.Move((Width - w) / 2, (Height - h) / 2, w, h));
}

void fullscreen_form::Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    const float step = 10 * static_cast<float>(TwipsPerPixel);
    if (Button > 1) {
        close_view();
    } else if (Shift == 0 && Button == 1) {
        pen_at_ = POINT{to_pixel(X, Screen.TwipsPerPixelX), to_pixel(Y, Screen.TwipsPerPixelY)};
        HDC dc = hDC;
        RT_SKIP(::MoveToEx(dc, pen_at_.x, pen_at_.y, nullptr));
        RT_SKIP(::LineTo(dc, pen_at_.x, pen_at_.y));
    } else if (Shift == 1) {
        if (Width * 2 > picture1.Width) zoom_step(step);
    } else {
        // The picture never shrinks past a twentieth of the screen, nor below its own step.
        if (picture1.Width > Width / 20 && picture1.Width > step && picture1.Height > step) zoom_step(-step);
    }
}

void fullscreen_form::Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != 1 || Shift != 0) return;
    // Drawn through the form's own pen (red, width 5, dashed), from where the pen stands.
    const POINT from = pen_at_;
    pen_at_ = POINT{to_pixel(X, Screen.TwipsPerPixelX), to_pixel(Y, Screen.TwipsPerPixelY)};
    const float tx = Screen.TwipsPerPixelX, ty = Screen.TwipsPerPixelY;
    RT_SKIP(Line(from.x * tx, from.y * ty, pen_at_.x * tx, pen_at_.y * ty, 255));
}

void fullscreen_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 27) close_view();
}

void fullscreen_form::Form_Unload(int16_t&) {
    if (pen_) DeleteObject(pen_);
    pen_ = nullptr;
}

void SHOW_PICTURE_FULL_SCREEN() {
    shell::set_pointer(forms::vbHourglass);
    if (SlideShowRunning == 1 || TourRunning == 1) shell::send_command(shell::Command::escape);
    fullscreen_form& f = fullscreen();
    RT_SKIP(f.load());
    chapter_form& m = chapter();
    const float tpp = static_cast<float>(TwipsPerPixel);
    bool table = false;
    RT_SKIP(table = m.Picture1.Visible);
    if (table) {
        RT_SKIP(m.Picbuf2.Picture = m.Picture1.Image);
        RT_SKIP(m.Picbuf2.ReduceColors(256, -1, 0, 0));
        RT_SKIP(m.Picbuf2.RemapPal(&m.sound));
        RT_SKIP(m.Picbuf2.SelectLeft = 0);
        RT_SKIP(m.Picbuf2.SelectTop = 0);
        RT_SKIP(m.Picbuf2.SelectWidth = static_cast<int16_t>(m.Picture1.Width / tpp));
        RT_SKIP(m.Picbuf2.SelectHeight = static_cast<int16_t>(m.Picture1.Height / tpp));
        RT_SKIP(m.Picbuf2.Assign(false, &m.Picbuf2, true));
        RT_SKIP(f.picture1.Picture = m.Picbuf2.Picture);
        RT_SKIP(m.Picbuf2.Clear());
    } else if (m.picbuf1.Visible) {
        RT_SKIP(f.picture1.Picture = m.picbuf1.Picture);
    }
    RT_SKIP(f.BackColor = 0x00000000);
    RT_SKIP(f.picture1.Visible = false);
    f.CENTRE_PICTURE();
    RT_SKIP(f.picture1.Visible = true);
    shell::set_pointer(forms::vbDefault);

    // Compounding enlargement: 101 %, then 102 % of that, and so on, in single precision,
    // until the next step would pass the screen's height or its width by 40 pixels. An
    // empty picture has nothing to enlarge.
    const float screen_w = Screen.Width, screen_h = Screen.Height;
    if (f.picture1.Width > 0 && f.picture1.Height > 0 && f.picture1.Picture.get() != nullptr) {
        float p = 100;
        for (;;) {
            p = p + 1;
            const float w = f.picture1.Width * p / 100, h = f.picture1.Height * p / 100;
            if (w > screen_w + 40 * tpp || h > screen_h) break;
            RT_SKIP(f.picture1.Stretch = true);
            RT_SKIP(f.picture1.Width = w);
            RT_SKIP(f.picture1.Height = h);
            f.CENTRE_PICTURE();
        }
    }
    int16_t tall = 0;
    RT_SKIP(tall = m.picbuf1.Yresolution);
    if (tall > 480 && f.picture1.Picture.get() != nullptr) {
        RT_SKIP(f.picture1.Stretch = false);
        const int32_t h = static_cast<int32_t>(std::lround(f.picture1.Height));
        RT_SKIP(f.picture1.Stretch = true);
        if (h > 0) {
            const float natural_w = f.picture1.Width;
            RT_SKIP(f.picture1.Height = screen_h);
            RT_SKIP(f.picture1.Width = natural_w * screen_h / static_cast<float>(h));
        }
        f.CENTRE_PICTURE();
    }
    if (f.picture1.Width > f.Width) {
        RT_SKIP(f.picture1.Stretch = false);
        f.CENTRE_PICTURE();
    }
    RT_SKIP(f.Show(forms::vbModal));
    // The next opening starts from a fresh form.
    forms::release<fullscreen_form>();
}
