#include "platform/forms/controls/picture_box.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/user/region.h"

namespace forms {

using namespace face;

PictureBox::PictureBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i), Canvas(this) {
    PictureBox::reset();
}
void PictureBox::reset() {
    Control::reset();
    reset_canvas();
    auto_size_ = false;
    appearance_ = 1;
    border_style_ = 1;
    width_ = 1215;
    height_ = 1215;
}
bool PictureBox::get_AutoSize() const {
    return auto_size_;
}
void PictureBox::set_AutoSize(bool v) {
    auto_size_ = v;
    on_look_changed();
}
int16_t PictureBox::get_Appearance() const {
    return appearance_;
}
void PictureBox::set_Appearance(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    appearance_ = v;
    on_geometry_changed();
}
int PictureBox::border_pixels() const {
    return border_style_ ? (appearance_ ? 2 : 1) : 0;
}
SIZE PictureBox::client_pixels() const {
    return Control::client_pixels();
}
void PictureBox::on_geometry_changed() {
    Control::on_geometry_changed();
    canvas_resized();
    Resize();
}
void PictureBox::on_look_changed() {
    // AutoSize: the box takes the size of its picture.
    if (auto_size_ && Picture.get()) {
        BITMAP info;
        if (GetObjectA(Picture.get(), sizeof info, &info)) {
            double tpp = twips_per_pixel();
            int b = border_pixels();
            set_rect_twips(left_, top_, (info.bmWidth + 2 * b) * tpp, (info.bmHeight + 2 * b) * tpp);
        }
    }
    invalidate();
}
void PictureBox::Refresh() {
    // The persistent image's changes were marked as they were drawn.
    if (!(AutoRedraw && persistent_surface() && window()) || take_whole_change()) invalidate();
    detail::update_now(*this);
}
void PictureBox::canvas_part_changed(const RECT& area) {
    HWND h = window();
    if (!h || !IsWindowVisible(h)) {
        invalidate();
        return;
    }
    const SIZE s = client_pixels();
    const RECT part = user::rect_intersect(area, RECT{0, 0, s.cx, s.cy});
    // One rectangle holds all that waits: a part inside it waits already.
    if (user::rect_empty(part) || user::rect_within(part, marked_)) return;
    marked_ = user::rect_union(marked_, part);
    const int b = border_pixels();
    const RECT on_window = user::rect_offset(marked_, b, b);
    InvalidateRect(h, &on_window, 0);
}
void PictureBox::paint(HDC hdc) {
    if (window()) marked_ = RECT{0, 0, 0, 0};
    SIZE s = client_pixels();
    const int b = border_pixels();
    if (b > 0 && AutoRedraw && persistent_surface()) {
        // The persistent image keeps inside the border (a background picture would not): copied
        // first, it brings the rows into the cache that the border's columns are then drawn into.
        POINT org{0, 0};
        GetViewportOrgEx(hdc, &org);
        SetViewportOrgEx(hdc, org.x + b, org.y + b, nullptr);
        paint_canvas(hdc, s.cx, s.cy);
        SetViewportOrgEx(hdc, org.x, org.y, nullptr);
        paint_border(hdc, *this, b, appearance_ != 0);
    } else {
        paint_border(hdc, *this, b, appearance_ != 0);
        paint_canvas(hdc, s.cx, s.cy);
    }
    paint_windowless_children(hdc);
    if (!AutoRedraw) Paint();
}
HDC PictureBox::window_dc() {
    return detail::window_dc(*this);
}
void PictureBox::release_window_dc(HDC hdc) {
    detail::release_window_dc(*this, hdc);
}
HDC PictureBox::own_window_dc() {
    return detail::own_dc(*this);
}
void PictureBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const PictureBox*>(&other)) {
        auto_size_ = o->auto_size_;
        appearance_ = o->appearance_;
        AutoRedraw = o->AutoRedraw.get();
        Picture = o->Picture.get();
    }
}

}  // namespace forms
