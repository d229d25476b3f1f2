// The article window `textarea`: the picture box `Picture1` into which the text engine
// draws the article, its scroll bar `VScroll1`, the heading strip `aheading` and the
// command channel `Text3`. The scroll repaint `VScroll1_Change` is the text engine's.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"

class textarea_form : public forms::Form {
  public:
    textarea_form() : Form("textarea") {}

    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};  // inside Picture1
    // The heading strip: the image control; the engine uses its Refresh and MouseIcon.
    shell::PicbufControl aheading{this, "aheading"};
    forms::TextBox Text3{this, "Text3"};  // command channel: "resize", "ret", "scroll"
    // Page viewer: the atlas bar; its Tag "show" while the window is in atlas mode.
    shell::PicbufControl atlasbar{this, "atlasbar"};

    void Form_Load() override;
    void Form_Resize() override;

    // Scroll repaint of the article (text engine).
    void VScroll1_Change();
    void Text3_Change();
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_DblClick();

  protected:
    void design() override;

  private:
    // The window row r with LineTops(r) < y < LineTops(r + 1), or -1.
    int window_row_at(float y) const;
    // The first LinkAreas record under the point, or -1.
    int link_at(float x, float y) const;
};

inline textarea_form& textarea() {
    return forms::form<textarea_form>();
}
