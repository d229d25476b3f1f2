#include "windows/dialog_parts.h"

#include "platform/runtime/error.h"
#include "shell/shell_state.h"
#include "usertools/dialog_design.h"

namespace windows {

void design_list_dialog(shell::DialogFrameForm& f, float width, float height, const std::string& title,
                        float panel_width, float panel_height) {
    usertools::design_dialog(f, width, height);
    shell::design_dialog_panel(f.frame_header(0), f.frame1(0), f.frame2(0), title, 8.25f, panel_width,
                               panel_height);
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
    shell::design_panel_text(title, "Tip:", 8.25f, false);
    title.set_font({"Arial", 8.25f, true});
    title.ForeColor = RGB(0, 0, 0);  // on the bar, as the panel's title
    title.AutoSize = true;
    title.Move(165, title_top);
    shell::design_panel_text(tip, text, 8.25f, true);
    tip.set_font({"Arial", 8.25f, true});
    tip.Move(330, tip_top, tip_width, tip_height);
}

void design_buttons(forms::SSCommand& ok, forms::SSCommand& cancel, float left, float top) {
    ok.Caption = "Go To Selection";
    cancel.Caption = "Cancel";
    ok.Move(left, top, 1815, 420);
    cancel.Move(left + 1920, top, 1200, 420);
    ok.set_font({"Arial", 8.25f, true});
    cancel.set_font({"Arial", 8.25f, true});
}

void hide_until_revealed(shell::DialogFrameForm& f, forms::Timer& timer, forms::Control* keep) {
    usertools::hide_until_revealed(f, timer);
    if (keep) keep->Visible = true;  // shown with its container
}

void load_dialog_pictures(forms::Form& f, forms::SSCommand& ok,
                          std::initializer_list<forms::SSCommand*> others) {
    RT_SKIP(f.Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(ok.Picture = shell::load_picture(AppPath + ButtonBitmap));
    for (forms::SSCommand* b : others) RT_SKIP(b->Picture = ok.Picture.get());
}

void load_tip_frames(shell::DialogFrameForm& f, float top, float width, float height) {
    RT_SKIP(if (!f.frame1.exists(1)) f.frame1.Load(1).Move(165, top, width, height));
    RT_SKIP(if (!f.frame2.exists(1)) f.frame2.Load(1).Move(180, top + 15, width, height));
}

void reveal_tip(shell::DialogFrameForm& f, forms::Label& title, forms::Label& tip) {
    REVEAL_CONTROL(title);
    RT_SKIP(REVEAL_FRAME(f.frame1(1)));
    RT_SKIP(f.frame2(1).BorderColor = 0xC0C0C0);
    RT_SKIP(REVEAL_CONTROL(f.frame2(1)));
    REVEAL_CONTROL(tip);
    RT_SKIP(tip.ZOrder(0));  // above the tip frames loaded after it
}

}  // namespace windows
