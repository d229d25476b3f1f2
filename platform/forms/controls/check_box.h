// The check box.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controls/alignment.h"

namespace forms {

// CheckBox values.
inline constexpr int16_t vbUnchecked = 0, vbChecked = 1, vbGrayed = 2;

class CheckBox : public Control {
  public:
    CheckBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(CheckBox, std::string, Caption);
    FORMS_PROPERTY(CheckBox, int16_t, Value);  // 0, 1, 2; Click when it changes
    FORMS_PROPERTY(CheckBox, int16_t, Alignment);
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    std::string caption_;
    int16_t value_ = vbUnchecked, alignment_ = vbLeftJustify;
};

}  // namespace forms
