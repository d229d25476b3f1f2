#include "textengine/textengine_state.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"

namespace textengine {

namespace {
State the_state;
}  // namespace

void reset_state() {
    State fresh;
    the_state = std::move(fresh);
}

LayoutFacts& facts() {
    return the_state.facts;
}

rt::Integer piece_width(forms::PictureBox& surface, std::string_view piece, double twips_per_pixel) {
    HDC dc = surface.hDC;
    TextExtent = SIZE{0, 0};
    if (dc) GetTextExtentPoint32A(dc, piece.data(), static_cast<int>(piece.size()), &TextExtent);
    return rt::Integer(twips_per_pixel * TextExtent.cx);
}

rt::Integer piece_width(const gdi::FontInstance* font, std::string_view piece, double twips_per_pixel) {
    TextExtent = SIZE{0, 0};
    if (font) TextExtent = SIZE{font->text_width(piece.data(), static_cast<int>(piece.size())), font->height};
    const double twips = twips_per_pixel * TextExtent.cx;
    // Whole twips, as whole twips per pixel give, need no rounding.
    if (std::abs(twips) < 1e9 && double(int64_t(twips)) == twips) return rt::Integer(int64_t(twips));
    return rt::Integer(twips);
}

void fill_white(forms::PictureBox& surface, float width, float height) {
    surface.Line(0, 0, width, height, 0xFFFFFF, forms::Canvas::Box::BF);
}

void store16(rt::Array<rt::Integer>& table, int32_t index, double v) {
    RT_SKIP(table(index) = rt::Integer(v));
}

void store16(rt::Array<rt::Integer>& table, int32_t index, int32_t v) {
    RT_SKIP(table(index) = rt::Integer(v));
}

}  // namespace textengine

rt::Array<rt::Integer>& LineStarts = textengine::the_state.LineStarts;
rt::Array<rt::Integer>& LineTops = textengine::the_state.LineTops;
rt::Integer& LineHeight = textengine::the_state.LineHeight;
rt::Array<LinkAreaRecord>& LinkAreas = textengine::the_state.LinkAreas;
TextViewStateRecord& TextViewState = textengine::the_state.TextViewState;
SIZE& TextExtent = textengine::the_state.TextExtent;
rt::Array<std::string>& TextBuffer = textengine::the_state.TextBuffer;
rt::Integer& RenderState = textengine::the_state.RenderState;
rt::Integer& LayoutSuspended = textengine::the_state.LayoutSuspended;
rt::Integer& TextLeftMargin = textengine::the_state.TextLeftMargin;
rt::Integer& TextTopMargin = textengine::the_state.TextTopMargin;
rt::Integer& HitLeft1 = textengine::the_state.HitLeft1;
rt::Integer& HitLeft2 = textengine::the_state.HitLeft2;
rt::Integer& HitLeft3 = textengine::the_state.HitLeft3;
rt::Integer& HitWidth1 = textengine::the_state.HitWidth1;
rt::Integer& HitWidth2 = textengine::the_state.HitWidth2;
rt::Integer& HitWidth3 = textengine::the_state.HitWidth3;
rt::Integer& HitTop1 = textengine::the_state.HitTop1;
rt::Integer& HitTop2 = textengine::the_state.HitTop2;
rt::Integer& HitTop3 = textengine::the_state.HitTop3;
rt::Integer& HitHeight1 = textengine::the_state.HitHeight1;
rt::Integer& HitHeight2 = textengine::the_state.HitHeight2;
rt::Integer& HitHeight3 = textengine::the_state.HitHeight3;
std::string& HitWord1 = textengine::the_state.HitWord1;
std::string& HitWord2 = textengine::the_state.HitWord2;
std::string& HitWord3 = textengine::the_state.HitWord3;
rt::Array<rt::Integer>& CaptionLineStarts = textengine::the_state.CaptionLineStarts;
rt::Integer& CaptionLineCount = textengine::the_state.CaptionLineCount;
rt::Integer& CaptionLinesPerPage = textengine::the_state.CaptionLinesPerPage;
rt::Integer& CaptionShown = textengine::the_state.CaptionShown;
