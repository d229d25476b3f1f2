// The progress window `printing_form`: a small modeless window for slow work. Print runs
// show it with its Cancel button; the picture loader, the movie loader and the chart
// drawing dress it as a wait window of their own, with Cancel hidden.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"

class printing_form_form : public forms::Form {
  public:
    printing_form_form() : Form("printing_form") {}

    shell::PicbufControl aheading{this, "aheading"};
    forms::Label Label1{this, "Label1"};
    forms::SSCommand command1{this, "command1"};  // Cancel; Esc presses it while it shows

    void Form_Load() override;
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Command1_Click();

  protected:
    void design() override;
};

// The window, loaded on first reference; after an unload a reference makes a fresh,
// hidden instance (whose Visible reads False).
printing_form_form& printing_form();
