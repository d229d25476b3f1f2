#include "usertools/dialog_design.h"

namespace usertools {

void design_dialog(shell::DialogFrameForm& f, float width, float height) {
    f.Caption = "";
    f.BorderStyle = forms::vbFixedDialog;
    f.ControlBox = false;
    f.MinButton = false;
    f.MaxButton = false;
    f.KeyPreview = true;
    f.set_font({"MS Sans Serif", 8.25f, true});
    f.Move(0, 0, width, height);
    f.aheading.Move(0, 0, 2325, 330);
}

void design_panel(forms::Label& header, forms::Shape& frame1, forms::Shape& frame2, const std::string& title,
                  float title_top, float left, float top, float width, float height) {
    header.Move(left, title_top);
    header.set_font({"Arial", 8.25f, true});
    header.BackStyle = 0;
    header.AutoSize = true;
    header.Caption = title;
    frame1.Move(left, top, width, height);
    frame1.BorderColor = 0xFFFFFF;
    frame2.Move(left + 15, top + 15, width, height);
    frame2.BackStyle = 1;
    frame2.BackColor = 0x98321E;
    frame2.BorderColor = 0xE8B574;
}

void design_panel_label(forms::Label& label, float left, float top, float width, float height) {
    label.Move(left, top, width, height);
    label.Alignment = 2;
    label.BackStyle = 0;
    label.WordWrap = true;
    label.ForeColor = 0xFFFFFF;
    label.set_font({"Arial", 8.25f, false});
}

void hide_until_revealed(shell::DialogFrameForm& f, forms::Timer& timer) {
    for (forms::Control* c : f.controls())
        if (c != &f.aheading && c != &timer) c->Visible = false;
    timer.Interval = 1;
    timer.Enabled = true;
}

}  // namespace usertools
