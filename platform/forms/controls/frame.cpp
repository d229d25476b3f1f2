#include "platform/forms/controls/frame.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

Frame::Frame(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Frame::reset();
}
void Frame::reset() {
    Control::reset();
    caption_ = name_;
    width_ = height_ = 1215;
}
std::string Frame::get_Caption() const {
    return caption_;
}
void Frame::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
void Frame::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    int top = detail::font_line_height(font_) / 2;
    frame_rect(hdc, 0, top, w - 1, h - 1, RGB(128, 128, 128));
    frame_rect(hdc, 1, top + 1, w, h, RGB(255, 255, 255));
    if (!caption_.empty()) {
        SIZE s = detail::measure_text(font_, caption_);
        fill_rect(hdc, 6, 0, 10 + s.cx, s.cy, back_color_);
        draw_text(hdc, *this, caption_, RECT{8, 0, w, s.cy}, DT_SINGLELINE, fore_color_);
    }
    paint_windowless_children(hdc);
}
void Frame::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Frame*>(&other)) caption_ = o->caption_;
}

}  // namespace forms
