#include "platform/forms/controls/ss_command.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

SSCommand::SSCommand(Form* f, std::string n, int16_t i) : CommandButton(f, std::move(n), i) {
    SSCommand::reset();
}
void SSCommand::reset() {
    CommandButton::reset();
    bevel_width_ = 2, font3d_ = 0, outline_ = 1;
    auto_size_ = false, down_ = false;
}
bool SSCommand::get_Down() const {
    return down_;
}
void SSCommand::set_Down(bool v) {
    down_ = v;
    invalidate();
}
int16_t SSCommand::get_Outline() const {
    return outline_;
}
void SSCommand::set_Outline(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    outline_ = v;
    invalidate();
}
int16_t SSCommand::get_BevelWidth() const {
    return bevel_width_;
}
void SSCommand::set_BevelWidth(int16_t v) {
    if (v < 0 || v > 10) invalid_value();
    bevel_width_ = v;
    invalidate();
}
int16_t SSCommand::get_Font3D() const {
    return font3d_;
}
void SSCommand::set_Font3D(int16_t v) {
    if (v < 0 || v > 4) invalid_value();
    font3d_ = v;
    invalidate();
}
bool SSCommand::get_AutoSize() const {
    return auto_size_;
}
void SSCommand::set_AutoSize(bool v) {
    auto_size_ = v;
}
void SSCommand::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    // The face picture is stretched over the button, under the caption.
    draw_picture(hdc, picture_, 0, 0, w, h);
    const bool sunken = pressed_ || down_;
    if (outline_ != 0 || !sunken) frame_rect(hdc, 0, 0, w, h, RGB(0, 0, 0));
    bevel(hdc, 1, 1, w - 1, h - 1, !sunken, bevel_width_);
    int off = sunken ? 1 : 0;
    draw_text(hdc, *this, caption_, RECT{off, off, w + off, h + off}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              enabled_ ? fore_color_ : 0x80000011, true);
}

}  // namespace forms
