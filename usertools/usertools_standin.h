// STAND-IN until notes are built (replaced by the note window's code): the note window
// `added_text` as a bare hidden form with its text box.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class added_text_form : public forms::Form {
  public:
    added_text_form() : Form("added_text") {}
    forms::TextBox Text5{this, "Text5"};  // the note text

  protected:
    void design() override {
        Visible = false;
        Text5.MultiLine = true;
    }
};

added_text_form& added_text();
