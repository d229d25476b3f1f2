// The program's own message box, the form amsgbox: a message with OK, or a question with
// Yes/No, Yes/No/Cancel or OK/Cancel, in the shared dialog frame, with a short sound.
#pragma once

#include <string>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/numbers.h"
#include "platform/services/media_window.h"
#include "shell/dialog_frame.h"
#include "shell/image_control.h"

#include "shell/shell_state.h"  // MessageResult

// A message with one "OK" button, shown modally after giving the main window the focus.
// The style and title are accepted and not used: the heading shows the product title.
void MESSAGE_OK(const std::string& text, rt::Integer style, const std::string& title);
// The same for start-up, before the main window exists.
void MESSAGE_OK_PLAIN(const std::string& text, rt::Integer style, const std::string& title);
// A question: style 35 Yes/No/Cancel, 36 Yes/No, 65 OK/Cancel. Returns MessageResult.
rt::Integer ASK_USER(const std::string& text, rt::Integer style, const std::string& title);

namespace shell {

class amsgbox_form : public DialogFrameForm {
  public:
    amsgbox_form() : DialogFrameForm("amsgbox") {}

    forms::Label Label1{this, "Label1"};
    forms::SSCommand command3{this, "command3"};
    forms::SSCommand Command3D1{this, "Command3D1"};
    forms::SSCommand Command3D2{this, "Command3D2"};
    services::MediaWindow MCIWnd1{this, "MCIWnd1"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    // The box's heading and its text.
    std::string shown_words() const override;
    void Timer1_Timer();
    void command3_click();
    void Command3D1_Click();
    void Command3D2_Click();

  protected:
    void design() override;
};

amsgbox_form& amsgbox();

// The heading text of the box for a product title.
std::string message_box_heading(const std::string& title);

}  // namespace shell
