// The chapter manager `chapter_man`: lists the book's chapters and the sections of the chosen
// one, adds, renames and removes them, and writes menu.dat and the chapter files at once.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class chapter_man_form : public forms::Form {
  public:
    chapter_man_form() : forms::Form("chapter_man") {}
    // Nothing an end keeps: each command writes the book at once; a name typed is not yet for Add or Rename.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    forms::SSFrame Frame3D2{this, "Frame3D2"};
    forms::Label Label2{this, "Label2"};
    forms::TextBox Text1{this, "Text1"};
    forms::Label Label1{this, "Label1"};
    forms::ListBox List1{this, "List1"};
    forms::CommandButton Command3{this, "Command3"};
    forms::CommandButton Command1{this, "Command1"};
    forms::CommandButton Command2{this, "Command2"};
    forms::SSFrame Frame3D1{this, "Frame3D1"};
    forms::Label Label4{this, "Label4"};
    forms::TextBox Text2{this, "Text2"};
    forms::Label Label3{this, "Label3"};
    forms::ListBox List2{this, "List2"};
    forms::CommandButton Command6{this, "Command6"};
    forms::CommandButton Command5{this, "Command5"};
    forms::CommandButton Command4{this, "Command4"};
    forms::Label Label5{this, "Label5"};
    forms::TextBox Text3{this, "Text3"};
    forms::CommandButton Command8{this, "Command8"};
    forms::CommandButton Command7{this, "Command7"};

    void Form_Load() override;
    void List1_Click();
    void List2_Click();
    void command3_click();
    void Command1_Click();
    void Command2_Click();
    void Command6_Click();
    void Command5_Click();
    void Command4_Click();
    void Command7_Click();
    void Command8_Click();
    void RELOAD_CHAPTER_LISTS();

  protected:
    void design() override;

  private:
    // menu.dat's chapter table was read whole at the last reload; changes are refused
    // otherwise, so a damaged file is never written over with what little could be read.
    bool table_complete_ = false;
    bool may_change();
    // Remembered choices, reload, choices again, EMPTY_HOOK and the default pointer.
    void common_end(bool sections);
};

chapter_man_form& chapter_man();
