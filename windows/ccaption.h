// The caption window `ccaption`: a heading strip with the roll-up button `min`, the
// picture box `HyperText2` on which the caption is drawn, its scroll bar `VScroll2` and
// the command channel `Label1`. The scroll repaint `VScroll2_Change` is the text engine's.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class ccaption_form : public forms::Form {
  public:
    ccaption_form() : Form("ccaption") {}

    forms::PictureBox heading{this, "heading"};
    forms::Image min{this, "min"};  // Tag: the full height while rolled up
    forms::PictureBox HyperText2{this, "HyperText2"};
    forms::VScrollBar VScroll2{this, "VScroll2"};  // inside HyperText2
    forms::Label Label1{this, "Label1"};           // command channel: "max"

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;

    // Scroll repaint of the caption (text engine).
    void VScroll2_Change();
    void min_Click();
    void Label1_Change();

  protected:
    void design() override;
};

inline ccaption_form& ccaption() {
    return forms::form<ccaption_form>();
}
