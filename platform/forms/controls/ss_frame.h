// The 3-D frame.
#pragma once

#include "platform/forms/controls/frame.h"

namespace forms {

class SSFrame : public Frame {
  public:
    SSFrame(Form* form, std::string name, int16_t index = -1) : Frame(form, std::move(name), index) {}
    FORMS_PROPERTY(SSFrame, int16_t, Font3D);
    FORMS_PROPERTY(SSFrame, int16_t, ShadowStyle);
    void paint(HDC hdc) override;

  private:
    int16_t font3d_ = 0, shadow_style_ = 0;
};

}  // namespace forms
