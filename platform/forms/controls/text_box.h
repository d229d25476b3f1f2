// The text box.
#pragma once

#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/controls/alignment.h"
#include "platform/gdi/fonts.h"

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
    // A press puts the caret at the nearest character boundary; a double click selects
    // the word there and a third click the line.
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void double_click(int16_t button, int16_t shift, int px, int py) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    void replace_selection(const std::string& with);
    // The text as shown (PasswordChar), the lines it shows in and where a line begins
    // across the box (pixels inside the border).
    std::string shown_text() const;
    std::vector<gdi::TextSpan> shown_lines(const std::string& shown) const;
    int line_left(const std::string& shown, const gdi::TextSpan& line) const;
    // The character boundary nearest a point of the box (pixels of the control), or with
    // `boundary` false the character there (the line's end past its last one).
    int32_t index_at(int px, int py, bool boundary) const;
    void select(int32_t start, int32_t end);
    // The last double click, so that a third press there selects the line.
    uint32_t double_click_time_ = 0;
    POINT double_click_at_{-1000, -1000};
    bool in_double_click_ = false;
    std::string text_;
    int32_t sel_start_ = 0, sel_length_ = 0;
    bool multi_line_ = false, locked_ = false;
    int32_t max_length_ = 0;
    int16_t alignment_ = vbLeftJustify, scroll_bars_ = 0;
    std::string password_char_;
};

}  // namespace forms
