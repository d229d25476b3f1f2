// The image: a picture drawn by its container.
#pragma once

#include "platform/forms/control.h"

namespace forms {

// Shows a bitmap, or an icon (drawn through its mask), as its Picture.
class Image : public Control {
  public:
    Image(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Image, HBITMAP, Picture);
    FORMS_PROPERTY(Image, bool, Stretch);
    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    void fit_to_picture();
    HBITMAP picture_ = nullptr;
    bool stretch_ = false;
};

}  // namespace forms
