// The 3-D check box.
#pragma once

#include "platform/forms/control.h"

namespace forms {

// The 3-D check box: Value is a flag and its Click event carries it.
class SSCheck : public Control {
  public:
    SSCheck(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(SSCheck, std::string, Caption);
    FORMS_PROPERTY(SSCheck, bool, Value);
    FORMS_PROPERTY(SSCheck, int16_t, Font3D);
    Event<bool> ClickValue;  // Click(Value)
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    std::string caption_;
    bool value_ = false;
    int16_t font3d_ = 0;
};

}  // namespace forms
