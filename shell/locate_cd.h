// The data-directory search and its dialog start_error ("Locate CD:"): the folder named by
// the settings' PIC_DIR, the program folder, or <drive>:\<program base name>, whichever
// holds the help file; otherwise the dialog asks for the CD and the search repeats.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/dialog_frame.h"
#include "shell/image_control.h"

namespace shell {

class start_error_form : public DialogFrameForm {
  public:
    start_error_form() : DialogFrameForm("start_error") {}
    // Nothing an end keeps: a folder to start from, for a start an end never makes.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    forms::Label Label1{this, "Label1"};
    forms::Label Label2{this, "Label2"};
    forms::TextBox Text1{this, "Text1"};
    forms::SSCommand command1{this, "command1"};  // Retry
    forms::SSCommand Command2{this, "Command2"};  // Exit
    forms::Timer Timer1{this, "Timer1"};

    // How the dialog closed: true for Retry.
    bool retried = false;

    void Form_Load() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

  protected:
    void design() override;
};

inline start_error_form& start_error() {
    return forms::form<start_error_form>();
}

}  // namespace shell

// Sets DataDir; returns only with a folder that holds the help file. The dialog's Exit
// ends the program.
void FIND_DATA_DIR();
