// The 3-D push button.
#pragma once

#include "platform/forms/controls/command_button.h"

namespace forms {

class SSCommand : public CommandButton {
  public:
    SSCommand(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(SSCommand, int16_t, BevelWidth);
    FORMS_PROPERTY(SSCommand, int16_t, Font3D);
    FORMS_PROPERTY(SSCommand, bool, AutoSize);
    // The latched pressed state (dispatch identifier 9): drawn sunken while True and read
    // back as set; it raises no Click, unlike Value.
    FORMS_PROPERTY(SSCommand, bool, Down);
    // The outline (dispatch identifier 8): 1 draws the raised outline, 0 none.
    FORMS_PROPERTY(SSCommand, int16_t, Outline);
    void paint(HDC hdc) override;
    void reset() override;

  private:
    int16_t bevel_width_ = 2, font3d_ = 0, outline_ = 1;
    bool auto_size_ = false, down_ = false;
};

}  // namespace forms
