// At exactly 256 colours: the colour warning dialog slow_warning (unless the settings say
// not to show it) and the screen palette built from the reference bitmaps.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/dialog_frame.h"
#include "shell/image_control.h"

namespace shell {

class slow_warning_form : public DialogFrameForm {
  public:
    slow_warning_form() : DialogFrameForm("slow_warning") {}
    // Nothing an end keeps: a choice about this start only.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    forms::Label Label1{this, "Label1"};
    forms::SSCheck Check3D1{this, "Check3D1"};
    forms::Label Label2{this, "Label2"};
    forms::SSCommand command3{this, "command3"};  // Continue
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void command3_click();
    void Label2_Click();

  protected:
    void design() override;
};

inline slow_warning_form& slow_warning() {
    return forms::form<slow_warning_form>();
}

}  // namespace shell

// The 256-colour step of start-up: reads the head of menu.dat, WindowsDir and NOWARN, shows
// the warning when NoColorWarning is 0, and installs the screen palette with `picture`.
void COLOUR_WARNING_AND_PALETTE(shell::PicbufControl& picture);
