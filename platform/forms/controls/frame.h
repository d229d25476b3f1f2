// The frame: a captioned container.
#pragma once

#include "platform/forms/control.h"

namespace forms {

class Frame : public Control {
  public:
    Frame(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Frame, std::string, Caption);
    bool is_container() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    std::string caption_;
};

}  // namespace forms
