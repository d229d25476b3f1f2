// The label: a caption drawn by its container.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controls/alignment.h"

namespace forms {

// Windowless: drawn by its container. Setting Caption raises Change when it changes.
class Label : public Control {
  public:
    Label(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Label, std::string, Caption);
    FORMS_PROPERTY(Label, int16_t, Alignment);
    FORMS_PROPERTY(Label, bool, AutoSize);
    FORMS_PROPERTY(Label, int16_t, BackStyle);  // 0 transparent, 1 opaque
    FORMS_PROPERTY(Label, bool, WordWrap);
    Event<> Change;

    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    // A label that sizes itself to its text does so again in its new font.
    void on_font_changed() override;

  private:
    void fit_to_text();
    std::string caption_;
    int16_t alignment_ = vbLeftJustify;
    bool auto_size_ = false;
    int16_t back_style_ = 1;
    bool word_wrap_ = false;
};

}  // namespace forms
