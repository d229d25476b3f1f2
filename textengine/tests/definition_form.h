// A stand-in for the dictionary form: its definition pane (Picture1 with VScroll1 inside)
// and the variables the dictionary layout works on.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "textengine/dictionary_layout.h"

class dict_form : public forms::Form {
  public:
    dict_form() : Form("Dictionary") {}
    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};
    textengine::DictionaryPane pane{Picture1, VScroll1};

  protected:
    void design() override {
        Move(0, 0, 4200, 3600);
        Picture1.AutoRedraw = true;
        Picture1.BackColor = 0xFFFFFF;
        Picture1.Move(0, 0, 3855, 3315);
        VScroll1.set_container(&Picture1);
        VScroll1.Move(3585, 0, 240, 3255);
        VScroll1.Visible = false;
    }
};
