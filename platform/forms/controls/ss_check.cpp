#include "platform/forms/controls/ss_check.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

SSCheck::SSCheck(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    SSCheck::reset();
}
void SSCheck::reset() {
    Control::reset();
    caption_ = name_;
    value_ = false;
    font3d_ = 0;
    width_ = 1215;
    height_ = 255;
}
std::string SSCheck::get_Caption() const {
    return caption_;
}
void SSCheck::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
bool SSCheck::get_Value() const {
    return value_;
}
void SSCheck::set_Value(bool v) {
    if (v == value_) return;
    value_ = v;
    invalidate();
    ClickValue(value_);
    Click();
}
int16_t SSCheck::get_Font3D() const {
    return font3d_;
}
void SSCheck::set_Font3D(int16_t v) {
    if (v < 0 || v > 4) invalid_value();
    font3d_ = v;
}
void SSCheck::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (button == vbLeftButton && inside(*this, px, py)) Value = !value_;
}
void SSCheck::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 32) Value = !value_;
}
void SSCheck::paint(HDC hdc) {
    paint_check_face(hdc, *this, caption_, [&](int y, int box) {
        sunken_box(hdc, y, box);
        if (value_) check_mark(hdc, y, RGB(0, 0, 0));
    });
}
void SSCheck::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const SSCheck*>(&other)) caption_ = o->caption_, value_ = o->value_;
}

}  // namespace forms
