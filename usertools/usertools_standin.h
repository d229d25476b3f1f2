// STAND-IN until bookmarks, notes, copying and settings are built (replaced by their code):
// the options dialog `Options` and the note window `added_text` as bare forms (Text5 holds
// the shown page's note), the menus' commands as calls that are only noted, and the
// web-link window as a bare modal form, and the copyright dialog `copyright` with its two
// buttons and heading.
#pragma once

#include <string>
#include <vector>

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
    forms::TextBox Text5{this, "Text5"};  // the note text

  protected:
    void design() override {
        Visible = false;
        Text5.MultiLine = true;
        Move(0, 0, 4500, 3000);
    }
};
added_text_form& added_text();

namespace usertools {
// The stand-in commands called so far, by name.
std::vector<std::string>& standin_calls();
}  // namespace usertools

void COPY_MEDIA_TO_CLIPBOARD();
void COPY_TEXT_TO_CLIPBOARD();
void COPY_NOTE_TO_CLIPBOARD();
void CREATE_BOOKMARK();
void GOTO_BOOKMARK();
void GOTO_USER_NOTE();

class internet_linker_form : public forms::Form {
  public:
    internet_linker_form() : Form("internet_linker") {}

  protected:
    void design() override { Visible = false; }
};
internet_linker_form& internet_linker();

class copyright_form : public forms::Form {
  public:
    copyright_form() : Form("copyright") {}
    shell::PicbufControl aheading{this, "aheading"};
    forms::CommandButton command1{this, "command1"};  // closes it
    forms::CommandButton command2{this, "command2"};  // Cancel: DialogResult -1

    void Form_Load() override;

  protected:
    void design() override;
};
copyright_form& copyright();
