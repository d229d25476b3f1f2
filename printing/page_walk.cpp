// The character loop: the prepared text put on the sheets run by run, with word wrap, the
// print codes, and new sheets (without a footer) at the foot of a sheet. Sizes and positions
// are the printer's single-precision twips; stored values are rounded half to even.
#include <algorithm>

#include "platform/runtime/error.h"
#include "printing/page_print.h"
#include "printing/print_surface.h"
#include "printing/printing_state.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"

namespace {

using printing::PrintSurface;

int32_t rounded(double v) {
    return static_cast<int32_t>(rt::round_half_even(v));
}

// The colour of a print colour letter (blue-green-red), or -1 for a letter outside the table.
int64_t colour_of(char letter) {
    switch (letter) {
        case 'a':
            return 0x000000;
        case 'd':
            return 0xFF0000;
        case 'e':
            return 0xFFFF00;
        case 'f':
            return 0x00FF00;
        case 'g':
            return 0xFF00FF;
        case 'j':
        case 'k':
            return 0x0000FF;
        case 'l':
            return 0x00FFFF;
        case 'm':
            return 0xFFFFFF;
        case 'n':
            return 0x800000;
        case 'o':
            return 0x808000;
        case 'q':
            return 0x008000;
        case 'r':
            return 0x800080;
        case 's':
            return 0x000080;
        case 't':
            return 0x008080;
        case 'u':
            return 0x808080;
        case 'v':
            return 0xC0C0C0;
        default:
            return -1;
    }
}

class TextWalk {
  public:
    TextWalk(int16_t mode, int32_t side_picture_left) : mode_(mode) {
        const float tppx = P.TwipsPerPixelX();
        line_left_ = rounded(P.ScaleLeft() + 200 * tppx);
        full_right_ = rounded(P.ScaleWidth() - 200 * tppx);
        line_right_ = full_right_;
        if (mode_ == 2 && side_picture_left >= 0) line_right_ = rounded(side_picture_left * tppx - 20 * tppx);
        RT_SKIP(P.CurrentX(float(line_left_)));
        RT_SKIP(P.FontBold(false));
        RT_SKIP(P.FontItalic(false));
        RT_SKIP(P.FontUnderline(false));
    }

    void run() {
        // The walk's bound is the prepared text; it never reads past PrintCharacters.
        const size_t n = std::min(WorkText.size(), PrintCharacters.size());
        size_t i = 0;
        while (i < n) {
            const char ch = PrintCharacters[i];
            if (ch == '\\') {
                place(false);
                stretch_ = false;
                if (i + 1 >= n) break;  // a lone backslash at the end is dropped
                const char code = PrintCharacters[i + 1];
                i += 2;
                if (code == 'C') {
                    if (i >= n) break;  // "\C" at the end: no letter to read
                    const int64_t colour = colour_of(PrintCharacters[i]);
                    if (colour >= 0) RT_SKIP(P.ForeColor(uint32_t(colour)));
                    ++i;
                    stretch_ = true;
                } else {
                    code_(code);
                }
                continue;
            }
            if (ch == '\r') {
                place(false);
                stretch_ = false;
                line_advance();
                ++i;
                continue;
            }
            gather(ch);
            if (ch == ' ') place(true);
            ++i;
        }
        place(false);
        line_advance();
        if (mode_ == 2 && P.CurrentY() < float(PictureBottom.value()))
            RT_SKIP(P.CurrentY(float(PictureBottom.value())));
    }

  private:
    void code_(char code) {
        switch (code) {
            case 'B':
            case 'P':
                RT_SKIP(P.FontBold(true));
                stretch_ = true;
                break;
            case 'f':
                RT_SKIP(P.FontName("Symbol"));
                stretch_ = true;
                break;
            case 'I':
                RT_SKIP(P.FontItalic(true));
                stretch_ = true;
                break;
            case 'b':
            case 'p':
                RT_SKIP(P.FontBold(false));
                break;
            case 'n':
                RT_SKIP(P.FontName(PrinterFontName));
                break;
            case 'U':
                raise_ = -1;
                break;
            case 'D':
                lower_ = -1;
                break;
            case 'u':
                raise_ = 0;
                break;
            case 'd':
                lower_ = 0;
                break;
            case 'i':
                RT_SKIP(P.FontItalic(false));
                break;
            case 'c':
                RT_SKIP(P.ForeColor(0));
                break;
            case printing::kUnderlineOn:
                RT_SKIP(P.FontUnderline(true));
                break;
            case printing::kUnderlineOff:
                RT_SKIP(P.FontUnderline(false));
                break;
            default:
                break;  // an unknown code prints nothing and changes nothing
        }
    }

    void gather(char ch) {
        float w = 0;
        RT_SKIP(w = P.TextWidth(std::string_view(&ch, 1)));
        run_width_ = rounded(float(run_width_) + w);
        RunWidth = static_cast<int16_t>(std::min<int32_t>(run_width_, 32767));
        run_text_ += ch;
    }

    float line_height() const {
        float h = 0;
        RT_SKIP(h = P.TextHeight("P"));
        return h;
    }

    // The next line; a new sheet, without a footer, when it comes too near the foot.
    void next_line(bool widen_beside_picture) {
        RT_SKIP(P.CurrentX(float(line_left_)));
        const float h = line_height();
        RT_SKIP(P.CurrentY(P.CurrentY() + h));
        if (P.CurrentY() > P.ScaleHeight() - 2 * h) {
            PictureBottom = 0;
            RT_SKIP(P.NewPage());
            RT_SKIP(P.CurrentX(float(line_left_)));
        }
        if (widen_beside_picture && mode_ == 2 && P.CurrentY() > float(PictureBottom.value()))
            line_right_ = full_right_;
    }

    void line_advance() {
        next_line(false);
        RT_SKIP(P.CurrentX(float(line_left_)));
    }

    bool fits(float x, int32_t width) const { return x + float(width) < float(line_right_); }

    // Places the pending run: on this line when it ends short of the right limit, else on
    // the next. A run wider than a whole line is broken at the line's end.
    void place(bool ended_by_blank) {
        if (run_width_ == 0) {
            run_text_.clear();
            return;
        }
        const bool line_feed_run = ended_by_blank && !stretch_ && run_text_[0] == '\n';
        bool stayed = fits(P.CurrentX(), run_width_);
        if (!stayed) {
            next_line(true);
            while (!fits(float(line_left_), run_width_) && print_line_part()) {
            }
        }
        print(stayed && line_feed_run);
        run_width_ = 0;
        RunWidth = 0;
        run_text_.clear();
    }

    // Prints as much of the over-wide run as the line holds (one character at least) and
    // goes on to the next line with the rest.
    bool print_line_part() {
        size_t take = 0;
        int32_t width = 0;
        while (take < run_text_.size()) {
            float w = 0;
            RT_SKIP(w = P.TextWidth(std::string_view(&run_text_[take], 1)));
            const int32_t next = rounded(float(width) + w);
            if (take > 0 && !fits(float(line_left_), next)) break;
            width = next;
            ++take;
        }
        if (take >= run_text_.size()) return false;
        const std::string rest = run_text_.substr(take);
        run_text_.resize(take);
        print(false);
        run_text_ = rest;
        run_width_ = 0;
        for (char c : rest) {
            float w = 0;
            RT_SKIP(w = P.TextWidth(std::string_view(&c, 1)));
            run_width_ = rounded(float(run_width_) + w);
        }
        next_line(true);
        return true;
    }

    void print(bool line_feed_adjustment) {
        const int32_t saved_x = rounded(P.CurrentX());
        const int32_t saved_y = rounded(P.CurrentY());
        PRINT_RUN(run_text_, raise_, lower_);
        float width = 0;
        RT_SKIP(width = P.TextWidth(run_text_));
        RT_SKIP(P.CurrentX(float(saved_x) + width));
        if (line_feed_adjustment) {
            float blank = 0;
            RT_SKIP(blank = P.TextHeight(" "));
            const float y = P.CurrentY() - blank * float(run_text_.size());
            RT_SKIP(P.CurrentY(std::max(0.0f, y)));
        } else {
            RT_SKIP(P.CurrentY(float(saved_y)));
        }
    }

    PrintSurface& P = printing::printer();
    int16_t mode_;
    int32_t line_left_ = 0, line_right_ = 0, full_right_ = 0;
    int32_t run_width_ = 0;
    std::string run_text_;
    int16_t raise_ = 0, lower_ = 0;
    bool stretch_ = false;  // the characters after a run code, up to the next code or line end
};

}  // namespace

void PRINT_RUN(const std::string& text, rt::Integer raise, rt::Integer lower) {
    auto& P = printing::printer();
    const float saved_size = float(rounded(P.FontSize()));
    RT_SKIP(LineHeight = rt::CInt(P.TextHeight("P")));
    // Sizes never fall below one point, however many steps down.
    auto smaller = [&P] { RT_SKIP(P.FontSize(std::max(1.0f, P.FontSize() - 2))); };
    if (raise == -1) {
        smaller();
        RT_SKIP(P.CurrentY(P.CurrentY() - P.TextHeight("P") / 5));
    }
    if (lower == -1) {
        smaller();
        RT_SKIP(P.CurrentY(P.CurrentY() + P.TextHeight("P") / 5));
    }
    if (P.FontName() == "Symbol") {
        RT_SKIP(P.FontSize(P.FontSize() + 1));
        RT_SKIP(P.CurrentY(P.CurrentY() - 2 * (P.TextHeight("P") - float(LineHeight.value()))));
    }
    RT_SKIP(P.Print(text));
    RT_SKIP(P.FontSize(saved_size));
}

void printing::print_text(int16_t mode, int32_t side_picture_left) {
    TextWalk walk(mode, side_picture_left);
    walk.run();
}
