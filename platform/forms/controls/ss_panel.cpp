#include "platform/forms/controls/ss_panel.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

SSPanel::SSPanel(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    SSPanel::reset();
}
void SSPanel::reset() {
    Control::reset();
    caption_ = name_;
    bevel_outer_ = 2, bevel_inner_ = 0, bevel_width_ = 1, border_width_ = 3, alignment_ = 7, font3d_ = 0;
    width_ = height_ = 1215;
}
std::string SSPanel::get_Caption() const {
    return caption_;
}
void SSPanel::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
#define PANEL_PROP(Name, member, lo, hi)           \
    int16_t SSPanel::get_##Name() const {          \
        return member;                             \
    }                                              \
    void SSPanel::set_##Name(int16_t v) {          \
        if (v < (lo) || v > (hi)) invalid_value(); \
        member = v;                                \
        invalidate();                              \
    }
PANEL_PROP(BevelOuter, bevel_outer_, 0, 2)
PANEL_PROP(BevelInner, bevel_inner_, 0, 2)
PANEL_PROP(BevelWidth, bevel_width_, 0, 30)
PANEL_PROP(BorderWidth, border_width_, 0, 30)
PANEL_PROP(Alignment, alignment_, 0, 8)
PANEL_PROP(Font3D, font3d_, 0, 4)
#undef PANEL_PROP
void SSPanel::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    if (bevel_outer_) bevel(hdc, 0, 0, w, h, bevel_outer_ == 2, bevel_width_);
    int in = bevel_width_ + border_width_;
    if (bevel_inner_) bevel(hdc, in, in, w - in, h - in, bevel_inner_ == 2, bevel_width_);
    UINT fmt = DT_SINGLELINE | DT_VCENTER;
    int col = alignment_ % 3;
    fmt |= col == 0 ? DT_LEFT : col == 1 ? DT_RIGHT : DT_CENTER;
    if (alignment_ == 7) fmt = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    draw_text(hdc, *this, caption_, RECT{in, in, w - in, h - in}, fmt, fore_color_);
    paint_windowless_children(hdc);
}
void SSPanel::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const SSPanel*>(&other)) {
        caption_ = o->caption_;
        bevel_outer_ = o->bevel_outer_, bevel_inner_ = o->bevel_inner_, bevel_width_ = o->bevel_width_;
        border_width_ = o->border_width_, alignment_ = o->alignment_, font3d_ = o->font3d_;
    }
}

}  // namespace forms
