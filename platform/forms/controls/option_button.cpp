#include "platform/forms/controls/option_button.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

OptionButton::OptionButton(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    OptionButton::reset();
}
void OptionButton::reset() {
    Control::reset();
    caption_ = name_;
    value_ = false;
    width_ = 1215;
    height_ = 255;
}
std::string OptionButton::get_Caption() const {
    return caption_;
}
void OptionButton::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
bool OptionButton::get_Value() const {
    return value_;
}
void OptionButton::set_Value(bool v) {
    if (v == value_) return;
    value_ = v;
    invalidate();
    if (!v) return;
    // The other options of the same container go off.
    if (container_)
        for (Control* c : container_->children())
            if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->value_) {
                o->value_ = false;
                o->invalidate();
            }
    Click();
}
void OptionButton::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (button == vbLeftButton && inside(*this, px, py)) {
        if (value_)
            Click();  // a click on the chosen option still clicks
        else
            Value = true;
    }
}
void OptionButton::paint(HDC hdc) {
    paint_check_face(hdc, *this, caption_, [&](int y, int box) { paint_option_mark(hdc, y, box); });
}
void OptionButton::paint_option_mark(HDC hdc, int y, int box) {
    int saved = SaveDC(hdc);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(hdc, white);
    SelectObject(hdc, pen);
    Ellipse(hdc, 0, y, box, y + box);
    RestoreDC(hdc, saved);
    DeleteObject(white);
    DeleteObject(pen);
    if (value_) {
        HBRUSH dot = CreateSolidBrush(RGB(0, 0, 0));
        saved = SaveDC(hdc);
        SelectObject(hdc, dot);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        Ellipse(hdc, 4, y + 4, box - 3, y + box - 3);
        RestoreDC(hdc, saved);
        DeleteObject(dot);
    }
}
void OptionButton::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const OptionButton*>(&other)) caption_ = o->caption_;
}

}  // namespace forms
