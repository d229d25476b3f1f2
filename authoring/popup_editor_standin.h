// STAND-IN until the authoring kit's popup editor is built (replaced by the authoring
// kit's code): the editor `popup_editor` as a bare modal form with its label and text box;
// closing it changes nothing.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class popup_editor_form : public forms::Form {
  public:
    popup_editor_form() : Form("popup_editor") {}

    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};

  protected:
    void design() override {
        Move(3000, 3000, 5400, 3600);
        Label1.Move(120, 120, 2000, 255);
        Text1.Move(120, 420, 5000, 2400);
        Text1.MultiLine = true;
    }
};

popup_editor_form& popup_editor();
