// The option button.
#pragma once

#include "platform/forms/control.h"

namespace forms {

// Option buttons: setting one True clears the others of the same container.
class OptionButton : public Control {
  public:
    OptionButton(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(OptionButton, std::string, Caption);
    FORMS_PROPERTY(OptionButton, bool, Value);
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    void paint_option_mark(HDC hdc, int y, int box);
    std::string caption_;
    bool value_ = false;
};

}  // namespace forms
