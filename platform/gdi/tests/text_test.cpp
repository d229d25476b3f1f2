#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/tests/canvas.h"

using gdi::test::Canvas;

namespace {

HFONT make_font(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
                bool underline = false, bool strike = false) {
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, strike, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// A face, size and style to draw with, and the font made of it with the instance a DC draws it in.
struct FontCase {
    const char* face;
    int height;
    int weight;
    bool italic;
};
struct MadeFont {
    HFONT font;
    std::shared_ptr<const gdi::FontInstance> inst;
};
MadeFont make_font(const FontCase& fc) {
    HFONT f = make_font(fc.face, fc.height, fc.weight, fc.italic);
    LOGFONTA lf{};
    if (f) GetObjectA(f, sizeof lf, &lf);
    return MadeFont{f, f ? gdi::font_instance(lf) : nullptr};
}

// The text drawn by the drawing library itself, its glyphs at the whole-pixel places a DC
// puts them, the cell's top-left at (x, y).
void draw_with_library(gdi::Surface& surface, const gdi::FontInstance& inst, const std::string& text, int x,
                       int y, const RECT* clip, COLORREF ink) {
    std::vector<cairo_glyph_t> glyphs;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (inst.glyph(byte) != 0 || byte >= 0x20)
            glyphs.push_back({inst.glyph(byte), double(x), double(y + inst.ascent)});
        x += inst.advance(byte);
    }
    surface.mark_dirty();
    cairo_t* cr = cairo_create(surface.cairo());
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    cairo_set_scaled_font(cr, inst.scaled_font());
    cairo_set_source_rgb(cr, GetRValue(ink) / 255.0, GetGValue(ink) / 255.0, GetBValue(ink) / 255.0);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_destroy(cr);
    surface.flush();
}

// Pixels that differ; a row the same in both is passed over whole.
int differing_pixels(const gdi::Surface& a, const gdi::Surface& b) {
    int n = 0;
    const size_t row_bytes = size_t(a.width()) * sizeof(uint32_t);
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t *in_a = a.row(y), *in_b = b.row(y);
        if (std::memcmp(in_a, in_b, row_bytes) == 0) continue;
        for (int x = 0; x < a.width(); ++x) n += in_a[x] != in_b[x];
    }
    return n;
}

TEST(Fonts, WindowsFacesResolveToInstalledStandIns) {
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Verdana", "DejaVu Sans"},
                 {"MS Sans Serif", "MS Sans Serif"},
                 {"Tahoma", "Tahoma"},
                 {"MS Shell Dlg", "MS Sans Serif"},
                 {"MS Shell Dlg 2", "Tahoma"},
                 {"Symbol", "DejaVu Sans"},
                 {"DejaVu Serif", "DejaVu Serif"}};
    for (const Case& k : cases) {
        LOGFONTA lf;
        lf.lfHeight = -12;
        std::strcpy(lf.lfFaceName, k.face);
        auto inst = gdi::font_instance(lf);
        ASSERT_NE(inst, nullptr) << k.face;
        EXPECT_EQ(inst->family, k.family) << k.face;
        EXPECT_TRUE(gdi::font_exists(k.face)) << k.face;
    }
}

TEST(Fonts, UnknownFacesAreRefusedNotReplacedByAFallback) {
    for (const char* face : {"Wingdings Nonexistent", "Zapf Chancery Fantasy", "Comic Sans MS"}) {
        EXPECT_FALSE(gdi::font_exists(face)) << face;
        EXPECT_EQ(make_font(face, -12), nullptr) << face;
    }
    EXPECT_EQ(make_font("Arial", 100000), nullptr);  // absurd size
}

TEST(Fonts, InstalledFacesListTheWindowsNamesAndFamilies) {
    auto faces = gdi::installed_faces();
    for (const char* name : {"Arial", "Verdana", "Times New Roman", "Liberation Sans", "DejaVu Sans"})
        EXPECT_NE(std::find(faces.begin(), faces.end(), name), faces.end()) << name;
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "Comic Sans MS"), faces.end());
}

TEST(Fonts, PointSizesBecomeWholePixelHeightsAtTheScreenResolution) {
    struct Case {
        double points;
        int tpp, height;
    } cases[] = {{8.25, 15, -11}, {10.5, 15, -14}, {11, 15, -15}, {8.25 * 12 / 15, 12, -11}, {24, 15, -32}};
    for (const Case& k : cases) EXPECT_EQ(gdi::font_height_for_points(k.points, k.tpp), k.height) << k.points;
}

TEST(Fonts, SymbolCodesMapToGreekAndMathCharacters) {
    struct Case {
        unsigned char code;
        char32_t unicode;
    } cases[] = {{'a', 0x03B1},  {'b', 0x03B2},  {'p', 0x03C0},  {'W', 0x03A9}, {0xB0, 0x00B0},
                 {0xB1, 0x00B1}, {0xA3, 0x2264}, {0xAE, 0x2192}, {'1', '1'},    {0xD6, 0x221A}};
    for (const Case& k : cases) EXPECT_EQ(gdi::symbol_to_unicode(k.code), k.unicode) << int(k.code);
    EXPECT_EQ(gdi::cp1252_to_unicode(0x80), U'\u20AC');
    EXPECT_EQ(gdi::cp1252_to_unicode(0xE9), U'\u00E9');
}

TEST(Text, MetricsAreConsistentWholePixels) {
    Canvas c(10, 10);
    for (int h : {-11, -14, -15, -20}) {
        HFONT f = make_font("Arial", h);
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -h);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        SIZE sz;
        GetTextExtentPoint32A(c.dc, "P", 1, &sz);
        EXPECT_EQ(sz.cy, tm.tmHeight);
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

TEST(Text, ArialElevenPixelsHasTheScreenMetrics) {
    // Liberation Sans shares Arial's metrics: 11-pixel characters sit in a 13-pixel
    // cell (ascent 10, descent 3), and "W" is wider than "i".
    Canvas c(10, 10);
    HFONT f = make_font("Arial", -11);
    SelectObject(c.dc, f);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 3);
    SIZE w, i;
    GetTextExtentPoint32A(c.dc, "W", 1, &w);
    GetTextExtentPoint32A(c.dc, "i", 1, &i);
    EXPECT_GT(w.cx, i.cx);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// The dialog faces keep the screen metrics the designed label sizes assume: 8-point
// "MS Sans Serif" is a 13-pixel cell (ascent 11, descent 2) with dialog base units of
// 6 x 13 (the width of "A".."Z" and "a".."z" over 52, rounded); 8-point "Tahoma" has the
// same base width and ascent (its cell height is checked nowhere: 0).
TEST(Text, DialogFacesHaveTheScreenMetricsOfTheOriginals) {
    struct Case {
        const char* face;
        int lf_height, height, ascent, base_x;
    } cases[] = {
        {"MS Sans Serif", -11, 13, 11, 6},
        {"MS Shell Dlg", -11, 13, 11, 6},
        {"MS Sans Serif", -13, 16, 13, 8},  // 10 points
        {"Tahoma", -11, 0, 11, 6},
    };
    Canvas c(10, 10);
    for (const Case& k : cases) {
        HFONT f = make_font(k.face, k.lf_height);
        ASSERT_NE(f, nullptr) << k.face;
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
        if (k.height) {
            EXPECT_EQ(tm.tmHeight, k.height) << k.face << " " << k.lf_height;
        }
        EXPECT_EQ(tm.tmAscent, k.ascent) << k.face << " " << k.lf_height;
        SIZE letters;
        const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        GetTextExtentPoint32A(c.dc, abc, 52, &letters);
        EXPECT_EQ((letters.cx / 26 + 1) / 2, k.base_x) << k.face << " " << k.lf_height;
        SelectObject(c.dc, old);
        // The face draws: ink inside the text's cell, none beside it.
        Canvas t(80, 24);
        old = SelectObject(t.dc, f);
        SetBkMode(t.dc, TRANSPARENT);
        TextOutA(t.dc, 2, 2, "Retry.", 6);
        SIZE ext;
        GetTextExtentPoint32A(t.dc, "Retry.", 6, &ext);
        int ink = 0, outside = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                if (t.at(x, y) != RGB(255, 255, 255))
                    ++(x >= 2 && x < 2 + ext.cx && y >= 2 && y < 2 + tm.tmHeight ? ink : outside);
        EXPECT_GT(ink, 20) << k.face << " " << k.lf_height;
        EXPECT_EQ(outside, 0) << k.face << " " << k.lf_height;
        SelectObject(t.dc, old);
        DeleteObject(f);
    }
}

TEST(Text, ExtentsAreSumsOfWholePixelAdvances) {
    Canvas c(10, 10);
    HFONT f = make_font("Times New Roman", -15);
    SelectObject(c.dc, f);
    const char* words[] = {"encyclopaedia", "The ", "W", "\xE9t\xE9", ""};
    for (const char* w : words) {
        SIZE whole;
        GetTextExtentPoint32A(c.dc, w, static_cast<int>(std::strlen(w)), &whole);
        int sum = 0;
        for (const char* p = w; *p; ++p) {
            SIZE one;
            GetTextExtentPoint32A(c.dc, p, 1, &one);
            sum += one.cx;
        }
        EXPECT_EQ(whole.cx, sum) << w;
    }
    SIZE empty;
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "", 0, &empty));
    EXPECT_EQ(empty.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc, nullptr, 3, &empty));
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, BoldIsWiderAndSymbolHasItsOwnAdvances) {
    Canvas c(10, 10);
    HFONT normal = make_font("Arial", -15), bold = make_font("Arial", -15, 600),
          sym = make_font("Symbol", -15);
    SIZE a, b, s;
    SelectObject(c.dc, normal);
    GetTextExtentPoint32A(c.dc, "Heading text", 12, &a);
    SelectObject(c.dc, bold);
    GetTextExtentPoint32A(c.dc, "Heading text", 12, &b);
    EXPECT_GT(b.cx, a.cx);
    SelectObject(c.dc, sym);
    GetTextExtentPoint32A(c.dc, "p", 1, &s);
    EXPECT_GT(s.cx, 0);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(normal);
    DeleteObject(bold);
    DeleteObject(sym);
}

// The box of pixels that are not the background colour.
RECT ink_box(const Canvas& c, COLORREF background) {
    RECT r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < c.surface.height(); ++y)
        for (int x = 0; x < c.surface.width(); ++x)
            if (c.at(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

TEST(Text, TextOutDrawsInsideItsCellInTheTextColour) {
    Canvas c(80, 30);
    HFONT f = make_font("Arial", -15);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 0, 0));
    ASSERT_TRUE(TextOutA(c.dc, 10, 5, "Hello", 5));
    SIZE sz;
    GetTextExtentPoint32A(c.dc, "Hello", 5, &sz);
    RECT box = ink_box(c, RGB(255, 255, 255));
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + sz.cx + 1);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + sz.cy);
    EXPECT_GT(c.count(RGB(255, 0, 0)), 5);  // glyph stems in the exact colour
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// Text drawn through a DC, in one font after another, clipped or not, is pixel for pixel
// what the drawing library draws from the same glyphs at the same places.
TEST(Text, GlyphsMatchTheDrawingLibrarysOwnDrawingAcrossFontChanges) {
    const FontCase fonts[] = {
        {"Arial", -11, FW_NORMAL, false},       {"Arial", -14, FW_BOLD, false},
        {"Arial", -14, FW_NORMAL, true},        {"Times New Roman", -13, FW_NORMAL, false},
        {"MS Sans Serif", -11, FW_BOLD, false}, {"Symbol", -16, FW_NORMAL, false},
        {"Courier New", -40, FW_NORMAL, true}};
    std::vector<std::string> texts = {"fi ff rt ry AV Wa Te LT f/ j, y' \"W\" ...",
                                      "\t\x01 tab and controls"};
    for (int b = 0x20; b < 0x100; b += 40) {
        std::string t;
        for (int k = b; k < std::min(b + 40, 0x100); ++k) t += static_cast<char>(k);
        texts.push_back(t);
    }
    struct Clip {
        bool on;
        RECT r;
    } clips[] = {{false, {}}, {true, {13, 9, 61, 17}}};
    const COLORREF ink = RGB(200, 30, 90), paper = RGB(20, 120, 240);
    Canvas drawn(700, 70, true), reference(700, 70, true);
    RECT all{0, 0, 700, 70};
    HBRUSH back = CreateSolidBrush(paper);
    SetBkMode(drawn.dc, TRANSPARENT);
    SetTextColor(drawn.dc, ink);
    for (const FontCase& fc : fonts) {
        const auto [f, inst] = make_font(fc);
        ASSERT_NE(f, nullptr) << fc.face;
        HGDIOBJ old = SelectObject(drawn.dc, f);
        for (const std::string& text : texts)
            for (const Clip& clip : clips) {
                FillRect(drawn.dc, &all, back);
                FillRect(reference.dc, &all, back);
                SaveDC(drawn.dc);
                if (clip.on)
                    IntersectClipRect(drawn.dc, clip.r.left, clip.r.top, clip.r.right, clip.r.bottom);
                TextOutA(drawn.dc, 3, 4, text.data(), static_cast<int>(text.size()));
                RestoreDC(drawn.dc, -1);
                // The library draws the same glyphs at the same whole-pixel places.
                draw_with_library(reference.surface, *inst, text, 3, 4, clip.on ? &clip.r : nullptr, ink);
                EXPECT_EQ(differing_pixels(drawn.surface, reference.surface), 0)
                    << fc.face << " " << fc.height << " clipped " << clip.on << ": " << text;
            }
        SelectObject(drawn.dc, old);
        DeleteObject(f);
    }
    DeleteObject(back);
}

// Text over any background, in any ink, at any place (the surface's edges and a clip's edges
// included), is pixel for pixel what the drawing library draws: black and white, white
// stretches, stretches already inked and other colours under the glyphs, and glyphs that
// overlap (italics) or not.
TEST(Text, GlyphsOverAnyBackgroundMatchTheDrawingLibrarysOwnDrawing) {
    constexpr int kW = 97, kH = 41;
    // White stretches of several lengths, black, a grey ramp and odd colours, row by row.
    auto background = [](int x, int y) -> uint32_t {
        if (y % 9 < 5 && (x + 2 * y) % 23 < 12) return 0xFFFFFFFFu;
        const int k = (x * 7 + y * 3) % 29;
        if (k < 3) return 0xFF000000u;
        if (k < 11) return 0xFF000000u | uint32_t(x * 2 + y) % 256 * 0x010101u;
        return 0xFF000000u | (uint32_t(x * 37 + y * 91) * 2654435761u >> 8 & 0xFFFFFFu);
    };
    // Worked out once; each case starts from a copy of it.
    std::vector<uint32_t> backdrop(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) backdrop[size_t(y) * kW + size_t(x)] = background(x, y);
    auto paint = [&](gdi::Surface& s) {
        s.flush();
        for (int y = 0; y < kH; ++y) std::memcpy(s.row(y), &backdrop[size_t(y) * kW], kW * sizeof(uint32_t));
        s.mark_dirty();
    };
    const FontCase fonts[] = {{"Arial", -11, FW_NORMAL, false},
                              {"Arial", -13, FW_NORMAL, true},
                              {"Times New Roman", -16, FW_BOLD, false},
                              {"Courier New", -25, FW_BOLD, true}};
    const COLORREF inks[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 30, 90), RGB(0, 0, 255)};
    // Words, and a run of more glyphs than a word has.
    const std::string texts[] = {"Wavy fjord lily |!il| ry AV", "mmm ___ ### .,;:jy", "|",
                                 "AV ry fjord W|!il|y mm AVAV jy ;: Wavy fjord lily ry AV.,;: mm"};
    // Places that start on each pixel of a group of four, that run off the right and bottom
    // edges, that end on each of the last four pixels of the bottom row (with descenders on
    // it), that sweep a bar across the bottom right corner, and that put the last glyph's
    // coverage on the bottom right pixel; clips whose edges cut glyphs anywhere.
    const POINT starts[] = {{0, 0}, {1, 5}, {2, 9}, {3, 13}, {42, 27}, {61, 30}, {-5, -4}};
    const RECT clips[] = {{0, 0, kW, kH}, {5, 3, 46, 29}, {13, 9, 14, 31}, {30, 2, 95, 40}};
    Canvas drawn(kW, kH, true), reference(kW, kH, true);
    SetBkMode(drawn.dc, TRANSPARENT);
    int cases = 0;
    for (const FontCase& fc : fonts) {
        const auto [f, inst] = make_font(fc);
        ASSERT_NE(f, nullptr) << fc.face;
        HGDIOBJ old = SelectObject(drawn.dc, f);
        for (COLORREF ink : inks)
            for (const std::string& text : texts) {
                SIZE size;
                GetTextExtentPoint32A(drawn.dc, text.data(), static_cast<int>(text.size()), &size);
                std::vector<POINT> places(std::begin(starts), std::end(starts));
                for (int k = 0; k < 4; ++k) places.push_back(POINT{kW - size.cx - k, kH - size.cy + 3});
                for (int k = 0; k < 8; ++k) places.push_back(POINT{kW - size.cx / 2 - k, kH - size.cy / 2});
                // From its 45th glyph on: a long run's later glyphs on the surface.
                SIZE lead;
                GetTextExtentPoint32A(drawn.dc, text.data(), std::min(44, static_cast<int>(text.size())),
                                      &lead);
                places.push_back(POINT{-lead.cx, 20});
                // The last glyph's coverage ending on the surface's last pixel: blending in
                // groups of four pixels must stop at the surface's end.
                const auto last = static_cast<unsigned char>(text.back());
                const gdi::FontInstance::GlyphMask& mask = inst->glyph_mask(last);
                places.push_back(POINT{kW - (size.cx - inst->advance(last)) - mask.left - mask.width,
                                       kH - inst->ascent - mask.top - mask.height});
                for (const POINT& at : places)
                    for (const RECT& clip : clips) {
                        paint(drawn.surface);
                        paint(reference.surface);
                        SetTextColor(drawn.dc, ink);
                        SaveDC(drawn.dc);
                        IntersectClipRect(drawn.dc, clip.left, clip.top, clip.right, clip.bottom);
                        TextOutA(drawn.dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
                        RestoreDC(drawn.dc, -1);
                        draw_with_library(reference.surface, *inst, text, at.x, at.y, &clip, ink);
                        ASSERT_EQ(differing_pixels(drawn.surface, reference.surface), 0)
                            << fc.face << " " << fc.height << " ink " << ink << " at " << at.x << "," << at.y
                            << " clip " << clip.left << "," << clip.top << "," << clip.right << ","
                            << clip.bottom << ": " << text;
                        ++cases;
                    }
            }
        SelectObject(drawn.dc, old);
        DeleteObject(f);
    }
    EXPECT_EQ(cases, 4 * 4 * 4 * 21 * 4);
}

// A glyph's mask drawn from the face directly is the mask the drawing library draws, in
// every face the book's texts use (outlines and fixed sizes, real and simulated bold and
// italics), at every size, for every character.
TEST(Text, GlyphMasksDrawnFromTheFaceAreTheLibrarysOwn) {
    int masks = 0;
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Symbol", "Tahoma"})
        for (const int height : {-8, -9, -11, -12, -13, -15, -16, -19, -24, -33})
            for (const int weight : {FW_NORMAL, FW_BOLD})
                for (const bool italic : {false, true}) {
                    HFONT f = make_font(face, height, weight, italic);
                    ASSERT_NE(f, nullptr) << face;
                    LOGFONTA lf;
                    GetObjectA(f, sizeof lf, &lf);
                    const auto inst = gdi::font_instance(lf);
                    ASSERT_TRUE(inst) << face;
                    for (int b = 0; b < 256; ++b) {
                        const auto byte = static_cast<unsigned char>(b);
                        const gdi::FontInstance::GlyphMask& drawn = inst->glyph_mask(byte);
                        const gdi::FontInstance::GlyphMask library = inst->library_mask(byte);
                        ++masks;
                        EXPECT_TRUE(drawn.left == library.left && drawn.top == library.top &&
                                    drawn.width == library.width && drawn.height == library.height &&
                                    drawn.pitch == library.pitch && drawn.coverage == library.coverage &&
                                    drawn.whole == library.whole && drawn.box_left == library.box_left &&
                                    drawn.box_top == library.box_top &&
                                    drawn.box_right == library.box_right &&
                                    drawn.box_bottom == library.box_bottom)
                            << face << " " << height << " weight " << weight << " italic " << italic
                            << " byte " << b;
                    }
                    DeleteObject(f);
                }
    EXPECT_GT(masks, 0);
}

TEST(Text, OpaqueBackgroundFillsTheWholeCell) {
    Canvas c(60, 30);
    HFONT f = make_font("Arial", -12);
    SelectObject(c.dc, f);
    SetBkColor(c.dc, RGB(0, 0, 255));
    SetBkMode(c.dc, OPAQUE);
    TextOutA(c.dc, 5, 5, "ab", 2);
    SIZE sz;
    GetTextExtentPoint32A(c.dc, "ab", 2, &sz);
    EXPECT_EQ(c.at(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(c.at(5 + sz.cx - 1, 5 + sz.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(c.at(5 + sz.cx, 5), RGB(255, 255, 255));
    EXPECT_EQ(c.at(5, 5 + sz.cy), RGB(255, 255, 255));
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, UnderlineAndStrikeOutSpanTheText) {
    Canvas c(60, 30);
    HFONT f = make_font("Arial", -15, FW_NORMAL, false, true, true);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 2, 2, "__", 0);  // nothing drawn for zero length
    EXPECT_EQ(c.count(0), 0);
    TextOutA(c.dc, 2, 2, "mm", 2);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    int full_rows = 0;
    for (int y = 2; y < 2 + tm.tmHeight + 2; ++y) full_rows += c.row(y).substr(3, 10) == std::string(10, '#');
    EXPECT_GE(full_rows, 2);  // one for the underline, one for the strike-out
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, AlignmentPlacesTheReferencePoint) {
    Canvas c(100, 40);
    HFONT f = make_font("Arial", -15);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 255, 0));
    SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE);
    TextOutA(c.dc, 90, 30, "x", 1);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    EXPECT_EQ(c.at(89, 30 - tm.tmAscent), RGB(0, 255, 0));
    EXPECT_EQ(c.at(90, 30 - tm.tmAscent), RGB(255, 255, 255));
    EXPECT_EQ(c.at(89, 30 - tm.tmAscent - 1), RGB(255, 255, 255));
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(DrawText, SingleLineCentredVerticallyAndHorizontally) {
    Canvas c(120, 40);
    HFONT f = make_font("Arial", -12);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 255, 0));
    RECT r{0, 0, 120, 40};
    DrawTextA(c.dc, "Centre", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SIZE sz;
    GetTextExtentPoint32A(c.dc, "Centre", 6, &sz);
    RECT box = ink_box(c, RGB(255, 255, 255));
    EXPECT_EQ(box.left, (120 - sz.cx) / 2);
    EXPECT_EQ(box.top, (40 - sz.cy) / 2);
    EXPECT_EQ(box.right - box.left, sz.cx);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(DrawText, MenuCaptionStartsAtTheLeftOfItsRectangle) {
    // An owner-drawn item's caption: left-aligned, one line, centred between T+3 and
    // the bottom, transparent background.
    Canvas c(200, 40);
    HFONT f = make_font("Arial", -13, 600);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{39, 3, 200, 40};
    DrawTextA(c.dc, "Hide Menu", -1, &r, DT_SINGLELINE | DT_VCENTER);
    RECT box = ink_box(c, RGB(255, 255, 255));
    EXPECT_GE(box.left, 39);
    EXPECT_LE(box.left, 41);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(DrawText, CalcRectAndWordBreak) {
    Canvas c(10, 10);
    HFONT f = make_font("Arial", -12);
    SelectObject(c.dc, f);
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    SIZE one;
    GetTextExtentPoint32A(c.dc, "one two", 7, &one);
    RECT r{0, 0, 0, 0};
    EXPECT_EQ(DrawTextA(c.dc, "one two", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(r.right, one.cx);
    RECT narrow{0, 0, one.cx - 1, 0};
    EXPECT_EQ(DrawTextA(c.dc, "one two", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    RECT lines{0, 0, 500, 0};
    EXPECT_EQ(DrawTextA(c.dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    // & marks a prefix and is not measured; && is one ampersand.
    RECT amp{0, 0, 0, 0}, plain{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    DrawTextA(c.dc, "File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(amp.right, plain.right);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Fonts, StockSystemFontDescriptionCanBeCopiedAndChanged) {
    // The menu code takes the system font's description and changes its height,
    // weight, italic and face.
    Canvas c(10, 10);
    HGDIOBJ sys = SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    LOGFONTA lf;
    ASSERT_EQ(GetObjectA(sys, sizeof lf, &lf), static_cast<int>(sizeof lf));
    lf.lfHeight = -13;
    lf.lfWeight = 400;
    lf.lfItalic = 1;
    std::strcpy(lf.lfFaceName, "Verdana");
    HFONT f = CreateFontIndirectA(&lf);
    ASSERT_NE(f, nullptr);
    SelectObject(c.dc, f);
    char face[32];
    GetTextFaceA(c.dc, sizeof face, face);
    EXPECT_STREQ(face, "Verdana");
    SelectObject(c.dc, sys);
    DeleteObject(f);
}

}  // namespace
