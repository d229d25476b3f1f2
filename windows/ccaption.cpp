#include "windows/ccaption.h"

#include <cmath>

#include "authoring/popup_editor.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace {

// A 14 x 12 button face in the dialog grey with a black glyph: an arrow up or down, or a
// cross.
HBITMAP draw_button_picture(int which) {
    constexpr int w = 14, h = 12;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    RECT all{0, 0, w, h};
    FillRect(dc, &all, face);
    DeleteObject(face);
    HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ ob = SelectObject(dc, ink), op = SelectObject(dc, pen);
    if (which == windows::kRollUp) {
        POINT tri[] = {{3, 8}, {10, 8}, {7, 4}, {6, 4}};
        Polygon(dc, tri, 4);
    } else if (which == windows::kRollDown) {
        POINT tri[] = {{3, 4}, {10, 4}, {7, 8}, {6, 8}};
        Polygon(dc, tri, 4);
    } else {
        for (int d = 0; d < 2; ++d) {
            MoveToEx(dc, 3 + d, 2, nullptr);
            LineTo(dc, 11 + d, 10);
            MoveToEx(dc, 10 + d, 2, nullptr);
            LineTo(dc, 2 + d, 10);
        }
    }
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(ink);
    DeleteObject(pen);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

}  // namespace

namespace windows {

HBITMAP caption_button_picture(int which) {
    static HBITMAP pictures[3] = {};
    which = which < 0 || which > 2 ? kClose : which;
    if (!pictures[which]) pictures[which] = draw_button_picture(which);
    return pictures[which];
}

void redock_caption_window() {
    auto* c = forms::form_instance<ccaption_form>();
    if (CaptionWindowOpen != -1 || !c || !c->loaded() || !c->Visible) return;
    chapter_form& m = chapter();
    RT_SKIP(c->unload());
    PressedButton = "caption";
    RT_SKIP(m.picbar.SelectWidth = 0);
    RT_SKIP(m.picbar.SelectHeight = 0);
    RT_SKIP(m.picbar_mouseup(1, 0, 0, 0));
}

}  // namespace windows

// The design sheet of the caption window (twips).
void ccaption_form::design() {
    Caption = "";
    BorderStyle = forms::vbSizable;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    BackColor = 0x00C0C0C0;
    Move(0, 0, 3930 + 120, 1995 + 120);
    aheading.Move(0, 0, 3960, 330);
    for (forms::SSCommand* b : {&max, &min}) {
        b->set_container(&aheading);
        b->Move(3300, 30, 240, 210);
        b->Caption = "";
    }
    max.Picture = windows::caption_button_picture(windows::kClose);
    min.Picture = windows::caption_button_picture(windows::kRollUp);
    HyperText2.ScaleMode = forms::vbTwips;
    HyperText2.AutoRedraw = true;
    HyperText2.BorderStyle = 0;
    HyperText2.BackColor = RGB(255, 255, 255);
    HyperText2.set_font({"Arial", 10.5f, false});
    HyperText2.Visible = false;
    HyperText2.Move(0, 300, 3930, 1695);
    VScroll2.set_container(&HyperText2);
    VScroll2.Min = 0;
    VScroll2.SmallChange = 1;
    VScroll2.Visible = false;
    Label1.Visible = false;

    VScroll2.Change = [this] { VScroll2_Change(); };
    min.Click = [this] { min_Click(); };
    max.Click = [this] { max_Click(); };
    Label1.Change = [this] { Label1_Change(); };
    aheading.MouseDown = [this](int16_t, int16_t, float, float) { shell::drag_by_heading(*this); };
    HyperText2.Click = [this] { HyperText2_Click(); };
    HyperText2.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
}

void ccaption_form::Form_Load() {
    RT_SKIP(HyperText2.Visible = true);
    auto* text = forms::form_instance<textarea_form>();
    if (text && text->loaded()) RT_SKIP(Width = text->Width);
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Caption", nullptr, *this, -1));
    RT_SKIP(SetWindowLongA(hWnd, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(chapter().hWnd.get())));
    RT_SKIP(HyperText2.Move(-px(1), aheading.Height - px(2), ScaleWidth + px(2),
                            ScaleHeight - aheading.Height + px(3)));
    if (text && text->loaded()) {
        RT_SKIP(HyperText2.FontName = text->Picture1.Font.Name.get());
        RT_SKIP(HyperText2.FontSize = text->Picture1.Font.Size.get());
    }
    RT_SKIP(HyperText2.FontBold = false);
    RT_SKIP(HyperText2.FontItalic = false);
    CaptionWindowOpen = -1;
    Form_Resize();
}

void ccaption_form::Form_Resize() {
    if (in_layout_) return;
    in_layout_ = true;
    const float tpp = static_cast<float>(TwipsPerPixel);
    // A rolled-up window keeps its rolled-up size.
    if (!HyperText2.Visible && Visible) {
        RT_SKIP(Width = LastWidthPixels * tpp);
        RT_SKIP(Height = LastHeightPixels * tpp);
        in_layout_ = false;
        return;
    }
    if (Width > px(600)) RT_SKIP(Width = px(600));
    LastWidthPixels = static_cast<int32_t>(std::nearbyint(Width / tpp));
    LastHeightPixels = static_cast<int32_t>(std::nearbyint(Height / tpp));
    RT_SKIP(aheading.Width = ScaleWidth + px(2));
    const float w = aheading.Width;
    if (TwipsPerPixel == 12) {
        RT_SKIP(min.Move(w - px(41), px(1)));
        RT_SKIP(max.Move(w - px(21), px(1)));
    } else {
        RT_SKIP(max.Move(w - px(38), px(2)));
        RT_SKIP(min.Move(w - px(20), px(2)));
    }
    const float text_height = ScaleHeight - aheading.Height + px(3);
    if (text_height > 0)
        RT_SKIP(HyperText2.Move(-px(1), aheading.Height - px(2), ScaleWidth + px(2), text_height));
    const float bar_height = HyperText2.Height - px(2);
    if (bar_height > 0)
        RT_SKIP(VScroll2.Move(HyperText2.Width - VScroll2.Width - px(2), 0, VScroll2.Width, bar_height));
    in_layout_ = false;
    RENDER_CAPTION_TEXT();
}

void ccaption_form::Form_Unload(int16_t&) {
    CaptionWindowOpen = 0;
}

void ccaption_form::Form_Click() {
    unload();
}

// Rolls the window up to its heading bar, or back down to the height kept in min's Tag.
void ccaption_form::min_Click() {
    if (HyperText2.Visible) {
        min.Tag = rt::CStr(double(Height.get()));
        RT_SKIP(Height = aheading.Height + px(6));
        RT_SKIP(min.Picture = chapter().rolldown.Picture.get());
        RT_SKIP(HyperText2.Visible = false);
    } else {
        RT_SKIP(HyperText2.Visible = true);
        Tag = min.Tag.get();
        min.Tag = std::string();
        RT_SKIP(VScroll2.Visible = false);
        RT_SKIP(HyperText2.Cls());
        // A height that is not a number leaves the window as it is.
        const std::string full = Tag;
        if (rt::IsNumeric(full)) RT_SKIP(Height = static_cast<float>(rt::CDbl(full)));
        RT_SKIP(min.Picture = chapter().rollup.Picture.get());
    }
    user::do_events();
    RT_SKIP(chapter().SetFocus());
}

void ccaption_form::max_Click() {
    chapter_form& m = chapter();
    PressedButton = "caption";
    RT_SKIP(m.picbar.SelectLeft = static_cast<int16_t>(Screen.Width));
    RT_SKIP(m.picbar_mouseup(1, 0, 1, 1));
}

void ccaption_form::request(CaptionRequest r) {
    Label1.Caption = shell::word(r);
}

void ccaption_form::Label1_Change() {
    if (shell::is(Label1.Caption.get(), CaptionRequest::unroll)) {
        min_Click();
        Label1.Caption = std::string();
    }
}

// A click on the caption opens the caption editor in authoring mode only; a reader's click
// just repaints.
void ccaption_form::HyperText2_Click() {
    bool authoring = false;
    RT_SKIP(authoring = chapter().Panel3D1.Visible && chapter().Command1.Visible);
    if (!authoring) {
        RT_SKIP(HyperText2.Refresh());
        return;
    }
    RT_SKIP(WorkText = REPLACE_ALL(MediaCaption, "\\p", "\r\n"));
    RT_SKIP(popup_editor().Label1.Caption = "Caption:");
    RT_SKIP(popup_editor().Text1.Text = WorkText);
    NavigationMode = "caption";
    RT_SKIP(popup_editor().Show(forms::vbModal));
    NavigationMode.clear();
    forms::release<popup_editor_form>();
    RT_SKIP(chapter().SetFocus());
}
