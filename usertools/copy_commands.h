// The copy commands: page text through the Copy Text dialog, the reader's note, and the
// table or picture on screen after the copyright confirmation.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

void COPY_TEXT_TO_CLIPBOARD();
void COPY_NOTE_TO_CLIPBOARD();
void COPY_MEDIA_TO_CLIPBOARD();

namespace usertools {
// The line that ends copied page and table text: the product and its publisher.
std::string source_line();
// The table of the table view as text: cells joined by TAB, rows by CR LF, the text
// engine's marks removed and "\p" turned into a line break.
std::string table_text();
// Puts text on the clipboard (emptied first when `empty_first`); false when it failed.
bool put_clipboard_text(const std::string& text, bool empty_first);
}  // namespace usertools

// The Copy Text dialog: the page's title, plain text and source line, all selected.
class copytext_form : public shell::DialogFrameForm {
  public:
    copytext_form() : DialogFrameForm("copytext") {}
    // Nothing an end keeps: the page's text, still in its page; its OK copies, which an end never does.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    forms::TextBox Text1{this, "Text1"};
    forms::Label Label4{this, "Label4"};
    forms::SSCommand command3{this, "command3"};  // Copy
    forms::SSCommand command2{this, "command2"};  // Cancel
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void command3_click();
    void Command2_Click();

  protected:
    void design() override;
};
inline copytext_form& copytext() {
    return forms::form<copytext_form>();
}

// The copyright confirmation: DialogResult 0 to go ahead, -1 after Cancel.
class copyright_form : public shell::DialogFrameForm {
  public:
    copyright_form() : DialogFrameForm("copyright") {}

    forms::Label Label4{this, "Label4"};
    forms::SSCommand command1{this, "command1"};  // Copy (or the caller's caption)
    forms::SSCommand command2{this, "command2"};  // Cancel
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

  protected:
    void design() override;
};
inline copyright_form& copyright() {
    return forms::form<copyright_form>();
}
