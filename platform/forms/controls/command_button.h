// The push button.
#pragma once

#include "platform/forms/control.h"

namespace forms {

// A push button: a click is a press and release over it, the space bar, or Enter /
// Escape for the Default / Cancel button. SSCommand adds a face picture.
class CommandButton : public Control {
  public:
    CommandButton(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(CommandButton, std::string, Caption);
    FORMS_PROPERTY(CommandButton, bool, Default);
    FORMS_PROPERTY(CommandButton, bool, Cancel);
    FORMS_PROPERTY(CommandButton, HBITMAP, Picture);
    // Setting Value True clicks the button from code.
    FORMS_PROPERTY(CommandButton, bool, Value);

    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;
    bool pressed() const { return pressed_; }

  protected:
    std::string caption_;
    bool default_ = false, cancel_ = false, pressed_ = false;
    HBITMAP picture_ = nullptr;
};

}  // namespace forms
