#include "textengine/text_state.h"

#include "platform/gdi/gdi.h"
#include "shell/globals.h"

namespace textengine {

LayoutFacts& facts() {
    static LayoutFacts f;
    return f;
}

rt::Integer piece_width(forms::PictureBox& surface, std::string_view piece, double twips_per_pixel) {
    HDC dc = surface.hDC;
    TextExtent = SIZE{0, 0};
    if (dc) GetTextExtentPoint32A(dc, piece.data(), static_cast<int>(piece.size()), &TextExtent);
    return rt::Integer(twips_per_pixel * TextExtent.cx);
}

void fill_white(forms::PictureBox& surface, float width, float height) {
    surface.Line(0, 0, width, height, 0xFFFFFF, forms::Canvas::Box::BF);
}

void store16(rt::Array<rt::Integer>& table, int32_t index, double v) {
    RT_SKIP(table(index) = rt::Integer(v));
}

}  // namespace textengine
