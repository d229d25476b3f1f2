// The start-up benchmark's peer: an empty program linked to the same drawing and window
// libraries as the viewer (the platform and the image control). It starts the display
// backend, shows one empty form named "empty" and runs the message loop; with
// TOLVAR_EXIT_WHEN_SHOWN=empty it ends as soon as that form is drawn, as the viewer does
// with its main window; with TOLVAR_EXIT_WHEN_READY=1 it ends once the loop has painted
// and presented that first screen, as the viewer does with its first usable screen.
#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/user/ready.h"
#include "platform/user/user.h"

namespace {

class EmptyForm : public forms::Form {
  public:
    EmptyForm() : forms::Form("empty") {}

  protected:
    void design() override {
        Caption = "Empty";
        Move(0, 0, 12000, 9000);  // as large as the viewer's main window
    }
};

}  // namespace

int main() {
    display::start();
    forms::App.set_exe_name("empty_program");
    forms::form<EmptyForm>().Show();
    user::startup_finished();
    const int code = user::run_message_loop();
    forms::reset_all_forms();
    display::stop();
    return code;
}
