// The second definition pane (picText with vscText): it lays the raw entry out word by word
// itself, honours the entry's codes, raw links included, records a clickable area for every
// piece of link text, keeps a plain copy for the copy command and scrolls by whole lines.
// Nothing shows it; the definition's scroll repaint is the text engine's.
#include <algorithm>
#include <cmath>

#include "dictionary/dictionary_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/article_lines.h"
#include "textengine/dictionary_layout.h"
#include "textengine/textengine_state.h"

namespace {

// One paint's working state.
struct PanePaint {
    PanePaint(Dictionary_form& form, forms::PictureBox& surface) : f(form), pic(surface) {}
    Dictionary_form& f;
    forms::PictureBox& pic;
    float line_height = 0;
    float pen_x = 0, pen_y = 0, virtual_x = 0;
    int32_t line_count = 1, fitted = 1, link_count = 0;
    std::string link_text, pending_target;
    float link_width = 0;
    char code = 0, prev_code = 0;
    bool symbol = false, superscript = false, subscript = false, link_open = false, continued = false,
         overflowed = false;

    LinkAreaRecord* area(int32_t i) { return f.PaneLinkAreas.contains(i) ? &f.PaneLinkAreas(i) : nullptr; }
    void copy(const std::string& s) {
        if (!f.PaneRepaintOnly) f.PaneCopyText += s;
    }
    bool fits_new_line() const { return (f.picText.ScaleHeight - float(f.TwipsY)) > (pen_y + line_height); }
    void overflow() {
        RT_SKIP(f.vscText.Visible = true);
        RT_SKIP(f.vscText.Refresh());
        shell::set_pointer(forms::vbDefault);
        overflowed = true;
    }
    void new_area(float left, float top, float right) {
        link_count += 1;
        RT_SKIP(f.PaneLinkAreas.ReDimPreserve(0, link_count));
        if (auto* a = area(link_count)) {
            RT_SKIP(a->Left = rt::Integer(std::lround(left)));
            RT_SKIP(a->Top = rt::Integer(std::lround(top)));
            RT_SKIP(a->Bottom = rt::Integer(a->Top + std::lround(line_height)));
            RT_SKIP(a->Right = rt::Integer(std::lround(right)));
        }
    }
    // The area before the current one takes the whole link's text and target.
    void share_with_previous(const std::string& part) {
        if (part == link_text) return;
        if (auto* prev = area(link_count - 1)) {
            prev->LinkText = link_text;
            prev->Target = pending_target;
        }
    }
    float width(const std::string& part) {
        float w = 0;
        RT_SKIP(w = float(textengine::piece_width(pic, part, f.TwipsX)));
        return w;
    }

    void line_end(bool heading) {
        pen_x = f.PaneLeftMargin;
        if (!heading) pen_y += line_height;
        if (overflowed) {
            virtual_x = 1;
        } else {
            if (heading) {
                // The surface ends a line of the heading's font, back at its left edge.
                pen_x = 0;
                RT_SKIP(pen_y += pic.TextHeight("P"));
            }
            if (fits_new_line())
                fitted += 1;
            else
                overflow();
        }
        copy("\r\n");
        line_count += 1;
    }

    void apply(char c) {
        // The font codes as the text engine applies them, with the shared text settings.
        textengine::apply_font_code(pic, c, textengine::article_look());
        switch (c) {
            case 'F':
            case 'f':
                symbol = true;
                break;
            case 'n':
                symbol = false;
                break;
            case '1':
                RT_SKIP(pic.ForeColor = 0x0000FF);
                break;
            case '2':
                RT_SKIP(pic.ForeColor = 0xFF00FF);
                break;
            case '3':
                RT_SKIP(pic.ForeColor = 0xFF0000);
                break;
            case 'c':
                RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
                break;
            case '0':
                RT_SKIP(pic.ForeColor = 0);
                break;
            case 'p':
                line_end(false);
                break;
            case 'h':
                line_end(true);
                break;
            case 'U':
            case 'u':
                superscript = c == 'U';
                break;
            case 'D':
            case 'd':
                subscript = c == 'D';
                break;
            case 'J':
                new_area(pen_x, pen_y, pen_x);
                RT_SKIP(pic.ForeColor = COLORREF(int32_t(JumpColor)));
                RT_SKIP(pic.Font.Underline = true);
                link_open = true;
                break;
            case 'j':
                link_text.clear();
                link_width = 0;
                RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
                RT_SKIP(pic.Font.Underline = false);
                link_open = continued = false;
                break;
            default:
                break;
        }
    }

    void count(const std::string& part) {
        float w = width(part);
        float wide_w = 0;
        RT_SKIP(wide_w = float(textengine::piece_width(pic, "W", f.TwipsX)));
        if (float(f.PaneRightLimit) - (virtual_x + wide_w) >= w) {
            virtual_x += w;
            continued = false;
            if (link_open && link_count > 0) {
                link_text += part;
                if (auto* a = area(link_count)) {
                    a->LinkText = link_text;
                    a->Target = pending_target;
                }
            }
            copy(part);
            return;
        }
        virtual_x = w + 1;
        copy("\r\n" + part);
        line_count += 1;
        if (link_open) {
            link_count += 1;
            RT_SKIP(f.PaneLinkAreas.ReDimPreserve(0, link_count));
            link_text += part;
            if (auto* a = area(link_count)) a->LinkText = link_text;
            share_with_previous(part);
            if (auto* a = area(link_count)) a->Target = pending_target;
            continued = true;
        } else {
            continued = false;
        }
    }

    void draw(std::string part) {
        part = f.slFindReplace(part, "\xBF", " ", false, false);
        if (overflowed) {
            count(part);
            return;
        }
        float w = width(part);
        float wide_w = 0;
        RT_SKIP(wide_w = float(textengine::piece_width(pic, "W", f.TwipsX)));
        const bool fits = float(f.PaneRightLimit) - (pen_x + wide_w) >= w ||
                          (part.size() <= 1 && code == 'u' && prev_code != 0);
        const float lh = line_height;
        if (fits) {
            if (code == 'u' && prev_code == 'u') prev_code = 0;
            const float y0 = std::round(pen_y), x0 = std::round(pen_x);
            float part_height = 0;
            RT_SKIP(part_height = pic.TextHeight(part));
            if (symbol && superscript) pen_y = y0 - float(f.TwipsY) - lh / 5;
            if (symbol && !superscript && !subscript) pen_y = y0 - (part_height - lh);
            if (prev_code == 'D' && code == 'd') RT_SKIP(pen_y = (y0 + lh) - pic.TextHeight("p") + lh / 5);
            if (prev_code == 'U' && (code == 'u' || code == 'f')) pen_y = y0 - lh / 5;
            if (pen_y > 0)
                RT_SKIP({
                    pic.CurrentX = pen_x;
                    pic.CurrentY = pen_y;
                    pic.PrintOn(part);
                });
            copy(part);
            if (link_count > 0 && link_open) {
                link_width += w;
                link_text += part;
                if (auto* a = area(link_count)) {
                    RT_SKIP(a->Right = rt::Integer(std::lround(float(a->Left) + link_width)));
                    a->LinkText = link_text;
                    a->Target = pending_target;
                }
                if (continued) share_with_previous(part);
            }
            pen_y = y0;
            pen_x = x0 + w;
            return;
        }
        pen_y += lh;
        if (fits_new_line()) {
            fitted += 1;
        } else if (!overflowed) {
            overflow();
            virtual_x = w + 1;
        }
        pen_x = f.PaneLeftMargin;
        const float y0 = std::round(pen_y);
        if (prev_code == 'D' && code == 'd') pen_y += lh / 5;
        if (prev_code == 'U' && code == 'u') pen_y -= lh / 5;
        if (symbol) RT_SKIP(pen_y -= pic.TextHeight(part) - lh);
        if (link_open) {
            new_area(pen_x, pen_y, pen_x + w);
            link_width = w;
            link_text += part;
            if (auto* a = area(link_count)) a->LinkText = link_text;
            if (part != link_text) {
                share_with_previous(part);
                continued = true;
            }
            if (auto* a = area(link_count)) a->Target = pending_target;
        } else {
            continued = false;
        }
        if (!part.empty() && part.front() == ' ') {
            part.erase(0, part.find_first_not_of(' ') == std::string::npos ? part.size()
                                                                           : part.find_first_not_of(' '));
            RT_SKIP(w = pic.TextWidth(part));
        }
        if (!overflowed && pen_y > 0)
            RT_SKIP({
                pic.CurrentX = pen_x;
                pic.CurrentY = pen_y;
                pic.PrintOn(part);
            });
        copy("\r\n" + part);
        pen_y = y0;
        pen_x = float(f.PaneLeftMargin) + w;
        line_count += 1;
    }
};

}  // namespace

void Dictionary_form::SetupTextPane() {
    RT_SKIP(picText.Font.Name = TextFontName);
    RT_SKIP(picText.Font.Size = float(TextFontSize));
    RT_SKIP(vscText.Move(picText.ScaleWidth - vscText.Width, 0, vscText.Width, picText.ScaleHeight));
    PaneLeftMargin = int16_t(2 * TwipsX);
    PaneTopMargin = int16_t(2 * TwipsY);
    RT_SKIP(PaneRightLimit = int16_t(std::lround(picText.ScaleWidth - vscText.Width)));
    PaneLinkAreas.ReDim(0, 0);
}

void Dictionary_form::PaintDefinitionPane(const std::string& text) {
    if (PanePainting) return;
    PanePainting = true;
    std::string rest = text;
    forms::PictureBox& pic = picText;
    RT_SKIP(pic.Font.Italic = false);
    RT_SKIP(pic.BackColor = COLORREF(int32_t(TextBackColor)));
    pic.canvas_back_color_changed();
    RT_SKIP(pic.Font.Underline = false);
    RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
    RT_SKIP(pic.Font.Size = float(TextFontSize));
    RT_SKIP(pic.Font.Name = TextFontName);
    PanePaint p{*this, pic};
    RT_SKIP(p.line_height = std::round(pic.TextHeight("P") + float(TwipsY)));
    const int32_t scroll = vscText.Value;
    p.pen_x = PaneLeftMargin;
    p.pen_y = float(PaneTopMargin) - float(scroll) * p.line_height;
    PaneLinkAreas.ReDim(0, 0);
    if (!PaneRepaintOnly) PaneCopyText.clear();
    while (!rest.empty()) {
        const size_t blank = rest.find(' ');
        const size_t token_end = blank == std::string::npos ? rest.size() : blank + 1;
        const size_t b = rest.substr(0, token_end).find('\\');
        if (b == std::string::npos) {
            p.draw(rest.substr(0, token_end));
            rest.erase(0, token_end);
            continue;
        }
        p.prev_code = p.code;
        p.code = b + 1 < rest.size() ? rest[b + 1] : 0;
        size_t code_at = b;
        if (p.code == 'K') {
            size_t k = rest.find("\\k", b + 2);
            if (k != std::string::npos) {
                p.pending_target = rest.substr(b + 2, k - (b + 2));
                code_at = k;
            }
        } else {
            p.pending_target.clear();
        }
        if (code_at != 0) {
            p.draw(rest.substr(0, b));
            rest.erase(0, code_at);
            continue;
        }
        p.apply(p.code);
        rest.erase(0, std::min<size_t>(2, rest.size()));
    }
    if (p.fitted - scroll < p.line_count) {
        RT_SKIP(vscText.Max = int16_t(p.line_count - (p.fitted - scroll)));
        RT_SKIP(vscText.LargeChange =
                    int16_t(std::lround(pic.ScaleHeight.get()) / std::max(1.0f, p.line_height)));
    } else {
        RT_SKIP(vscText.Visible = false);
    }
    PanePainting = false;
}

void Dictionary_form::vscText_Change() {
    PaneRepaintOnly = true;
    PaintDefinitionPane(RawDefinition);
}

void Dictionary_form::picText_MouseDown(int16_t Button, int16_t, float X, float Y) {
    if (Button == forms::vbRightButton) return;
    if (!PaneLinkAreas.dimensioned()) return;
    for (int32_t i = 1; i <= PaneLinkAreas.UBound(); ++i) {
        LinkAreaRecord& a = PaneLinkAreas(i);
        if (!(a.Left <= X && X <= a.Right && a.Top <= Y && Y <= a.Bottom)) continue;
        if (!a.Target.empty()) {
            a.Target = FoldAccents(a.Target);
            RT_SKIP(LookUpEntry(a.Target, true));
        } else {
            a.LinkText = FoldAccents(a.LinkText);
            RT_SKIP(LookUpEntry(a.LinkText, true));
        }
        return;
    }
}

void Dictionary_form::picText_MouseMove(int16_t, int16_t, float X, float Y) {
    bool over = false;
    if (PaneLinkAreas.dimensioned())
        for (int32_t i = 1; i <= PaneLinkAreas.UBound() && !over; ++i) {
            const LinkAreaRecord& a = PaneLinkAreas(i);
            over = a.Left <= X && X <= a.Right && a.Top <= Y && Y <= a.Bottom;
        }
    const int16_t pointer = over ? forms::vbCustom : forms::vbDefault;
    if (picText.MousePointer.get() != pointer) RT_SKIP(picText.MousePointer = pointer);
}

void Dictionary_form::VScroll1_Change() {
    RT_SKIP(textengine::repaint_definition(pane));
}
