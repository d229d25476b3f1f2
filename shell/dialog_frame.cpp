#include "shell/dialog_frame.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/forms/text_metrics.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/read_ahead.h"
#include "platform/runtime/text.h"
#include "platform/services/help_viewer.h"
#include "platform/user/user.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace shell {

namespace {

// The help viewer of the system.
void show_help_viewer(const std::string& file, int16_t context) {
    services::show_help(file, context);
}

HelpDisplay& help_display() {
    static HelpDisplay display = show_help_viewer;
    return display;
}

// A picture file read ahead at start-up.
rt::ReadAhead<std::unique_ptr<gdi::Surface>>& bitmaps_read_ahead() {
    static rt::ReadAhead<std::unique_ptr<gdi::Surface>> ahead;
    return ahead;
}

}  // namespace

void set_help_display(HelpDisplay display) {
    help_display() = display ? std::move(display) : HelpDisplay(show_help_viewer);
}

void drag_by_heading(forms::Form& form) {
    ReleaseCapture();
    SendMessageA(form.hWnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);
}

void centre_on_screen(forms::Form& form) {
    RT_SKIP(form.Left = (Screen.Width - form.Width) / 2);
    RT_SKIP(form.Top = (Screen.Height - form.Height) / 2);
}

HBITMAP load_picture(const std::string& path) {
    // Pictures are read once and kept for the run: forms share them and never free them.
    static auto* loaded = new std::map<std::string, HBITMAP>;
    if (auto it = loaded->find(path); it != loaded->end()) return it->second;
    HBITMAP bmp = read_bitmap_file(path);
    if (bmp) (*loaded)[path] = bmp;
    return bmp;
}

HBITMAP read_bitmap_file(const std::string& path) {
    std::string linux_path;
    if (!rt::skip([&] { linux_path = rt::map_path(path); })) return nullptr;
    std::unique_ptr<gdi::Surface> surface;
    if (auto ahead = bitmaps_read_ahead().take(linux_path))
        surface = std::move(*ahead);
    else
        surface = gdi::read_bmp_file(linux_path);
    return surface ? gdi::bitmap_from_surface(std::move(surface)) : nullptr;
}

void read_bitmap_ahead(const std::string& path) {
    std::string linux_path;
    if (rt::skip([&] { linux_path = rt::map_path(path); }))
        bitmaps_read_ahead().start(linux_path, linux_path, gdi::read_bmp_file);
}

void drop_bitmap_read_ahead() {
    bitmaps_read_ahead().clear();
}

gdi::OwnedBitmap read_outlined_bitmap(const std::string& path, double width, double height) {
    const int w = rt::Integer(width), h = rt::Integer(height);
    gdi::OwnedBitmap bmp(read_bitmap_file(path));
    if (!bmp || w <= 0 || h <= 0) return bmp;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_bitmap = SelectObject(dc, bmp.get());
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old_pen = SelectObject(dc, black);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, w, h);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_bitmap);
    DeleteObject(black);
    DeleteDC(dc);
    return bmp;
}

std::string break_long_words(const std::string& text, const forms::Label& label) {
    return forms::break_long_words(label.font(), text, label.client_pixels().cx);
}

int caption_pixel_height(const forms::Label& label) {
    const std::string caption = label.Caption;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, forms::font_handle(label.font()));
    RECT rc{0, 0, label.client_pixels().cx, 0};
    UINT format =
        DT_CALCRECT | DT_NOPREFIX | (label.WordWrap || !label.AutoSize ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextA(dc, caption.data(), static_cast<int>(caption.size()), &rc, format);
    SelectObject(dc, old);
    DeleteDC(dc);
    return rc.bottom - rc.top;
}

void grow_to_caption(forms::Form& form, forms::Label& label, std::initializer_list<forms::Control*> below,
                     std::initializer_list<forms::Shape*> frames) {
    const float tpp = Screen.TwipsPerPixelY;
    const float more =
        std::min(caption_pixel_height(label) * tpp - label.Height, Screen.Height - form.Height);
    if (more <= 0) return;
    RT_SKIP(label.Height = label.Height + more);
    for (forms::Control* c : below) RT_SKIP(c->Top = c->Top + more);
    for (forms::Shape* f : frames) RT_SKIP(f->Height = f->Height + more);
    RT_SKIP(form.Height = form.Height + more);
}

void keep_clear_of_label(const forms::Label& label, forms::Control& control, int gap_pixels) {
    const float tpp = Screen.TwipsPerPixelX;
    const SIZE text = forms::measure_text(label.font(), label.Caption.get());
    const float clear = label.Left + (float(text.cx) + float(gap_pixels)) * tpp;
    if (control.Left >= clear) return;
    const float right = control.Left + control.Width;
    RT_SKIP(control.Move(clear, control.Top, std::max(right - clear, tpp), control.Height));
}

void centre_controls(forms::Form& form, const forms::Control& heading) {
    std::vector<forms::Control*> moved;
    float left = 0, right = 0;
    for (forms::Control* c : form.controls()) {
        if (c == &heading || c->container() != &form || dynamic_cast<forms::Timer*>(c)) continue;
        left = moved.empty() ? c->Left : std::min(left, c->Left.get());
        right = moved.empty() ? c->Left + c->Width : std::max(right, c->Left + c->Width);
        moved.push_back(c);
    }
    if (moved.empty()) return;
    const float shift = (form.ScaleWidth - (right - left)) / 2 - left;
    for (forms::Control* c : moved) RT_SKIP(c->Left = c->Left + shift);
}

}  // namespace shell

void DRAW_DIALOG_HEADING(shell::PicbufControl& bar, const std::string& caption, forms::Widget* right_end,
                         forms::Form& form, int16_t span_flag) {
    // Lengths are f x pixels; a "Timeline" form works in pixels.
    const double tpp = TwipsPerPixel;
    const double f = rt::Right(caption, 8) == "Timeline" ? 1.0 : tpp;
    double bar_height = 0;

    RT_SKIP(bar.ImageFormat = 0);
    RT_SKIP(bar.FileName = AppPath + (ColorCount == 256 ? "\\dbar2256.bmp" : "\\dbar2.bmp"));
    RT_SKIP(form.BackColor = 0xFFFF80);
    RT_SKIP(bar.Load());

    if (Screen.Width > 640 * tpp) {
        RT_SKIP(bar.Font.Name = "Arial");
        RT_SKIP(bar.Font.Size = static_cast<float>(11.0 * tpp / 15.0));
        bar_height = 21 * f;
    } else {
        RT_SKIP(bar.Font.Size = static_cast<float>(8.25 * tpp / 15.0));
        bar_height = 20 * f;
    }
    RT_SKIP(bar.Height = static_cast<float>(bar_height));
    RT_SKIP(bar.Font.Name = "Arial");
    RT_SKIP(bar.BorderStyle = 0);

    double width = span_flag == -1 ? form.ScaleWidth.get() : form.Width.get();
    RT_SKIP(bar.Move(0, 0, static_cast<float>(width)));

    // The bottom line: the bar's last pixel row in black.
    RT_SKIP(bar.SelectLeft = 0);
    RT_SKIP(bar.SelectTop = rt::Integer(bar_height / f - 1));
    RT_SKIP(bar.SelectWidth = rt::Integer(width / f));
    RT_SKIP(bar.SelectHeight = 2);
    RT_SKIP(bar.FillColor = 0);
    RT_SKIP(bar.Rect());

    RT_SKIP(bar.Text = caption);
    RT_SKIP(bar.ForeColor = 0xFFFFFF);
    RT_SKIP(bar.Font.Bold = true);

    RT_SKIP(bar.SelectTop = Screen.Width >= 800 * tpp ? 1 : 2);
    RT_SKIP(bar.SelectLeft = 3);
    RT_SKIP(bar.SelectWidth = rt::Integer(bar.TextWide() + 1));
    RT_SKIP(bar.SelectHeight = bar.Yresolution());
    RT_SKIP(bar.TextDraw());

    if (right_end) RT_SKIP(right_end->Left = static_cast<float>(width - 22 * f));
}

void REVEAL_FRAME(forms::Shape& shape) {
    RT_SKIP(shape.Visible = true);
    RT_SKIP(shape.Refresh());
    RT_SKIP(shape.BorderColor = 0xFFFFFF);
}

void REVEAL_CONTROL(forms::Control& control) {
    RT_SKIP(control.Visible = true);
    RT_SKIP(control.Refresh());
    auto* button = dynamic_cast<forms::SSCommand*>(&control);
    if (!button || PictureDir.empty()) return;
    // The program's hand cursor is the main window's info-strip cursor.
    RT_SKIP({
        chapter_form* main = forms::form_instance<chapter_form>();
        if (!main || !main->loaded()) rt::raise(424);
        button->MouseIcon = main->panel3d5.MouseIcon.get();
        button->MousePointer = forms::vbCustom;
    });
}

void SHOW_HELP(int16_t context) {
    const std::string help_file = DataDir + "\\" + HelpFileName;
    bool found = false;
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(found = FILE_EXISTS(help_file));
    if (found) {
        RT_SKIP(shell::help_display()(rt::map_path(help_file), context));
    } else {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("The Help file could not be located.", 16, ProgramTitle);
    }
    shell::set_pointer(forms::vbDefault);
}
