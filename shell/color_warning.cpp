#include "shell/color_warning.h"

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "shell/chapter_table.h"
#include "shell/dialog_design.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace shell {

void slow_warning_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    BackColor = 0x00FFFFC0;
    Move(0, 0, 4095, 3510);

    aheading.Move(0, 0, 4095, 315);
    design_dialog_panel(frame_header(0), frame1(0), frame2(0), "Color Warning:", 8.25f, 3735, 2130);
    Label1.Move(270, 780, 3525, 1500);
    design_panel_text(
        Label1,
        "This product contains high quality photographs that are best suited to high color modes. "
        "Currently you are running in 256 colors. This product will run quite well, but major "
        "performance and visual enhancements will be made by switching to 32,000, 64,000 or higher "
        "color modes.",
        8.25f, true);
    Check3D1.Move(270, 2430, 180, 195);
    Check3D1.Value = false;
    Check3D1.Visible = false;
    Label2.Move(510, 2430, 2400, 255);
    design_panel_text(Label2, "Do not warn me next time", 8.25f, false);
    command3.Move(1425, 2940, 1230, 420);
    command3.Caption = "Continue";
    command3.Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    command3.Click = [this] { command3_click(); };
    Label2.Click = [this] { Label2_Click(); };
}

void slow_warning_form::Form_Load() {
    centre_on_screen(*this);
    const float tpp = TwipsPerPixel;
    RT_SKIP(aheading.ImageFormat = 0);
    RT_SKIP(aheading.FileName = AppPath + "\\dbar2256.bmp");
    RT_SKIP(aheading.Load());
    RT_SKIP(aheading.Move(-tpp, -tpp, ScaleWidth + 2 * tpp));
    RT_SKIP(aheading.Text = "Warning");
    RT_SKIP(aheading.ForeColor = 0xFFFFFF);
    RT_SKIP(aheading.Font.Bold = true);
    RT_SKIP(aheading.SelectTop = 2);
    RT_SKIP(aheading.SelectLeft = 3);
    RT_SKIP(aheading.SelectWidth = rt::Integer(aheading.TextWide() + 1));
    RT_SKIP(aheading.SelectHeight = aheading.Yresolution());
    RT_SKIP(aheading.TextDraw());
    RT_SKIP(Picture = load_picture(AppPath + DialogBitmap));
    RT_SKIP(command3.Picture = load_picture(AppPath + ButtonBitmap));
    centre_on_screen(*this);
}

void slow_warning_form::Timer1_Timer() {
    reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(Label1);
    REVEAL_CONTROL(Check3D1);
    REVEAL_CONTROL(Label2);
    REVEAL_CONTROL(command3);
}

void slow_warning_form::command3_click() {
    NoColorWarning = Check3D1.Value ? -1 : 0;
    unload();
}

void slow_warning_form::Label2_Click() {
    Check3D1.Value = !Check3D1.Value;
}

}  // namespace shell

void COLOUR_WARNING_AND_PALETTE(shell::PicbufControl& picture) {
    RT_SKIP(shell::read_menu_head(ProgramTitle, ProgramFileName));
    RT_SKIP(WindowsDir = GET_WINDOWS_FOLDER() + "\\");
    RT_SKIP({
        std::string base = rt::Left(ProgramFileName, std::max(0, rt::Len(ProgramFileName) - 4));
        std::string value = rt::profile_string(ProgramTitle, "NOWARN", "", WindowsDir + base + ".ini", 128);
        shell::store_setting(NoColorWarning, value);
    });
    if (NoColorWarning == 0) {
        shell::set_pointer(forms::vbDefault);
        RT_SKIP(shell::slow_warning().Show(forms::vbModal));
        shell::set_pointer(forms::vbHourglass);
        forms::release<shell::slow_warning_form>();
    }

    // The screen palette: dc.bmp's colours with three fixed entries, then indeo.bmp's own.
    rt::Array<int32_t> colours(0, 256);
    RT_SKIP(picture.Clear());
    RT_SKIP(picture.FileName = AppPath + "\\dc.bmp");
    RT_SKIP(picture.ImageFormat = 0);
    RT_SKIP(picture.ZOrder());
    RT_SKIP(picture.Load());
    RT_SKIP(picture.GetPalette(std::span<int32_t>(&colours(0), 257)));
    colours(16) = 163 + 256 * 200 + 65536 * 240;
    colours(37) = 30 + 256 * 50 + 65536 * 151;
    colours(69) = 104 + 256 * 124 + 65536 * 226;
    RT_SKIP(picture.CreatePalette(256, std::span<const int32_t>(&colours(0), 256), false));
    RT_SKIP(picture.SetScreenPal());
    RT_SKIP(picture.Clear());
    RT_SKIP(picture.FileName = AppPath + "\\indeo.bmp");
    RT_SKIP(picture.ZOrder());
    RT_SKIP(picture.Load());
    RT_SKIP(picture.SetScreenPal());
    RT_SKIP(picture.Clear());
}
