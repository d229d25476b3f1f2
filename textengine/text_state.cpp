#include "textengine/text_state.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "shell/globals.h"

namespace textengine {

LayoutFacts& facts() {
    static LayoutFacts f;
    return f;
}

namespace {
// The font of a surface as a GDI font, made with the same request the run time's own
// drawing makes, so that measuring and drawing agree. The run time does not keep the
// surface's font selected in its hDC, so the renderers select it before measuring.
HFONT font_of(const forms::FontSpec& font) {
    using Key = std::tuple<std::string, float, bool, bool, bool, bool>;
    // Kept for the whole run (fonts live as long as the program).
    static auto& cache = *new std::map<Key, HFONT>;
    Key key{font.name, font.size, font.bold, font.italic, font.underline, font.strikethrough};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    int height = -static_cast<int>(std::lround(font.size * 1440.0 / forms::twips_per_pixel() / 72.0));
    bool symbol = rt::equals_text(font.name, "Symbol");
    HFONT h = CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline,
                          font.strikethrough, symbol ? SYMBOL_CHARSET : ANSI_CHARSET, 0, 0, 0, 0, font.name.c_str());
    if (!h) h = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    cache.emplace(key, h);
    return h;
}
}  // namespace

rt::Integer piece_width(forms::PictureBox& surface, std::string_view piece, double twips_per_pixel) {
    HDC dc = surface.hDC;
    TextExtent = SIZE{0, 0};
    if (dc) {
        SelectObject(dc, font_of(surface.font()));
        GetTextExtentPoint32A(dc, piece.data(), static_cast<int>(piece.size()), &TextExtent);
    }
    return rt::Integer(twips_per_pixel * TextExtent.cx);
}

void fill_white(forms::PictureBox& surface, float width, float height) {
    surface.Line(0, 0, width, height, 0xFFFFFF, forms::Canvas::Box::BF);
}

void store16(rt::Array<rt::Integer>& table, int32_t index, double v) {
    RT_SKIP(table(index) = rt::Integer(v));
}

}  // namespace textengine
