// STAND-IN until printing is built (replaced by the print engine's progress window): the
// "please wait" window with its caption label, heading bar and button, and nothing else.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/numbers.h"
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

// The print dialog: "From:" Text1, "To:" Text2, Print Command2, Cancel Command1.
class print_form_form : public forms::Form {
  public:
    print_form_form() : Form("print_form") {}
    forms::TextBox Text1{this, "Text1"};
    forms::TextBox Text2{this, "Text2"};
    forms::CommandButton Command1{this, "Command1"};  // Cancel
    forms::CommandButton Command2{this, "Command2"};  // Print

  protected:
    void design() override;
};

print_form_form& print_form();

// The print dialog's answer (1 after Cancel), the first page of a range, and the page shown
// when a print run started.
extern rt::Integer& PrintDialogDone;
extern rt::Long& PrintFromPage;
extern rt::Integer& PageBeforePrint;

namespace printing {
// True when no print run may start: while another command runs (BusyFlag -1), and when
// printing is switched off for the session, which the reader is told.
bool print_refused();
}  // namespace printing
