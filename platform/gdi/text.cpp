// Fonts as GDI objects, text measurement and text output. Text is Windows-1252 bytes;
// each byte has a whole-pixel advance in its font, so measuring is a table sum.
#include <cairo.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/screen.h"

namespace gdi::detail {
namespace {

// A font object's instance; a stock font makes its own when first used.
const FontInstance* instance_of(FontObj* f) {
    if (!f->font && f->stock) f->font = font_instance(f->lf);
    return f->font.get();
}

const FontInstance* dc_font(const DeviceContext* dc) {
    auto* f = held<FontObj>(dc->st.font, Kind::Font);
    return f ? instance_of(f) : nullptr;
}

const LOGFONTA* dc_logfont(const DeviceContext* dc) {
    auto* f = held<FontObj>(dc->st.font, Kind::Font);
    return f ? &f->lf : nullptr;
}

int text_length(LPCSTR text, int length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

#if !defined(__SSE2__)
// Each byte of `x` times `a` / 255, rounded, as the drawing library blends.
inline uint32_t mul_un8x4(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0xFF00FFu) * a + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t ag = ((x >> 8) & 0xFF00FFu) * a + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Bytewise sum, each byte at most 255.
inline uint32_t add_un8x4(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0xFF00FFu) + (y & 0xFF00FFu);
    rb = (rb | (0x1000100u - ((rb >> 8) & 0x10001u))) & 0xFF00FFu;
    uint32_t ag = ((x >> 8) & 0xFF00FFu) + ((y >> 8) & 0xFF00FFu);
    ag = (ag | (0x1000100u - ((ag >> 8) & 0x10001u))) & 0xFF00FFu;
    return rb | (ag << 8);
}
#endif

#if defined(__SSE2__)
// Blends of `fg` into four pixels at a time, each channel as mul_un8x4 and add_un8x4 make it,
// in 16-bit lanes (c * a + 128, plus its high byte, then the high byte). Some cases are exact
// without the arithmetic: no coverage keeps the pixel, full coverage gives the ink itself,
// black ink adds only its alpha (the coverage), and a white pixel keeps 255 - coverage of each
// channel. `kBlack` (the ink is black) chooses the ink's arithmetic once for all pixels.
struct GlyphBlend4 {
    // `src`: the ink with a full alpha.
    explicit GlyphBlend4(uint32_t src)
        : src16(_mm_unpacklo_epi8(_mm_set1_epi32(int(src)), _mm_setzero_si128())),
          solid(_mm_set1_epi32(int(src))) {}

    static __m128i scale(__m128i c, __m128i a) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, a), _mm_set1_epi16(0x80));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }
    // The four pixels `d` under the coverage bytes of `four`.
    template <bool kBlack>
    __m128i blend(uint32_t four, __m128i d) const {
        const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi32(-1);
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), full = _mm_set1_epi16(0xFF);
        // Each coverage byte for the four channels of its pixel.
        __m128i m = _mm_cvtsi32_si128(int(four));
        m = _mm_unpacklo_epi8(m, m);
        m = _mm_unpacklo_epi16(m, m);
        const bool white = _mm_movemask_epi8(_mm_cmpeq_epi32(d, ones)) == 0xFFFF;
        // Black ink on white paper leaves 255 - coverage in each colour and a full alpha, for
        // any coverage (none included): no test of the coverage is needed.
        if constexpr (kBlack)
            if (white) return _mm_or_si128(_mm_xor_si128(m, ones), alpha);
        if (four == 0xFFFFFFFFu) return solid;
        const __m128i m_lo = _mm_unpacklo_epi8(m, zero), m_hi = _mm_unpackhi_epi8(m, zero);
        const __m128i ink =
            kBlack ? _mm_and_si128(m, alpha) : _mm_packus_epi16(scale(src16, m_lo), scale(src16, m_hi));
        const __m128i under =
            white ? _mm_xor_si128(m, ones)
                  : _mm_packus_epi16(scale(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, m_lo)),
                                     scale(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, m_hi)));
        return _mm_adds_epu8(ink, under);
    }
    // Four pixels at `p` blended under four coverage bytes at `c`, unless none is covered.
    template <bool kBlack>
    void blend_at(uint32_t* p, const uint8_t* c) const {
        uint32_t four;
        std::memcpy(&four, c, 4);
        if (four == 0) return;
        __m128i* q = reinterpret_cast<__m128i*>(p);
        _mm_storeu_si128(q, blend<kBlack>(four, _mm_loadu_si128(q)));
    }

    __m128i src16, solid;
};

// Blends coverage of `pitch` bytes a row, row k onto the surface's row y + k from x on, in the
// groups `rows` gives for each row: they hold all its coverage and lie on the surface, and
// the pixels they reach outside the clip have none.
template <bool kBlack>
void blend_row_groups(Surface* s, const GlyphBlend4& blend4, const uint8_t* cover, int pitch,
                      const FontInstance::RowGroups* rows, int height, int x, int y) {
    const ptrdiff_t stride = s->stride() / ptrdiff_t(sizeof(uint32_t));
    uint32_t* line = s->row(y) + x;
    for (const FontInstance::RowGroups* g = rows; g != rows + height; ++g, cover += pitch, line += stride) {
        uint32_t* p = line + g->start;
        const uint8_t* c = cover + g->start;
        for (uint32_t* const end = p + 4 * g->groups; p != end; p += 4, c += 4) blend4.blend_at<kBlack>(p, c);
    }
}
#endif

// Blends `fg` through coverage into the pixels of `area` the coverage covers. `cover` is
// `width` x `height` bytes, `pitch` bytes a row, its top-left at (x, y). Text mostly lies on one colour: the
// blends over the last background met are kept.
void blend_coverage(Surface* s, const RECT& area, const uint8_t* cover, int pitch, int width, int height,
                    int x, int y, uint32_t fg) {
    const uint32_t src = 0xFF000000u | (fg & 0xFFFFFFu);
    const RECT r = intersect(area, RECT{x, y, x + width, y + height});
#if defined(__SSE2__)
    const GlyphBlend4 blend4(src);
    // Where the coverage is not cut on the right, and its rows and the surface's reach on to a
    // whole group, the last pixels are done as a whole group: those past the coverage's end
    // have none, and keep their colour.
    int end = r.right;
    if (r.right == x + width) {
        const int whole = r.left + ((r.right - r.left + 3) & ~3);
        if (whole - x <= pitch && whole <= s->width()) end = whole;
    }
    auto blend_rows = [&](auto black) {
        constexpr bool kBlack = decltype(black)::value;
        for (int yy = r.top; yy < r.bottom; ++yy) {
            uint32_t* row = s->row(yy);
            const uint8_t* c = cover + size_t(yy - y) * size_t(pitch) - x;
            int xx = r.left;
            for (; xx + 4 <= end; xx += 4) blend4.blend_at<kBlack>(row + xx, c + xx);
            if (xx >= r.right) continue;
            // The last one to three pixels, read and written one by one: the row may end there.
            const int n = r.right - xx;
            const uint8_t* cn = c + xx;
            const uint32_t four = n == 1   ? cn[0]
                                  : n == 2 ? uint32_t(cn[0]) | uint32_t(cn[1]) << 8
                                           : uint32_t(cn[0]) | uint32_t(cn[1]) << 8 | uint32_t(cn[2]) << 16;
            if (four == 0) continue;
            uint32_t* p = row + xx;
            __m128i d =
                n == 1 ? _mm_cvtsi32_si128(int(p[0])) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            if (n == 3) d = _mm_unpacklo_epi64(d, _mm_cvtsi32_si128(int(p[2])));
            const __m128i out = blend4.blend<kBlack>(four, d);
            if (n == 1) {
                p[0] = uint32_t(_mm_cvtsi128_si32(out));
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p), out);
                if (n == 3) p[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
            }
        }
    };
    if (src == 0xFF000000u)
        blend_rows(std::true_type{});
    else
        blend_rows(std::false_type{});
#else
    struct Blend {
        uint32_t dst = 0, out = 0;
        bool made = false;
    };
    thread_local uint32_t memo_src = 0;
    thread_local std::array<Blend, 256> memo{};
    if (memo_src != src) {
        memo_src = src;
        memo.fill(Blend{});
    }
    for (int yy = r.top; yy < r.bottom; ++yy) {
        uint32_t* row = s->row(yy);
        const uint8_t* c = cover + size_t(yy - y) * size_t(pitch);
        for (int xx = r.left; xx < r.right; ++xx) {
            const uint32_t m = c[xx - x];
            if (m == 0) continue;  // uncovered: the blend keeps the colour
            uint32_t* pixel = row + xx;
            const uint32_t d = *pixel;
            Blend& b = memo[m];
            if (b.dst != d || !b.made)
                b = Blend{d, add_un8x4(mul_un8x4(src, m), mul_un8x4(d, 255 - m)), true};
            *pixel = b.out;
        }
    }
#endif
}

#if !defined(__SSE2__)
// Bytewise sum of eight bytes, each at most 255.
inline uint64_t add_sat8x8(uint64_t x, uint64_t y) {
    constexpr uint64_t kHigh = 0x8080808080808080ull, kLow = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t low = (x & kLow) + (y & kLow);  // no carry leaves a byte
    const uint64_t odd = (x ^ y) & kHigh;
    const uint64_t over = ((x & y & kHigh) | (odd & low)) >> 7;  // 1 in each byte that passed 255
    return (low ^ odd) | (over * 0xFF);
}
#endif

// Draws the glyphs of a run in `fg` from their cached coverage, as the drawing library
// draws them: glyphs whose ink boxes overlap one before them are added together first and
// blended once, else each glyph is blended in turn. False, drawing nothing, when a glyph's
// coverage was not taken whole.
bool blit_glyphs(Surface* s, const RECT& clip, const FontInstance& font, int x, int baseline,
                 const char* text, int length, uint32_t fg) {
    // A glyph with ink and where its coverage's top-left lies.
    struct Placed {
        const FontInstance::Placing* m;
        int x, y;
    };
    // Runs are mostly words: their glyphs fit on the stack.
    constexpr int kOnStack = 48;
    Placed on_stack[kOnStack];
    thread_local std::vector<Placed> longer;
    Placed* placed = on_stack;
    if (length > kOnStack) {
        longer.resize(size_t(length));
        placed = longer.data();
    }
    int count = 0;
    int box_left = INT_MAX, box_top = INT_MAX, box_right = INT_MIN, box_bottom = INT_MIN;
    int32_t ink_left = INT32_MAX, ink_top = INT32_MAX, ink_right = INT32_MIN, ink_bottom = INT32_MIN;
    bool overlap = false;
    int pen_x = x;
    const int32_t base256 = baseline * 256;
    for (int i = 0; i < length; ++i) {
        const FontInstance::Placing& m = font.placing(static_cast<unsigned char>(text[i]));
        if (m.draws) {
            if (!m.whole) return false;
            const int32_t pen256 = pen_x * 256;
            const int32_t l = pen256 + m.box_left, t = base256 + m.box_top, r = pen256 + m.box_right,
                          btm = base256 + m.box_bottom;
            if (!overlap && l != r && t != btm)
                overlap = r > ink_left && l < ink_right && btm > ink_top && t < ink_bottom;
            ink_left = std::min(ink_left, l);
            ink_top = std::min(ink_top, t);
            ink_right = std::max(ink_right, r);
            ink_bottom = std::max(ink_bottom, btm);
            if (m.width > 0) {
                const int gx = pen_x + m.left, gy = baseline + m.top;
                box_left = std::min(box_left, gx);
                box_top = std::min(box_top, gy);
                box_right = std::max(box_right, gx + m.width);
                box_bottom = std::max(box_bottom, gy + m.height);
                placed[count++] = Placed{&m, gx, gy};
            }
        }
        pen_x += m.advance;
    }
    if (count == 0) return true;
    const RECT box{box_left, box_top, box_right, box_bottom};
    const RECT area = intersect(box, clip);
    if (empty(area)) return true;
#if defined(__SSE2__)
    // A run wholly inside the clip is blended by its rows' covered groups alone, where they
    // lie on the surface.
    const bool inside =
        area.left == box.left && area.top == box.top && area.right == box.right && area.bottom == box.bottom;
    const uint32_t src = 0xFF000000u | (fg & 0xFFFFFFu);
    const GlyphBlend4 blend4(src);
    auto blend_groups = [&](const uint8_t* cover, int pitch, const FontInstance::RowGroups* rows, int height,
                            int gx, int gy) {
        if (src == 0xFF000000u)
            blend_row_groups<true>(s, blend4, cover, pitch, rows, height, gx, gy);
        else
            blend_row_groups<false>(s, blend4, cover, pitch, rows, height, gx, gy);
    };
#endif
    if (!overlap) {
        for (int k = 0; k < count; ++k) {
            const Placed& p = placed[k];
            const FontInstance::Placing& m = *p.m;
#if defined(__SSE2__)
            if (inside && m.reach <= s->width() - p.x) {
                blend_groups(m.coverage, m.pitch, m.row_groups, m.height, p.x, p.y);
                continue;
            }
#endif
            blend_coverage(s, area, m.coverage, m.pitch, m.width, m.height, p.x, p.y, fg);
        }
        return true;
    }
    // Rows of the sum have room for a glyph's whole pitch past the box's right edge. A word's
    // sum fits on the stack.
    const int aw = box.right - box.left, ah = box.bottom - box.top, pitch = ((aw + 7) & ~7) + 8;
    const size_t sum_size = size_t(pitch) * size_t(ah);
    alignas(16) uint8_t sum_on_stack[4096];
    thread_local std::vector<uint8_t> larger;
    uint8_t* sum = sum_on_stack;
    if (sum_size > sizeof sum_on_stack) {
        larger.assign(sum_size, 0);
        sum = larger.data();
    } else {
        std::memset(sum, 0, sum_size);
    }
    for (int k = 0; k < count; ++k) {
        const Placed p = placed[k];
        const FontInstance::Placing& m = *p.m;
        const uint8_t* from = m.coverage;
        uint8_t* to = sum + size_t(p.y - box.top) * size_t(pitch) + size_t(p.x - box.left);
        for (int y = 0; y < m.height; ++y, from += m.pitch, to += pitch) {
            int k8 = 0;
#if defined(__SSE2__)
            for (; k8 + 16 <= m.pitch; k8 += 16) {
                __m128i* t = reinterpret_cast<__m128i*>(to + k8);
                _mm_storeu_si128(t,
                                 _mm_adds_epu8(_mm_loadu_si128(t),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k8))));
            }
            if (k8 < m.pitch) {
                __m128i* t = reinterpret_cast<__m128i*>(to + k8);
                _mm_storel_epi64(t,
                                 _mm_adds_epu8(_mm_loadl_epi64(t),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + k8))));
            }
#else
            for (; k8 < m.pitch; k8 += 8) {
                uint64_t a, b;
                std::memcpy(&a, to + k8, 8);
                std::memcpy(&b, from + k8, 8);
                a = add_sat8x8(a, b);
                std::memcpy(to + k8, &a, 8);
            }
#endif
        }
    }
    blend_coverage(s, area, sum, pitch, aw, ah, box.left, box.top, fg);
    return true;
}

// The same drawn by the drawing library.
void show_glyphs(Surface* s, const RECT& clip, const FontInstance& font, int x, int baseline,
                 const char* text, int length, uint32_t fg) {
    s->mark_dirty();
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(static_cast<size_t>(length));
    int pen_x = x;
    for (int i = 0; i < length; ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (font.draws(b)) glyphs.push_back(cairo_glyph_t{font.glyph(b), double(pen_x), double(baseline)});
        pen_x += font.advance(b);
    }
    cairo_t* cr = cairo_create(s->cairo());
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    cairo_set_scaled_font(cr, font.scaled_font());
    cairo_set_source_rgb(cr, ((fg >> 16) & 0xFF) / 255.0, ((fg >> 8) & 0xFF) / 255.0, (fg & 0xFF) / 255.0);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_destroy(cr);
    s->flush();
}

// All that a run of text `width` pixels wide with its cell's top-left at (x, y) can draw on:
// glyphs may reach beyond their cells (italics, overhangs), and a cell's height on every side
// covers them; the background, underline and strike-out stay in the cell.
RECT run_reach(const FontInstance& font, int x, int y, int width) {
    return RECT{x - font.height, y - font.height, x + width + font.height, y + 2 * font.height};
}

// Draws a run of text `width` pixels wide with its cell's top-left at (x, y) in device
// coordinates, and underlines the character at `mark` (an & prefix) when mark >= 0.
void draw_run(DeviceContext* dc, const RECT& clip, const FontInstance& font, const LOGFONTA& lf, int x, int y,
              int width, const char* text, int length, int mark = -1) {
    Surface* s = surface_of(dc);
    if (dc->st.bk_mode == OPAQUE) {
        uint32_t bk = dc_color(dc, dc->st.bk_color);
        for (int yy = y; yy < y + font.height; ++yy) fill_span(dc, clip, yy, x, x + width, bk, R2_COPYPEN);
    }
    uint32_t fg = dc_color(dc, dc->st.text_color);
    int baseline = y + font.ascent;
    if (!empty(clip) && length > 0) {
        add_drawn(dc, intersect(run_reach(font, x, y, width), clip));
        if (!blit_glyphs(s, clip, font, x, baseline, text, length, fg))
            show_glyphs(s, clip, font, x, baseline, text, length, fg);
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

// Where the line after a paragraph that ends at `para_end` starts (past its CR LF, CR or
// LF), or npos at the text's end.
size_t after_paragraph(std::string_view text, size_t para_end) {
    if (para_end >= text.size()) return std::string_view::npos;
    return para_end + static_cast<size_t>(std::max(1, line_break_at(text, para_end)));
}

// The lines of a text: hard breaks (CR LF, CR or LF) end a line; with word wrap, a line
// also breaks after blanks where the next word would pass `width`, and a word wider than
// the box stays whole. The blanks at a wrapped line's end are left out of it.
std::vector<TextSpan> line_spans(const FontInstance& font, std::string_view text, bool word_break,
                                 int width) {
    std::vector<TextSpan> spans;
    for (size_t start = 0; start != std::string_view::npos;) {
        const LineBreak line = next_text_line(font, text, start, word_break, width);
        spans.push_back(line.span);
        start = line.next;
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

namespace {
// TextOutA on a live DC with a surface, in its font `f` (of `font`), the text `width` wide.
void text_out(DeviceContext* dc, FontObj* font, const FontInstance* f, int x, int y, int width, LPCSTR text,
              int length) {
    UINT align = dc->st.text_align;
    if (align & TA_UPDATECP) {
        x = dc->st.pos.x;
        y = dc->st.pos.y;
    }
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
    draw_run(dc, clip_box(dc), *f, font->lf, left + dc->st.origin.x, top + dc->st.origin.y, width, text,
             length);
}

// TextOutA's checks and drawing, giving the text's width in the DC's font as
// GetTextExtentPoint32A gives it: -1 for a wrong DC, text or font. The text is drawn
// (`drawn`) where the DC has a surface.
int draw_and_measure(HDC hdc, int x, int y, LPCSTR text, int length, bool& drawn) {
    drawn = false;
    DeviceContext* dc = dc_of(hdc);
    if (!dc || length < 0 || (!text && length > 0)) return -1;
    auto* font = held<FontObj>(dc->st.font, Kind::Font);
    const FontInstance* f = font ? instance_of(font) : nullptr;
    if (!f) return -1;
    const int width = f->text_width(text, length);
    if (target(dc)) {
        text_out(dc, font, f, x, y, width, text, length);
        drawn = true;
    }
    return width;
}
}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    bool drawn = false;
    draw_and_measure(hdc, x, y, text, length, drawn);
    return drawn ? 1 : 0;
}

int gdi::text_out_width(HDC hdc, int x, int y, LPCSTR text, int length) {
    bool drawn = false;
    return std::max(0, draw_and_measure(hdc, x, y, text, length, drawn));
}

namespace {
// The lines of DrawTextA's text laid out in `rect` as it lays them out: `each(line, x, y,
// width)` for each, with the top-left of its cell in the rect's coordinates. Returns what
// DrawTextA returns.
template <class Each>
int place_lines(const FontInstance& f, const std::vector<Line>& lines, const RECT& rect, UINT format,
                Each each) {
    const int line_h = f.height, box_w = rect.right - rect.left;
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top - line_h) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - line_h;
    }
    for (const Line& l : lines) {
        int w = f.text_width(l.text.data(), static_cast<int>(l.text.size()));
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (box_w - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - w;
        each(l, x, y, w);
        y += line_h;
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect.top;
    return line_h * static_cast<int>(lines.size());
}
}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect || (!text && length != 0)) return 0;
    const FontInstance* f = dc_font(dc);
    const LOGFONTA* lf = dc_logfont(dc);
    if (!f || !lf) return 0;
    length = text_length(text, length);
    std::vector<Line> lines = layout_lines(*f, text, length, format, rect->right - rect->left);
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, f->text_width(l.text.data(), static_cast<int>(l.text.size())));
        if (!(format & DT_WORDBREAK) || lines.size() == 1) rect->right = rect->left + widest;
        const int total_h = f->height * static_cast<int>(lines.size());
        rect->bottom = rect->top + total_h;
        return total_h;
    }
    if (!target(dc)) return 0;
    const POINT o = dc->st.origin;
    RECT clip = clip_box(dc);
    if (!(format & DT_NOCLIP))
        clip =
            intersect(clip, RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y});
    return place_lines(*f, lines, *rect, format, [&](const Line& l, int x, int y, int w) {
        draw_run(dc, clip, *f, *lf, x + o.x, y + o.y, w, l.text.data(), static_cast<int>(l.text.size()),
                 l.mark);
    });
}

RECT gdi::draw_text_reach(HDC hdc, LPCSTR text, int length, const RECT& rect, UINT format) {
    DeviceContext* dc = dc_of(hdc);
    const FontInstance* f = dc ? dc_font(dc) : nullptr;
    RECT reach{0, 0, 0, 0};
    if (!f || (!text && length != 0) || (format & DT_CALCRECT)) return reach;
    length = text_length(text, length);
    const std::vector<Line> lines = layout_lines(*f, text, length, format, rect.right - rect.left);
    place_lines(*f, lines, rect, format,
                [&](const Line&, int x, int y, int w) { reach = unite(reach, run_reach(*f, x, y, w)); });
    return format & DT_NOCLIP ? reach : intersect(reach, rect);
}

const FontInstance* gdi::font_instance_of(HFONT font) {
    auto* f = held<FontObj>(font, Kind::Font);
    return f ? instance_of(f) : nullptr;
}

LineBreak gdi::next_text_line(const FontInstance& font, std::string_view text, size_t start, bool word_break,
                              int width) {
    auto span = [](size_t from, size_t end) {
        return TextSpan{static_cast<int>(from), static_cast<int>(end - from)};
    };
    auto breaks = [&](size_t at) { return text[at] == '\r' || text[at] == '\n'; };
    if (word_break) {
        // Up to the last space before the word that overflows the width; a word wider than
        // the width alone keeps its line. The scan stops there, not at the paragraph's end,
        // so that the lines of a long paragraph cost as much together as the paragraph.
        size_t end = start, last_fit = std::string_view::npos;
        int w = 0;
        while (end < text.size() && !breaks(end)) {
            w += font.advance(static_cast<unsigned char>(text[end]));
            if (text[end] == ' ') last_fit = end;
            if (w > width && text[end] != ' ' && last_fit != std::string_view::npos) {
                // The spaces at the break belong to neither line; a character that is no
                // space follows them (the one that overflowed).
                size_t piece_end = last_fit, next = last_fit;
                while (piece_end > start && text[piece_end - 1] == ' ') --piece_end;
                while (text[next] == ' ') ++next;
                return LineBreak{span(start, piece_end), next};
            }
            ++end;
        }
        size_t piece_end = end;
        while (piece_end > start && text[piece_end - 1] == ' ') --piece_end;
        return LineBreak{span(start, piece_end), detail::after_paragraph(text, end)};
    }
    size_t para_end = text.find_first_of("\r\n", start);
    if (para_end == std::string_view::npos) para_end = text.size();
    return LineBreak{span(start, para_end), detail::after_paragraph(text, para_end)};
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
