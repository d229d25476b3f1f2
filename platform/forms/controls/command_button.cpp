#include "platform/forms/controls/command_button.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

CommandButton::CommandButton(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    CommandButton::reset();
}
void CommandButton::reset() {
    Control::reset();
    caption_ = name_;
    default_ = cancel_ = pressed_ = false;
    picture_ = nullptr;
    width_ = 1215;
    height_ = 495;
}
std::string CommandButton::get_Caption() const {
    return caption_;
}
void CommandButton::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
bool CommandButton::get_Default() const {
    return default_;
}
void CommandButton::set_Default(bool v) {
    // One default button per form.
    if (v && form_)
        for (Control* c : form_->controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->default_ = false;
    default_ = v;
}
bool CommandButton::get_Cancel() const {
    return cancel_;
}
void CommandButton::set_Cancel(bool v) {
    if (v && form_)
        for (Control* c : form_->controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->cancel_ = false;
    cancel_ = v;
}
HBITMAP CommandButton::get_Picture() const {
    return picture_;
}
void CommandButton::set_Picture(HBITMAP v) {
    picture_ = v;
    invalidate();
}
bool CommandButton::get_Value() const {
    return false;
}
void CommandButton::set_Value(bool v) {
    if (v) Click();
}
void CommandButton::mouse_down(int16_t button, int16_t shift, int px, int py) {
    if (button == vbLeftButton) pressed_ = true;
    invalidate();
    Control::mouse_down(button, shift, px, py);
}
void CommandButton::mouse_up(int16_t button, int16_t shift, int px, int py) {
    bool was = pressed_;
    pressed_ = false;
    invalidate();
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (was && inside(*this, px, py) && button == vbLeftButton) Click();
}
void CommandButton::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 32 || ascii == 13) Click();
}
void CommandButton::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    draw_picture(hdc, picture_, 0, 0);
    bevel(hdc, 0, 0, w, h, !pressed_, 2);
    int off = pressed_ ? 1 : 0;
    draw_text(hdc, *this, caption_, RECT{off, off, w + off, h + off}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              enabled_ ? fore_color_ : 0x80000011, true);
    if (has_focus()) frame_rect(hdc, 4, 4, w - 4, h - 4, RGB(0, 0, 0));
}
void CommandButton::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
        caption_ = o->caption_;
        picture_ = o->picture_;
    }
}

}  // namespace forms
