// The 3-D panel: a bevelled container with a caption.
#pragma once

#include "platform/forms/control.h"

namespace forms {

class SSPanel : public Control {
  public:
    SSPanel(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(SSPanel, std::string, Caption);
    FORMS_PROPERTY(SSPanel, int16_t, BevelOuter);  // 0 none, 1 inset, 2 raised
    FORMS_PROPERTY(SSPanel, int16_t, BevelInner);
    FORMS_PROPERTY(SSPanel, int16_t, BevelWidth);
    FORMS_PROPERTY(SSPanel, int16_t, BorderWidth);
    FORMS_PROPERTY(SSPanel, int16_t, Alignment);
    FORMS_PROPERTY(SSPanel, int16_t, Font3D);
    bool is_container() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    std::string caption_;
    int16_t bevel_outer_ = 2, bevel_inner_ = 0, bevel_width_ = 1, border_width_ = 3;
    int16_t alignment_ = 7, font3d_ = 0;  // 7: centred
};

}  // namespace forms
