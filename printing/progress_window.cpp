// The progress window: the design, the load handler, Cancel and the heading drag.
#include "printing/progress_window.h"

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/dialog_frame.h"
#include "shell/shell_state.h"

void printing_form_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    BackColor = 0xFFFFC0;
    Move(0, 0, 5175, 1530);
    aheading.Move(0, 0, 2325, 330);
    Label1.Move(75, 585, 5040, 345);
    Label1.Caption = "- Preparing Print Job -";
    Label1.Alignment = 2;
    Label1.WordWrap = true;
    Label1.BackStyle = 0;
    Label1.set_font({"Arial", 8.25f, false});
    command1.Move(2190, 1020, 1005, 420);
    command1.Caption = "Cancel";
    command1.Cancel = true;

    aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseDown(b, s, x, y); };
    command1.Click = [this] { Command1_Click(); };
}

void printing_form_form::Form_Load() {
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(Move((forms::Screen.Width - Width) / 2, (forms::Screen.Height - Height) / 2));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Printing", nullptr, *this, -1));
}

void printing_form_form::aheading_MouseDown(int16_t, int16_t, float, float) {
    shell::drag_by_heading(*this);
}

// Cancel only closes the window; the print run sees at its next page that the window has
// gone and stops there.
void printing_form_form::Command1_Click() {
    RT_SKIP(chapter().Enabled = true);
    RT_SKIP(unload());
}

printing_form_form& printing_form() {
    return forms::form<printing_form_form>();
}
