#include "platform/forms/controls/shape.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

Shape::Shape(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Shape::reset();
}
void Shape::reset() {
    Control::reset();
    kind_ = vbShapeRectangle;
    border_color_ = 0x80000008;
    border_width_ = 1;
    border_style_ = 1;
    fill_color_ = 0;
    fill_style_ = 1;
    back_style_ = 0;
    back_color_ = 0x80000005;
    width_ = height_ = 1215;
}
#define SHAPE_PROP(T, Name, member, check)               \
    T Shape::get_##Name() const {                        \
        return member;                                   \
    }                                                    \
    void Shape::set_##Name(T v) {                        \
        if (!(check)) invalid_value();                   \
        member = v;                                      \
        if (container_) detail::invalidate(*container_); \
    }
SHAPE_PROP(int16_t, Kind, kind_, v >= 0 && v <= 5)
SHAPE_PROP(COLORREF, BorderColor, border_color_, true)
SHAPE_PROP(int16_t, BorderWidth, border_width_, v >= 1 && v <= 8192)
SHAPE_PROP(COLORREF, FillColor, fill_color_, true)
SHAPE_PROP(int16_t, FillStyle, fill_style_, v >= 0 && v <= 7)
SHAPE_PROP(int16_t, BackStyle, back_style_, v >= 0 && v <= 1)
#undef SHAPE_PROP
void Shape::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    int l = 0, t = 0;
    if (kind_ == vbShapeSquare || kind_ == vbShapeCircle || kind_ == vbShapeRoundedSquare) {
        int side = std::min(w, h);
        l = (w - side) / 2, t = (h - side) / 2, w = h = side;
    }
    int saved = SaveDC(hdc);
    HPEN pen = border_style_ == 0 ? static_cast<HPEN>(GetStockObject(NULL_PEN))
                                  : CreatePen(PS_INSIDEFRAME, border_width_, resolve_color(border_color_));
    HBRUSH brush = nullptr;
    if (fill_style_ == 0)
        brush = CreateSolidBrush(resolve_color(fill_color_));
    else if (back_style_ == 1)
        brush = CreateSolidBrush(resolve_color(back_color_));
    SelectObject(hdc, pen);
    SelectObject(hdc, brush ? brush : GetStockObject(NULL_BRUSH));
    if (kind_ == vbShapeOval || kind_ == vbShapeCircle)
        Ellipse(hdc, l, t, l + w, t + h);
    else if (kind_ >= 4)
        RoundRect(hdc, l, t, l + w, t + h, w / 4, h / 4);
    else
        Rectangle(hdc, l, t, l + w, t + h);
    RestoreDC(hdc, saved);
    if (border_style_ != 0) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}
void Shape::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Shape*>(&other)) {
        kind_ = o->kind_;
        border_color_ = o->border_color_;
        border_width_ = o->border_width_;
        fill_color_ = o->fill_color_;
        fill_style_ = o->fill_style_;
        back_style_ = o->back_style_;
    }
}

}  // namespace forms
