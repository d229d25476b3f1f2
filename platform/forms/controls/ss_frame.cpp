#include "platform/forms/controls/ss_frame.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

int16_t SSFrame::get_Font3D() const {
    return font3d_;
}
void SSFrame::set_Font3D(int16_t v) {
    if (v < 0 || v > 4) invalid_value();
    font3d_ = v;
}
int16_t SSFrame::get_ShadowStyle() const {
    return shadow_style_;
}
void SSFrame::set_ShadowStyle(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    shadow_style_ = v;
    invalidate();
}
void SSFrame::paint(HDC hdc) {
    Frame::paint(hdc);
}

}  // namespace forms
