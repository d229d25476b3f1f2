// The shape: a rectangle, square, oval or circle drawn by its container.
#pragma once

#include "platform/forms/control.h"

namespace forms {

// Shape kinds.
inline constexpr int16_t vbShapeRectangle = 0, vbShapeSquare = 1, vbShapeOval = 2, vbShapeCircle = 3,
                         vbShapeRoundedRectangle = 4, vbShapeRoundedSquare = 5;

class Shape : public Control {
  public:
    Shape(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Shape, int16_t, Kind);  // the Shape property
    FORMS_PROPERTY(Shape, COLORREF, BorderColor);
    FORMS_PROPERTY(Shape, int16_t, BorderWidth);
    FORMS_PROPERTY(Shape, COLORREF, FillColor);
    FORMS_PROPERTY(Shape, int16_t, FillStyle);
    FORMS_PROPERTY(Shape, int16_t, BackStyle);
    bool windowless() const override { return true; }
    bool takes_mouse() const override { return false; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    int16_t kind_ = vbShapeRectangle;
    COLORREF border_color_ = 0x80000008;
    int16_t border_width_ = 1;
    COLORREF fill_color_ = 0;
    int16_t fill_style_ = 1;
    int16_t back_style_ = 0;
};

}  // namespace forms
