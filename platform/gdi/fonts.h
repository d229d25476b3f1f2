// Fonts: Windows face names resolved through fontconfig to installed scalable fonts,
// FreeType metrics with hinting and whole-pixel advances, cairo-ft for drawing.
//
// Face names: "Arial" -> Liberation Sans, "Times New Roman" -> Liberation Serif,
// "Courier New" -> Liberation Mono, "MS Sans Serif" (and "MS Shell Dlg") and "Tahoma" (and
// "MS Shell Dlg 2") -> the metric-compatible faces of those names from the fonts-wine
// package, DejaVu Sans when it is missing; "Verdana" -> DejaVu Sans, "Symbol" -> DejaVu
// Sans with the Symbol character codes mapped to Unicode. Any other
// name must be an installed family itself; a name that fontconfig could only answer
// with an unrelated fallback is refused.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace gdi {

// True when CreateFontA with this face name would succeed.
bool font_exists(const std::string& face);

// The face names a font dialog may offer: the Windows names above whose fonts are
// installed, and the installed scalable families, sorted, without duplicates.
std::vector<std::string> installed_faces();

// lfHeight for a size in points at the given screen resolution: minus the character
// height in whole pixels (8.25 pt at 15 twips per pixel -> -11).
int font_height_for_points(double points, int twips_per_pixel);

// A line of a text: where it starts in the text and how many of its bytes it shows.
struct TextSpan {
    int start = 0;
    int length = 0;
};
// The lines DrawTextA shows for a text (without & prefixes) in the DC's font in a box
// `width` pixels wide: word-wrapped with `word_break`, else one per line of the text.
std::vector<TextSpan> text_lines(HDC hdc, std::string_view text, bool word_break, int width);
// All that DrawTextA(hdc, text, length, &rect, format) can change, in the rect's
// coordinates: each line's cell with the font's height around it, within the rect unless
// DT_NOCLIP. Empty for DT_CALCRECT or a DC without a font.
RECT draw_text_reach(HDC hdc, LPCSTR text, int length, const RECT& rect, UINT format);
// The line break at `at` in a text: 2 for CR LF, 1 for a CR or an LF alone, 0 for none. Every
// box and drawing of text takes its lines apart by this rule, and a CR LF is one step of
// the caret.
inline int line_break_at(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
}
// One of those lines, the one that starts at `start` (the start of the text or of a line),
// in a font: its span and where the next line starts (npos: it is the text's last).
struct FontInstance;
struct LineBreak {
    TextSpan span;
    size_t next = std::string_view::npos;
};
LineBreak next_text_line(const FontInstance& font, std::string_view text, size_t start, bool word_break,
                         int width);

// TextOutA, giving the width of the text in the DC's font as GetTextExtentPoint32A gives it
// (0 where it gives none), measured once for both.
int text_out_width(HDC hdc, int x, int y, LPCSTR text, int length);

// Windows-1252 byte -> Unicode, and the Symbol font's code -> Unicode ('a' -> U+03B1).
char32_t cp1252_to_unicode(unsigned char byte);
char32_t symbol_to_unicode(unsigned char byte);

// A font at one pixel size, shared by every HFONT that asks for the same thing. The
// advance and glyph of a character are read from the font file when first asked for:
// most fonts draw a few dozen of their 256 characters, and hinting each one costs.
struct FontInstance {
    FontInstance() = default;
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    std::string family;  // the installed family drawn with
    bool symbol = false;
    int ppem = 0;  // character height in pixels
    int ascent = 0, descent = 0, height = 0;
    int internal_leading = 0, external_leading = 0;
    int ave_char_width = 0;
    int weight = 400;
    bool italic = false;
    int underline_offset = 0, underline_thickness = 1;  // below the baseline
    int strike_offset = 0, strike_thickness = 1;        // above the baseline
    // The drawing library's font, made when first needed.
    cairo_scaled_font_t* scaled_font() const;

    // Whole pixels of a Windows-1252 byte, and its glyph index in the font.
    int advance(unsigned char b) const {
        int a = advance_[b];
        return a >= 0 ? a : load(b);
    }
    unsigned glyph(unsigned char b) const {
        if (advance_[b] < 0) load(b);
        return glyph_[b];
    }
    // Whether the byte is drawn: a control character without a glyph of its own is not.
    bool draws(unsigned char b) const { return glyph(b) != 0 || b >= 0x20; }
    int max_char_width() const;  // the widest of the 256 characters

    // The groups of four pixels of a coverage row that hold all its coverage: `groups` of them
    // from `start` pixels into the row, ending within the row's pitch.
    struct RowGroups {
        uint16_t start = 0, groups = 0;
    };
    // The coverage the drawing library gives a character's glyph drawn with its origin on a
    // whole pixel: `width` x `height` bytes (0 none, 255 full) whose top-left pixel lies at
    // (left, top) from the origin on the baseline. Made once per character, when first drawn.
    struct GlyphMask {
        int left = 0, top = 0, width = 0, height = 0;
        int pitch = 0;  // bytes a row: the width rounded up to 8, the rest zero
        std::vector<uint8_t> coverage;
        bool whole = true;  // false: the glyph reached past the room it was drawn in
        // The glyph's ink box from its origin in 1/256 pixels, as the library rounds it.
        int32_t box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
        // Where each row's coverage lies in groups of four pixels, for the masks glyph_mask
        // gives (empty for library_mask's): blending reads only these.
        std::vector<RowGroups> row_groups;
        int reach = 0;  // the furthest a row's groups end, at most the pitch
    };
    const GlyphMask& glyph_mask(unsigned char b) const {
        const GlyphMask* m = masks_[b].get();
        return m ? *m : make_mask(b);
    }
    // The mask as the drawing library draws the glyph. glyph_mask gives the same, drawn from
    // the face directly where it can be (without the library's first-use costs).
    GlyphMask library_mask(unsigned char b) const;

    // What drawing a character takes, kept together for all characters: its advance,
    // whether it is drawn, and its mask's place and coverage as glyph_mask gives them. Made
    // with the mask when the character is first drawn.
    struct Placing {
        const uint8_t* coverage = nullptr;
        int32_t box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
        int left = 0, top = 0, width = 0, height = 0, pitch = 0;
        int advance = 0;
        bool draws = false, whole = true, made = false;
        const RowGroups* row_groups = nullptr;  // a row's groups as the mask has them
        int reach = 0;
    };
    const Placing& placing(unsigned char b) const {
        if (placings_) {
            const Placing& p = (*placings_)[b];
            if (p.made) return p;
        }
        return make_placing(b);
    }

    // The advances read so far, by byte (-1: not read yet; advance() reads it).
    const std::array<int, 256>& known_advances() const { return advance_; }

    int text_width(const char* text, int length) const {
        // A plain sum while every character's advance is known (the sign bit of `unknown`
        // tells), else character by character, reading the missing ones.
        int w = 0, unknown = 0;
        for (int i = 0; i < length; ++i) {
            const int a = advance_[static_cast<unsigned char>(text[i])];
            w += a;
            unknown |= a;
        }
        if (unknown >= 0) return w;
        w = 0;
        for (int i = 0; i < length; ++i) w += advance(static_cast<unsigned char>(text[i]));
        return w;
    }

  private:
    friend struct FontLoader;
    int load(unsigned char b) const;
    const GlyphMask& make_mask(unsigned char b) const;
    const Placing& make_placing(unsigned char b) const;
    bool draw_mask(unsigned glyph, GlyphMask& mask) const;

    // The face's own size object at this instance's size, kept apart from the one the
    // drawing library sets, and how glyphs are loaded for measuring.
    FT_FaceRec_* face_ = nullptr;
    FT_SizeRec_* size_ = nullptr;
    int32_t load_flags_ = 0;
    bool synth_bold_ = false;
    // How the drawing library draws: its size, simulated slant, and a size object of the
    // face set as the library sets its own (null: masks are drawn by the library only).
    double library_size_ = 0;
    bool synth_italic_ = false;
    FT_SizeRec_* mask_size_ = nullptr;
    mutable std::once_flag scaled_once_;
    mutable cairo_scaled_font_t* scaled_ = nullptr;
    mutable std::array<int, 256> advance_ = filled(-1);
    mutable std::array<unsigned, 256> glyph_{};
    mutable int max_char_width_ = -1;
    mutable std::array<std::unique_ptr<GlyphMask>, 256> masks_;
    mutable std::unique_ptr<std::array<Placing, 256>> placings_;

    static constexpr std::array<int, 256> filled(int v) {
        std::array<int, 256> a{};
        for (int& x : a) x = v;
        return a;
    }
};

// The instance for a font description; null when the face is refused or the size is
// out of range (|lfHeight| above 2048).
std::shared_ptr<const FontInstance> font_instance(const LOGFONTA& lf);

// The instance a font handle draws and measures with (a stock font's made when first
// asked for); null for what is not a live font. It lives as long as the handle.
const FontInstance* font_instance_of(HFONT font);

}  // namespace gdi
