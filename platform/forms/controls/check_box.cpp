#include "platform/forms/controls/check_box.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

CheckBox::CheckBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    CheckBox::reset();
}
void CheckBox::reset() {
    Control::reset();
    caption_ = name_;
    value_ = vbUnchecked;
    alignment_ = vbLeftJustify;
    width_ = 1215;
    height_ = 255;
}
std::string CheckBox::get_Caption() const {
    return caption_;
}
void CheckBox::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
int16_t CheckBox::get_Value() const {
    return value_;
}
void CheckBox::set_Value(int16_t v) {
    if (v < 0 || v > 2) invalid_value();
    if (v == value_) return;
    value_ = v;
    invalidate();
    Click();
}
int16_t CheckBox::get_Alignment() const {
    return alignment_;
}
void CheckBox::set_Alignment(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    alignment_ = v;
}
void CheckBox::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (button == vbLeftButton && inside(*this, px, py))
        Value = value_ == vbChecked ? vbUnchecked : vbChecked;
}
void CheckBox::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 32) Value = value_ == vbChecked ? vbUnchecked : vbChecked;
}
void CheckBox::paint(HDC hdc) {
    paint_check_face(hdc, *this, caption_, [&](int y, int box) {
        sunken_box(hdc, y, box);
        if (value_ == vbUnchecked) return;
        check_mark(hdc, y, value_ == vbGrayed ? RGB(128, 128, 128) : RGB(0, 0, 0));
    });
}
void CheckBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const CheckBox*>(&other)) {
        caption_ = o->caption_;
        value_ = o->value_;
        alignment_ = o->alignment_;
    }
}

}  // namespace forms
