// STAND-IN until settings and notes are built (replaced by the options dialog and the note
// window): the options dialog `Options` and the note window `added_text` as bare forms.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"

class Options_form : public forms::Form {
  public:
    Options_form() : Form("Options") {}

  protected:
    void design() override { Move(2000, 2000, 6000, 4000); }
};
Options_form& Options();

class added_text_form : public forms::Form {
  public:
    added_text_form() : Form("added_text") {}
    shell::PicbufControl aheading{this, "aheading"};
    forms::TextBox Text5{this, "Text5"};

  protected:
    void design() override {
        Visible = false;
        Move(0, 0, 4500, 3000);
    }
};
added_text_form& added_text();
