#include "platform/forms/controls/image.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

Image::Image(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Image::reset();
}
void Image::reset() {
    Control::reset();
    picture_ = nullptr;
    stretch_ = false;
    width_ = height_ = 975;
}
HBITMAP Image::get_Picture() const {
    return picture_;
}
void Image::set_Picture(HBITMAP v) {
    picture_ = v;
    BITMAP info;
    if (!stretch_ && v && GetObjectA(v, sizeof info, &info)) {
        double tpp = twips_per_pixel();
        set_rect_twips(left_, top_, info.bmWidth * tpp, info.bmHeight * tpp);
    }
    if (container_) detail::invalidate(*container_);
}
bool Image::get_Stretch() const {
    return stretch_;
}
void Image::set_Stretch(bool v) {
    stretch_ = v;
    // Without stretching the control takes its picture's natural size.
    BITMAP info;
    if (!v && picture_ && GetObjectA(picture_, sizeof info, &info)) {
        double tpp = twips_per_pixel();
        set_rect_twips(left_, top_, info.bmWidth * tpp, info.bmHeight * tpp);
    }
    if (container_) detail::invalidate(*container_);
}
void Image::paint(HDC hdc) {
    SIZE s = client_pixels();
    draw_picture(hdc, picture_, 0, 0, stretch_ ? s.cx : -1, stretch_ ? s.cy : -1);
}
void Image::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Image*>(&other)) {
        picture_ = o->picture_;
        stretch_ = o->stretch_;
    }
}

}  // namespace forms
