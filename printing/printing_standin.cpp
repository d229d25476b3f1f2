// STAND-IN until the print command is built (replaced by the progress window and the print
// dialog): the progress window as a bare form; the Print command of the chapter bar does
// nothing yet.
#include "printing/printing_standin.h"

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"

void printing_form_form::design() {
    BorderStyle = forms::vbBSNone;
    Move(0, 0, 4500, 1800);
    aheading.Move(0, 0, 4500, 375);
    Label1.Move(150, 600, 4200, 375);
    Label1.Alignment = 2;
    command1.Move(1800, 1200, 900, 375);
    command1.Caption = "Cancel";
    command1.Click = [this] {
        RT_SKIP(chapter().Enabled = true);
        unload();
    };
}

printing_form_form& printing_form() {
    return forms::form<printing_form_form>();
}

void chapter_form::print_topic_mousedown(int16_t, int16_t, float, float) {}

namespace {
struct PrintDialogAnswers {
    rt::Integer done;
    rt::Long from_page;
    rt::Integer page_before;
};
PrintDialogAnswers answers;
}  // namespace

rt::Integer& PrintDialogDone = answers.done;
rt::Long& PrintFromPage = answers.from_page;
rt::Integer& PageBeforePrint = answers.page_before;

void print_form_form::design() {
    BorderStyle = forms::vbFixedDialog;
    Caption = "Print";
    Move(0, 0, 4500, 2400);
    Text1.Move(300, 300, 900, 315);
    Text2.Move(1500, 300, 900, 315);
    Command2.Move(600, 1200, 1200, 420);
    Command2.Caption = "Print";
    Command1.Move(2400, 1200, 1200, 420);
    Command1.Caption = "Cancel";
    Command2.Click = [this] { unload(); };
    Command1.Click = [this] {
        PrintDialogDone = 1;
        unload();
    };
}

print_form_form& print_form() {
    return forms::form<print_form_form>();
}

namespace printing {
bool print_refused() {
    if (BusyFlag == -1) return true;
    if (NoPrintSwitch != -1) return false;
    MESSAGE_OK("Printing has been disabled for this session.", 0, ProgramTitle);
    return true;
}
}  // namespace printing
