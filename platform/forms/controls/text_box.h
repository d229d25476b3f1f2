// The text box.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controls/alignment.h"

namespace forms {

class TextBox : public Control {
  public:
    TextBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(TextBox, std::string, Text);
    FORMS_PROPERTY(TextBox, int32_t, SelStart);
    FORMS_PROPERTY(TextBox, int32_t, SelLength);
    FORMS_PROPERTY(TextBox, std::string, SelText);
    FORMS_PROPERTY(TextBox, bool, MultiLine);
    FORMS_PROPERTY(TextBox, bool, Locked);
    FORMS_PROPERTY(TextBox, int32_t, MaxLength);
    FORMS_PROPERTY(TextBox, int16_t, Alignment);
    FORMS_PROPERTY(TextBox, int16_t, ScrollBars);
    FORMS_PROPERTY(TextBox, std::string, PasswordChar);
    Event<> Change;

    void key_down(int16_t& key, int16_t shift) override;
    void key_press(int16_t& ascii) override;
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    void replace_selection(const std::string& with);
    std::string text_;
    int32_t sel_start_ = 0, sel_length_ = 0;
    bool multi_line_ = false, locked_ = false;
    int32_t max_length_ = 0;
    int16_t alignment_ = vbLeftJustify, scroll_bars_ = 0;
    std::string password_char_;
};

}  // namespace forms
