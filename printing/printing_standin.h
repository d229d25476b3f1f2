// STAND-IN until printing is built (replaced by the print engine's progress window): the
// "please wait" window with its caption label, heading bar and button, and nothing else.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"

class printing_form_form : public forms::Form {
  public:
    printing_form_form() : Form("printing_form") {}
    forms::Label Label1{this, "Label1"};
    shell::PicbufControl aheading{this, "aheading"};
    forms::CommandButton command1{this, "command1"};

  protected:
    void design() override;
};

printing_form_form& printing_form();
