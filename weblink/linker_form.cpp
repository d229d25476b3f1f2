#include "weblink/linker_form.h"

#include <cmath>

#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "textengine/host.h"

namespace weblink {

int32_t colour_count(int bits_per_pixel, int planes) {
    double count = std::pow(std::pow(2.0, bits_per_pixel), planes);
    if (!(count >= 1) || count > 2147483647.0) return 1000;
    return int32_t(count);
}

int32_t screen_colour_count() {
    HDC dc = GetDC(nullptr);
    int bits = GetDeviceCaps(dc, BITSPIXEL), planes = GetDeviceCaps(dc, PLANES);
    ReleaseDC(nullptr, dc);
    return colour_count(bits, planes);
}

LinkerForm::LinkerForm(float picture_top, float picture_height)
    : forms::Form("internet_linker"), picture_top_(picture_top), picture_height_(picture_height) {}

void LinkerForm::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    BackColor = 0;
    Move(0, 0, 8820, 4785);
    Timer1.Interval = 1;
    Timer1.Enabled = true;
    Picture1.Move(4725, picture_top_, 3870, picture_height_);
    Picture1.BackColor = 0xFFFFFF;
    Picture1.AutoRedraw = true;
    Picture1.set_font({"Arial", 10.5f, false});
    VScroll1.set_container(&Picture1);
    VScroll1.Move(3300, 45, 270, 2730);
    VScroll1.Min = 0;
    aheading.Move(0, 0, 2325, 330);
    OK.Move(1845, 4230, 3330, 420);
    OK.Caption = "Launch CorvaneWorld!";
    cancel.Move(5265, 4230, 990, 420);
    cancel.Caption = "Cancel";
    cancel.Cancel = true;  // Escape
    for (forms::Control* c : controls())
        if (c != &Timer1) c->Visible = false;
    Timer1.Tick = [this] { Timer1_Timer(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    OK.Click = [this] { OK_click(); };
    cancel.Click = [this] { cancel_Click(); };
}

void LinkerForm::set_render_values() {
    float tpp = 15;
    RT_SKIP(tpp = forms::Screen.TwipsPerPixelX);
    pane.TwipsPerPixel = tpp;
    pane.HeadingColor = 0xFF0000;
    pane.TextColor = 0;
    pane.TextBackColor = 0xFFFFFF;
    pane.TextFontName = "Arial";
    RT_SKIP(pane.TextFontSize = Picture1.Font.Size.get());
    RT_SKIP(pane.LineWidthLimit = rt::Integer(std::lround(Picture1.Width - VScroll1.Width - 8 * tpp)));
    RT_SKIP(pane.TextLeftMargin = rt::Integer(std::lround(2 * tpp)));
    RT_SKIP(pane.TextTopMargin = rt::Integer(std::lround(2 * tpp)));
}

void LinkerForm::place_on_screen() {
    RT_SKIP(Move((forms::Screen.Width - Width) / 2, (forms::Screen.Height - Height) / 4));
}

void LinkerForm::load_window_picture(const std::string& path, int32_t colours) {
    RT_SKIP(aheading.FileName = path);
    if (!RT_SKIP(aheading.Load())) return;
    if (colours <= 256) RT_SKIP(aheading.ReduceColors(256, -1, -1, -1));
    // The picture taken from the control lives on after Clear, until the form unloads.
    RT_SKIP(Picture = aheading.Picture.get());
    RT_SKIP(aheading.Clear());
}

void LinkerForm::load_button_faces(const std::string& path) {
    // The face is kept by the buttons' form: a bitmap read through the hidden image
    // control, which owns it until the form unloads.
    qz::ZCntrl32& work = aheading;
    RT_SKIP(work.FileName = path);
    if (!RT_SKIP(work.Load())) return;
    HBITMAP face = nullptr;
    RT_SKIP(face = work.Picture.get());
    RT_SKIP(OK.Picture = face);
    RT_SKIP(cancel.Picture = OK.Picture.get());
    RT_SKIP(work.Clear());
}

void LinkerForm::PRINT_STBTEXT() {
    laying_out_ = true;
    textengine::print_definition(pane);
    laying_out_ = false;
    // The window shows with its text, the box and the scroll bar in front.
    if (!Visible) RT_SKIP(Visible = true);
    RT_SKIP(Picture1.Visible = true);
    RT_SKIP(Picture1.ZOrder());
    RT_SKIP(Picture1.Refresh());
    RT_SKIP(forms::Screen.MousePointer = 0);
}

void LinkerForm::VScroll1_Change() {
    if (laying_out_) return;
    rt::Integer busy = BusyFlag;
    BusyFlag = 0;
    textengine::repaint_definition(pane);
    BusyFlag = busy;
}

void LinkerForm::Timer1_Timer() {
    RT_SKIP(Refresh());
    reveal(Picture1);
    reveal(OK);
    reveal(cancel);
    RT_SKIP(OK.SetFocus());
    RT_SKIP(Timer1.Enabled = false);
    PRINT_STBTEXT();
    RT_SKIP(forms::Screen.MousePointer = 0);
}

void LinkerForm::cancel_Click() {
    unload();
}

}  // namespace weblink
