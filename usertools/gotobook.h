// The bookmark and note picker, form gotobook, and the two commands that show it.
#pragma once

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

// "Go To Bookmark..." and "Go To User Note...": the picker, then the chosen page.
void GOTO_BOOKMARK();
void GOTO_USER_NOTE();

class gotobook_form : public shell::DialogFrameForm {
  public:
    gotobook_form() : DialogFrameForm("gotobook") {}

    forms::ListBox List1{this, "List1"};
    forms::SSCommand Command3{this, "Command3"};  // Go To Selection
    forms::SSCommand command1{this, "command1"};  // Delete
    forms::SSCommand Command2{this, "Command2"};  // Cancel
    forms::SSCommand helpit{this, "helpit"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void command3_click();
    void Command1_Click();
    void Command2_Click();
    void helpit_Click();

  protected:
    void design() override;

  private:
    bool notes() const;
};

inline gotobook_form& gotobook() {
    return forms::form<gotobook_form>();
}

namespace usertools {
// The page titles of the note file's notes, in file order: every line after the first
// whose first "=" stands at position 3 or later and is not its last character.
std::vector<std::string> note_titles();
}  // namespace usertools
