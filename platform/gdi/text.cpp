// Fonts as GDI objects, text measurement and text output. Text is Windows-1252 bytes;
// each byte has a whole-pixel advance in its font, so measuring is a table sum.
#include <cairo.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/screen.h"

namespace gdi::detail {
namespace {

const FontInstance* dc_font(const DeviceContext* dc) {
    auto* f = held<FontObj>(dc->st.font, Kind::Font);
    if (!f) return nullptr;
    if (!f->font && f->stock) f->font = font_instance(f->lf);
    return f->font.get();
}

const LOGFONTA* dc_logfont(const DeviceContext* dc) {
    auto* f = held<FontObj>(dc->st.font, Kind::Font);
    return f ? &f->lf : nullptr;
}

int text_length(LPCSTR text, int length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

// Draws a run of text with its cell's top-left at (x, y) in device coordinates, and
// underlines the character at `mark` (an & prefix) when mark >= 0.
void draw_run(DeviceContext* dc, const RECT& clip, const FontInstance& font, const LOGFONTA& lf, int x, int y,
              const char* text, int length, int mark = -1) {
    int width = font.text_width(text, length);
    Surface* s = dc_surface(dc);
    if (dc->st.bk_mode == OPAQUE) {
        uint32_t bk = dc_color(dc, dc->st.bk_color);
        for (int yy = y; yy < y + font.height; ++yy) fill_span(dc, clip, yy, x, x + width, bk, R2_COPYPEN);
    }
    uint32_t fg = dc_color(dc, dc->st.text_color);
    int baseline = y + font.ascent;
    if (!empty(clip) && length > 0) {
        s->mark_dirty();
        std::vector<cairo_glyph_t> glyphs;
        glyphs.reserve(static_cast<size_t>(length));
        int pen_x = x;
        for (int i = 0; i < length; ++i) {
            unsigned char b = static_cast<unsigned char>(text[i]);
            if (font.glyph(b) != 0 || b >= 0x20)
                glyphs.push_back(cairo_glyph_t{font.glyph(b), double(pen_x), double(baseline)});
            pen_x += font.advance(b);
        }
        // Glyphs may reach beyond their cells (italics, overhangs): a cell's height on every
        // side covers them.
        add_drawn(dc, intersect(RECT{x - font.height, y - font.height, x + width + font.height,
                                     y + 2 * font.height},
                                clip));
        cairo_t* cr = cairo_create(s->cairo());
        cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(cr);
        cairo_set_scaled_font(cr, font.scaled);
        cairo_set_source_rgb(cr, ((fg >> 16) & 0xFF) / 255.0, ((fg >> 8) & 0xFF) / 255.0,
                             (fg & 0xFF) / 255.0);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        cairo_destroy(cr);
        s->flush();
    }
    auto bar = [&](int x0, int x1, int top, int thickness) {
        for (int yy = top; yy < top + thickness; ++yy) fill_span(dc, clip, yy, x0, x1, fg, R2_COPYPEN);
    };
    if (lf.lfUnderline) bar(x, x + width, baseline + font.underline_offset, font.underline_thickness);
    if (lf.lfStrikeOut) bar(x, x + width, baseline - font.strike_offset, font.strike_thickness);
    if (mark >= 0 && mark < length) {
        int mx = x + font.text_width(text, mark);
        bar(mx, mx + font.advance(static_cast<unsigned char>(text[mark])), baseline + font.underline_offset,
            font.underline_thickness);
    }
    s->mark_dirty();
}

struct Line {
    std::string text;
    int mark = -1;
};

// The lines of a text: hard breaks (CR LF, CR or LF) end a line; with word wrap, a line
// also breaks after blanks where the next word would pass `width`, and a word wider than
// the box stays whole. The blanks at a wrapped line's end are left out of it.
std::vector<TextSpan> line_spans(const FontInstance& font, std::string_view text, bool word_break,
                                 int width) {
    std::vector<TextSpan> spans;
    auto add = [&spans](size_t start, size_t end) {
        spans.push_back(TextSpan{static_cast<int>(start), static_cast<int>(end - start)});
    };
    size_t para = 0;
    while (true) {
        size_t para_end = text.find_first_of("\r\n", para);
        if (para_end == std::string_view::npos) para_end = text.size();
        if (!word_break) {
            add(para, para_end);
        } else {
            size_t start = para;
            while (true) {
                size_t end = start, last_fit = std::string_view::npos;
                int w = 0;
                while (end < para_end) {
                    w += font.advance(static_cast<unsigned char>(text[end]));
                    if (text[end] == ' ') last_fit = end;
                    if (w > width && text[end] != ' ' && last_fit != std::string_view::npos) break;
                    ++end;
                }
                size_t cut = end >= para_end ? para_end : last_fit;
                size_t piece_end = cut;
                while (piece_end > start && text[piece_end - 1] == ' ') --piece_end;
                add(start, piece_end);
                if (cut >= para_end) break;
                start = cut;
                while (start < para_end && text[start] == ' ') ++start;
                if (start >= para_end) break;
            }
        }
        if (para_end >= text.size()) break;
        para = para_end +
               (text[para_end] == '\r' && para_end + 1 < text.size() && text[para_end + 1] == '\n' ? 2 : 1);
    }
    return spans;
}

// Splits DrawText input into lines: & prefixes, line breaks, and word wrapping.
std::vector<Line> layout_lines(const FontInstance& font, const char* text, int length, UINT format,
                               int width) {
    std::string plain;
    int mark = -1;
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (!(format & DT_NOPREFIX) && c == '&') {
            if (i + 1 < length && text[i + 1] == '&') {
                plain += '&';
                ++i;
            } else if (i + 1 < length) {
                if (mark < 0) mark = static_cast<int>(plain.size());
            }
            continue;
        }
        plain += c;
    }
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(Line{plain, mark});
        return lines;
    }
    // The prefix mark follows its character into its line.
    for (const TextSpan& span : line_spans(font, plain, (format & DT_WORDBREAK) != 0, width)) {
        int m = mark >= span.start && mark < span.start + span.length ? mark - span.start : -1;
        lines.push_back(
            Line{plain.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length)), m});
    }
    return lines;
}

}  // namespace
}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    auto inst = font_instance(*lf);
    if (!inst) return nullptr;
    auto* f = new FontObj;
    f->lf = *lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    f->font = std::move(inst);
    register_object(f);
    return f;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out != 0);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !tm) return 0;
    const FontInstance* f = dc_font(dc);
    const LOGFONTA* lf = dc_logfont(dc);
    if (!f || !lf) return 0;
    *tm = TEXTMETRICA{};
    tm->tmHeight = f->height;
    tm->tmAscent = f->ascent;
    tm->tmDescent = f->descent;
    tm->tmInternalLeading = f->internal_leading;
    tm->tmExternalLeading = f->external_leading;
    tm->tmAveCharWidth = f->ave_char_width;
    tm->tmMaxCharWidth = f->max_char_width();
    tm->tmWeight = lf->lfWeight ? lf->lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = screen_info().dpi();
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf->lfItalic;
    tm->tmUnderlined = lf->lfUnderline;
    tm->tmStruckOut = lf->lfStrikeOut;
    tm->tmCharSet = f->symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    return 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !size || length < 0 || (!text && length > 0)) return 0;
    const FontInstance* f = dc_font(dc);
    if (!f) return 0;
    size->cx = f->text_width(text, length);
    size->cy = f->height;
    return 1;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || length < 0 || (!text && length > 0) || !target(dc)) return 0;
    const FontInstance* f = dc_font(dc);
    const LOGFONTA* lf = dc_logfont(dc);
    if (!f || !lf) return 0;
    UINT align = dc->st.text_align;
    if (align & TA_UPDATECP) {
        x = dc->st.pos.x;
        y = dc->st.pos.y;
    }
    int width = f->text_width(text, length);
    int left = x;
    switch (align & TA_CENTER) {
        case TA_RIGHT:
            left = x - width;
            break;
        case TA_CENTER:
            left = x - width / 2;
            break;
        default:
            break;
    }
    int top = y;
    switch (align & TA_BASELINE) {
        case TA_BOTTOM:
            top = y - f->height;
            break;
        case TA_BASELINE:
            top = y - f->ascent;
            break;
        default:
            break;
    }
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) == TA_LEFT)
            dc->st.pos.x = x + width;
        else if ((align & TA_CENTER) == TA_RIGHT)
            dc->st.pos.x = x - width;
    }
    draw_run(dc, clip_box(dc), *f, *lf, left + dc->st.origin.x, top + dc->st.origin.y, text, length);
    return 1;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect || (!text && length != 0)) return 0;
    const FontInstance* f = dc_font(dc);
    const LOGFONTA* lf = dc_logfont(dc);
    if (!f || !lf) return 0;
    length = text_length(text, length);
    int box_w = rect->right - rect->left;
    std::vector<Line> lines = layout_lines(*f, text, length, format, box_w);
    int line_h = f->height;
    int total_h = line_h * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, f->text_width(l.text.data(), static_cast<int>(l.text.size())));
        if (!(format & DT_WORDBREAK) || lines.size() == 1) rect->right = rect->left + widest;
        rect->bottom = rect->top + total_h;
        return total_h;
    }
    if (!target(dc)) return 0;
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - line_h) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - line_h;
    }
    RECT clip = clip_box(dc);
    if (!(format & DT_NOCLIP)) {
        POINT o = dc->st.origin;
        clip =
            intersect(clip, RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y});
    }
    for (const Line& l : lines) {
        int w = f->text_width(l.text.data(), static_cast<int>(l.text.size()));
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (box_w - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        draw_run(dc, clip, *f, *lf, x + dc->st.origin.x, y + dc->st.origin.y, l.text.data(),
                 static_cast<int>(l.text.size()), l.mark);
        y += line_h;
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
    return total_h;
}

std::vector<TextSpan> gdi::text_lines(HDC hdc, std::string_view text, bool word_break, int width) {
    DeviceContext* dc = dc_of(hdc);
    const FontInstance* f = dc ? dc_font(dc) : nullptr;
    if (!f) return {TextSpan{0, static_cast<int>(text.size())}};
    return line_spans(*f, text, word_break, width);
}

int GetTextFaceA(HDC hdc, int size, LPSTR out) {
    DeviceContext* dc = dc_of(hdc);
    const LOGFONTA* lf = dc ? dc_logfont(dc) : nullptr;
    if (!lf) return 0;
    int n = static_cast<int>(strnlen(lf->lfFaceName, LF_FACESIZE));
    if (!out) return n + 1;
    if (size <= 0) return 0;
    int copy = std::min(n, size - 1);
    std::memcpy(out, lf->lfFaceName, static_cast<size_t>(copy));
    out[copy] = '\0';
    return copy;
}
