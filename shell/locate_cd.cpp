#include "shell/locate_cd.h"

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "shell/dialog_design.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace shell {

namespace {

std::string program_base() {
    return rt::Left(ProgramFileName, std::max(0, rt::Len(ProgramFileName) - 4));
}

// A test that fails instead of answering (no disc, a drive not mapped) counts as not found.
bool holds_help_file(const std::string& folder) {
    bool found = false;
    RT_SKIP(found = FILE_EXISTS(folder + "\\" + HelpFileName));
    return found;
}

}  // namespace

void start_error_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    BackColor = 0x00FFFFC0;
    Move(0, 0, 4065, 3495);

    aheading.Move(0, 0, 4065, 315);
    design_dialog_panel(frame_header(0), frame1(0), frame2(0), "Locate CD:", 8.25f, 3720, 2130);
    Label1.Move(270, 780, 3525, 1500);
    design_panel_text(Label1, "", 8.25f, true);
    Label2.Move(270, 2370, 1200, 255);
    design_panel_text(Label2, "CD-ROM Drive:", 8.25f, false);
    Text1.Move(1500, 2340, 255, 315);
    Text1.Alignment = forms::vbCenter;
    Text1.set_font({"Arial", 8.25f, true});
    Text1.Visible = false;
    command1.Move(540, 2940, 1230, 420);
    command1.Caption = "Retry";
    command1.Visible = false;
    Command2.Move(2190, 2940, 1230, 420);
    Command2.Caption = "Exit";
    Command2.Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void start_error_form::Form_Load() {
    retried = false;
    RT_SKIP(Picture = load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = load_picture(AppPath + ButtonBitmap));
    RT_SKIP(Command2.Picture = command1.Picture.get());

    // The heading, drawn here with the plain bar whatever the colour count.
    const double tpp = TwipsPerPixel;
    double bar_height = 20;
    int16_t text_top = 2;
    if (Screen.Width > 640 * tpp) {
        RT_SKIP(aheading.Font.Name = "Arial");
        RT_SKIP(aheading.Font.Size = static_cast<float>(11.0 * tpp / 15.0));
        bar_height = 21;
        text_top = 1;
    } else {
        RT_SKIP(aheading.Font.Size = static_cast<float>(8.25 * tpp / 15.0));
    }
    RT_SKIP(aheading.ImageFormat = 0);
    RT_SKIP(aheading.FileName = AppPath + "\\dbar.bmp");
    RT_SKIP(aheading.Load());
    RT_SKIP(aheading.Move(0, 0, ScaleWidth, static_cast<float>(bar_height * tpp)));
    RT_SKIP(aheading.Text = ProgramTitle);
    RT_SKIP(aheading.ForeColor = 0xFFFFFF);
    RT_SKIP(aheading.Font.Bold = true);
    RT_SKIP(aheading.SelectTop = text_top);
    RT_SKIP(aheading.SelectLeft = 3);
    RT_SKIP({
        // A title wider than the bar is cut before its first "-".
        if (aheading.TextWide() > aheading.Width / tpp - 4) {
            int32_t dash = rt::InStr(ProgramTitle, "-");
            if (dash > 0) aheading.Text = rt::Left(ProgramTitle, dash - 1);
        }
    });
    RT_SKIP(aheading.SelectWidth = rt::Integer(aheading.TextWide() + 1));
    RT_SKIP(aheading.SelectHeight = aheading.Yresolution());
    RT_SKIP(aheading.TextDraw());

    centre_on_screen(*this);
    RT_SKIP(Text1.Text = rt::UCase(rt::Left(DataDir, 1)));
    RT_SKIP(Label1.Caption =
                "The " + ProgramTitle +
                " CD has not been inserted into your CD-ROM drive. Please do this now, wait a few "
                "seconds, and click on the Retry button.\r\n\r\nIf you have changed your CD-ROM "
                "identifying letter from the one listed below, edit this text box now to reflect the "
                "new drive letter, and click on Retry.");
    // The designed label is some lines short of the whole message (its last lines were cut
    // off): the label grows to show it whole, and the dialog with it.
    grow_to_caption(*this, Label1, {&Label2, &Text1, &command1, &Command2}, {&frame1(0), &frame2(0)});
    centre_on_screen(*this);
}

void start_error_form::Timer1_Timer() {
    reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(Label1);
    REVEAL_CONTROL(Label2);
    REVEAL_CONTROL(Text1);
    REVEAL_CONTROL(command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(Command2);
    RT_SKIP(aheading.SetFocus());
    RT_SKIP(Text1.SelStart = 0);
    RT_SKIP(Text1.SelLength = rt::Len(Text1.Text.get()));
    RT_SKIP(Text1.SetFocus());
}

void start_error_form::Command1_Click() {
    std::string typed = Text1.Text;
    if (rt::LCase(rt::Left(typed, 1)) != rt::LCase(rt::Left(DataDir, 1)))
        DataDir = rt::Left(typed, 1) + rt::Mid(DataDir, 2);
    retried = true;
    unload();
}

void start_error_form::Command2_Click() {
    retried = false;
    unload();
    throw rt::EndProgram{0};
}

void start_error_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    Command1_Click();
}

}  // namespace shell

void FIND_DATA_DIR() {
    // The data directory of the last run: PIC_DIR less its closing "\pics\".
    RT_SKIP({
        std::string file = GET_WINDOWS_FOLDER() + "\\" + shell::program_base() + ".ini";
        std::string value = rt::profile_string(ProgramTitle, "PIC_DIR", "", file, 128);
        if (!value.empty() && rt::Len(value) >= 6) DataDir = rt::Left(value, rt::Len(value) - 6);
    });
    for (;;) {
        if (DataDir.empty()) DataDir = AppPath;
        if (shell::holds_help_file(DataDir)) return;
        if (shell::holds_help_file(AppPath)) {
            DataDir = AppPath;
            return;
        }
        std::string cd_folder = rt::Left(DataDir, 1) + ":\\" + shell::program_base();
        if (shell::holds_help_file(cd_folder)) {
            DataDir = cd_folder;
            return;
        }
        shell::set_pointer(forms::vbDefault);
        forms::release<shell::start_error_form>();
        shell::start_error_form& dialog = shell::start_error();
        RT_SKIP(dialog.Show(forms::vbModal));
        bool retried = dialog.retried;
        forms::release<shell::start_error_form>();
        // The dialog closed otherwise than by Retry (the session closing it): that is Exit,
        // so the search never spins without the user.
        if (!retried) throw rt::EndProgram{0};
    }
}
