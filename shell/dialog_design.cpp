#include "shell/dialog_design.h"

#include "platform/runtime/error.h"
#include "shell/shell_state.h"

namespace shell {

void reveal_dialog_panel(forms::Form& form, forms::Timer& timer, forms::Label& frame_header,
                         forms::Shape& frame1, forms::Shape& frame2) {
    RT_SKIP(timer.Enabled = false);
    RT_SKIP(form.Refresh());
    REVEAL_CONTROL(frame_header);
    reveal_frames(frame1, frame2);
}

void reveal_frames(forms::Shape& frame1, forms::Shape& frame2) {
    REVEAL_FRAME(frame1);
    RT_SKIP(frame2.BorderColor = 0xC0C0C0);
    REVEAL_CONTROL(frame2);
}

void design_dialog_panel(forms::Label& frame_header, forms::Shape& frame1, forms::Shape& frame2,
                         const std::string& title, float title_size, float width, float height) {
    frame_header.Move(165, 405);
    frame_header.Caption = title;
    frame_header.set_font({"Arial", title_size, true});
    frame_header.BackStyle = 0;
    frame_header.AutoSize = true;
    frame_header.Visible = false;
    frame1.Move(165, 675, width, height);
    frame1.BorderColor = 0xFFFFFF;
    frame1.Visible = false;
    frame2.Move(180, 690, width, height);
    frame2.FillStyle = 0;
    frame2.FillColor = 0x0098321E;
    frame2.BorderColor = 0x00E8B574;
    frame2.Visible = false;
}

void design_panel_text(forms::Label& label, const std::string& caption, float size, bool wrap) {
    label.Caption = caption;
    label.set_font({"Arial", size, false});
    label.BackStyle = 0;
    label.WordWrap = wrap;
    label.ForeColor = 0xFFFFFF;
    label.Visible = false;
}

void design_dialog(DialogFrameForm& f, float width, float height) {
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

void hide_until_revealed(DialogFrameForm& f, forms::Timer& timer, forms::Control* keep) {
    for (forms::Control* c : f.controls())
        if (c != &f.aheading && c != &timer) c->Visible = false;
    timer.Interval = 1;
    timer.Enabled = true;
    if (keep) keep->Visible = true;  // shown with its container
}

void design_list_dialog(DialogFrameForm& f, float width, float height, const std::string& title,
                        float panel_width, float panel_height) {
    design_dialog(f, width, height);
    design_dialog_panel(f.frame_header(0), f.frame1(0), f.frame2(0), title, 8.25f, panel_width, panel_height);
}

void design_list_box(forms::PictureBox& box, forms::VScrollBar& bar, float left, float top, float width,
                     float height, float font_size) {
    box.Move(left, top, width, height);
    box.BorderStyle = 1;
    box.BackColor = RGB(255, 255, 255);
    box.AutoRedraw = true;
    box.set_font({"Arial", font_size, false});
    bar.set_container(&box);
    bar.Move(width - 240 - 30, 0, 240, height - 30);
    bar.SmallChange = 1;
}

void design_tip(forms::Label& title, forms::Label& tip, const std::string& text, float title_top,
                float tip_top, float tip_width, float tip_height) {
    design_panel_text(title, "Tip:", 8.25f, false);
    title.set_font({"Arial", 8.25f, true});
    title.ForeColor = RGB(0, 0, 0);  // on the bar, as the panel's title
    title.AutoSize = true;
    title.Move(165, title_top);
    design_panel_text(tip, text, 8.25f, true);
    tip.set_font({"Arial", 8.25f, true});
    tip.Move(330, tip_top, tip_width, tip_height);
}

void design_buttons(forms::SSCommand& ok, forms::SSCommand& cancel, float left, float top) {
    ok.Caption = "Go To Selection";
    cancel.Caption = "Cancel";
    cancel.Cancel = true;  // Escape
    ok.Move(left, top, 1815, 420);
    cancel.Move(left + 1920, top, 1200, 420);
    ok.set_font({"Arial", 8.25f, true});
    cancel.set_font({"Arial", 8.25f, true});
}

void load_dialog_pictures(forms::Form& f, forms::SSCommand& ok,
                          std::initializer_list<forms::SSCommand*> others) {
    RT_SKIP(f.Picture = load_picture(AppPath + DialogBitmap));
    RT_SKIP(ok.Picture = load_picture(AppPath + ButtonBitmap));
    for (forms::SSCommand* b : others) RT_SKIP(b->Picture = ok.Picture.get());
}

void load_tip_frames(DialogFrameForm& f, float top, float width, float height) {
    RT_SKIP(if (!f.frame1.exists(1)) f.frame1.Load(1).Move(165, top, width, height));
    RT_SKIP(if (!f.frame2.exists(1)) f.frame2.Load(1).Move(180, top + 15, width, height));
}

void reveal_tip(DialogFrameForm& f, forms::Label& title, forms::Label& tip) {
    REVEAL_CONTROL(title);
    RT_SKIP(REVEAL_FRAME(f.frame1(1)));
    RT_SKIP(f.frame2(1).BorderColor = 0xC0C0C0);
    RT_SKIP(REVEAL_CONTROL(f.frame2(1)));
    REVEAL_CONTROL(tip);
    RT_SKIP(tip.ZOrder(0));  // above the tip frames loaded after it
}

}  // namespace shell
