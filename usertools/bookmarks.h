// Bookmarks: the descriptions of the bookmark file in BookmarkNames, the "Create Bookmark"
// dialog and its command.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

// Reads the bookmark descriptions of <WindowsDir><base>.bok into BookmarkNames.
void LOAD_BOOKMARKS();
// The "Create Bookmark..." command: the dialog, modal, then dropped.
void CREATE_BOOKMARK();

class Bookmark_form : public shell::DialogFrameForm {
  public:
    Bookmark_form() : DialogFrameForm("Bookmark") {}
    // At an end nobody answers: the typed name becomes the bookmark, as OK makes it.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};          // the description
    forms::SSCommand command1{this, "command1"};  // OK
    forms::SSCommand command2{this, "command2"};  // Cancel
    forms::SSCommand helpit{this, "helpit"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void helpit_Click();

  protected:
    void design() override;

  private:
    void STORE_BOOKMARK();
};

inline Bookmark_form& Bookmark() {
    return forms::form<Bookmark_form>();
}
