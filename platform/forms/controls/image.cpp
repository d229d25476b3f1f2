#include "platform/forms/controls/image.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"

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
    fit_to_picture();
    if (container_) detail::invalidate(*container_);
}
bool Image::get_Stretch() const {
    return stretch_;
}
void Image::set_Stretch(bool v) {
    stretch_ = v;
    if (!v) fit_to_picture();
    if (container_) detail::invalidate(*container_);
}
// Without stretching the control takes its picture's natural size; an icon is never
// stretched.
void Image::fit_to_picture() {
    SIZE s = gdi::icon_size(picture_);
    const bool icon = s.cx > 0;
    BITMAP info;
    if (!icon && picture_ && GetObjectA(picture_, sizeof info, &info)) s = SIZE{info.bmWidth, info.bmHeight};
    if (s.cx <= 0 || (stretch_ && !icon)) return;
    double tpp = twips_per_pixel();
    set_rect_twips(left_, top_, s.cx * tpp, s.cy * tpp);
}
// An icon is drawn through its mask: what lies under its clear parts shows through.
void Image::paint(HDC hdc) {
    if (gdi::icon_size(picture_).cx > 0) {
        DrawIcon(hdc, 0, 0, picture_);
        return;
    }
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
