// One table cell's text: split at its mark-up codes, each piece drawn italic, raised or
// lowered as its code says, a piece wider than the cell wrapped at blanks and hyphens, a
// word wider than the cell shrunk in half-point steps; the row's height raised to fit.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"

namespace {

// The smallest font size a word is shrunk to; a word still too wide there is cut.
constexpr float MinFontSize = 1.0f;

bool is_code(char c) {
    return std::string_view("IiUuDdBb").find(c) != std::string_view::npos;
}

// Pixels of the piece measured on the box's device context, in twips.
double measured_twips(forms::PictureBox& box, const std::string& piece, double tpp) {
    TextExtent = SIZE{0, 0};
    GetTextExtentPoint32A(box.hDC, piece.data(), static_cast<int>(piece.size()), &TextExtent);
    return tpp * TextExtent.cx;
}

}  // namespace

void PRINT_TABLE_CELL(int16_t width, int16_t x, int16_t y, forms::PictureBox& box, const std::string& text) {
    const double tpp = TwipsPerPixel;
    const double x0 = x, y0 = y;
    double cx = x, top = y;
    double p = 0;
    RT_SKIP(p = box.TextHeight("P"));
    const double line = p;
    const double shift = rt::round_half_even(p / 6);

    auto draw = [&](const std::string& s, double at_x, double at_y) {
        RT_SKIP(box.CurrentX = static_cast<float>(at_x));
        RT_SKIP(box.CurrentY = static_cast<float>(at_y));
        RT_SKIP(box.PrintOn(s));
    };

    size_t start = 0;
    while (start <= text.size()) {
        // The piece up to the next code (or the end) and the code that ends it.
        size_t e = start;
        char code = 0;
        for (; e + 1 < text.size(); ++e) {
            if (text[e] == '\\' && is_code(text[e + 1])) {
                code = text[e + 1];
                break;
            }
        }
        if (code == 0) e = text.size();
        const std::string piece = text.substr(start, e - start);
        const double offset = code == 'u' ? -shift : code == 'd' ? shift : 0;

        if (!piece.empty()) {
            double drawn_top = top + offset;
            double w = 0;
            RT_SKIP(w = measured_twips(box, piece, tpp));
            if (w < width) {
                draw(piece, cx, top + offset);
                cx += w;
            } else {
                // Word by word, each ending after a blank or a hyphen.
                size_t ws = 0;
                while (ws < piece.size()) {
                    size_t we = piece.find_first_of(" -", ws);
                    we = we == std::string::npos ? piece.size() : we + 1;
                    std::string word = piece.substr(ws, we - ws);
                    ws = we;
                    double ww = 0;
                    RT_SKIP(ww = rt::round_half_even(box.TextWidth(word)));
                    if (cx + ww > x0 + width) {
                        cx = x0;
                        top += rt::round_half_even(p);
                    }
                    std::string name;
                    float size = 0;
                    RT_SKIP(name = box.FontName);
                    RT_SKIP(size = box.FontSize);
                    RT_SKIP({
                        float s = size;
                        while (box.TextWidth(word) > width && s - 0.5f >= MinFontSize) {
                            s -= 0.5f;
                            box.FontSize = s;
                        }
                        // Still too wide at the smallest size: the word is cut to the cell.
                        if (box.TextWidth(word) > width)
                            word.resize(longest_fitting_prefix(word.size(), [&](size_t n) {
                                            return box.TextWidth(word.substr(0, n)) <= width;
                                        }).value_or(0));
                    });
                    draw(word, cx, top + offset);
                    RT_SKIP(box.FontName = name);
                    RT_SKIP(box.FontSize = size);
                    cx += ww;
                }
                drawn_top = top;
            }
            RT_SKIP({
                const rt::Integer needed = rt::divide(drawn_top - y0 + line, tpp) + 2;
                if (needed > PictureBarTop) PictureBarTop = needed;
            });
        }
        if (code == 'I') RT_SKIP(box.FontItalic = true);
        if (code == 'i') RT_SKIP(box.FontItalic = false);
        if (code == 0) break;
        start = e + 2;
    }
}
