#include "platform/gdi/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/gdi/font_names.h"

namespace gdi {

// Gives an instance the face and size object it measures characters with; the size
// object is the face's active one when this is called.
struct FontLoader {
    static void attach(FontInstance& inst, FT_Face face, FT_Int32 load_flags, bool synth_bold) {
        inst.face_ = face;
        inst.size_ = face->size;
        inst.load_flags_ = load_flags;
        inst.synth_bold_ = synth_bold;
    }
    // How the drawing library will draw the instance's glyphs.
    static void attach_drawing(FontInstance& inst, double size, bool synth_italic, FT_Size mask_size) {
        inst.library_size_ = size;
        inst.synth_italic_ = synth_italic;
        inst.mask_size_ = mask_size;
    }
};

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest are Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Symbol font's codes 0x20..0x7F and 0xA0..0xFF.
constexpr char16_t kSymbolLow[96] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0020};
constexpr char16_t kSymbolHigh[96] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0020, 0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0020};

struct Alias {
    const char* windows;
    const char* family;    // the metric-compatible stand-in
    const char* fallback;  // used when the stand-in is not installed
    bool symbol;
    bool bitmap = false;  // the stand-in may be a font of fixed pixel sizes
};

// Windows face names and the installed families that stand in for them: faces with the
// same advance widths and heights where one is installed (the dialogs' designed label
// sizes assume those metrics), else a face of the same kind.
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans", nullptr, false},
    {"Helvetica", "Liberation Sans", nullptr, false},
    {"Arial Narrow", "Liberation Sans Narrow", nullptr, false},
    {"Times New Roman", "Liberation Serif", nullptr, false},
    {"Times", "Liberation Serif", nullptr, false},
    {"Courier New", "Liberation Mono", nullptr, false},
    {"Courier", "Liberation Mono", nullptr, false},
    {"Verdana", "DejaVu Sans", nullptr, false},
    {"MS Sans Serif", "MS Sans Serif", "DejaVu Sans", false, true},
    {"Tahoma", "Tahoma", "DejaVu Sans", false},
    {"MS Shell Dlg", "MS Sans Serif", "DejaVu Sans", false, true},
    {"MS Shell Dlg 2", "Tahoma", "DejaVu Sans", false},
    {"System", "DejaVu Sans", nullptr, false},
    {"MS Serif", "DejaVu Serif", nullptr, false},
    {"Fixedsys", "DejaVu Sans Mono", nullptr, false},
    {"Lucida Console", "DejaVu Sans Mono", nullptr, false},
    {"Symbol", "DejaVu Sans", nullptr, true},
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

FT_Library ft_library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// The system font folders.
const std::vector<std::string>& font_folders() {
    static const std::vector<std::string> folders{"/usr/share/fonts", "/usr/local/share/fonts",
                                                  "/usr/share/wine/fonts"};
    return folders;
}
// A configuration of our own: the system font folders and the system cache, without
// the desktop's alias rules, so that a face resolves the same way on every machine.
const std::string& config_text() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\"?><fontconfig>";
        for (const std::string& f : font_folders()) t += "<dir>" + f + "</dir>";
        return t + "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>";
    }();
    return text;
}

FcConfig* fc_config() {
    static FcConfig* config = [] {
        FcConfig* c = FcConfigCreate();
        FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(config_text().c_str()), FcTrue);
        FcConfigBuildFonts(c);
        return c;
    }();
    return config;
}

// The installed families by lower-case name: the scalable ones, those of fixed pixel
// sizes only, and the fonts of each (the configuration's own patterns, in its order).
struct Families {
    std::map<std::string, std::string> scalable, fixed;
    std::map<std::string, std::vector<FcPattern*>> fonts;
};

const Families& families() {
    static const Families all = [] {
        Families f;
        FcFontSet* set = FcConfigGetFonts(fc_config(), FcSetSystem);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcBool scalable = FcFalse;
            FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
            auto& into = scalable ? f.scalable : f.fixed;
            FcChar8* fam = nullptr;
            for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
                const std::string name = reinterpret_cast<const char*>(fam);
                const std::string key = lower(name);
                into.emplace(key, name);
                auto& list = f.fonts[key];
                if (list.empty() || list.back() != font) list.push_back(font);
            }
        }
        return f;
    }();
    return all;
}

// The best match for `pat` among the fonts of one family, as the configuration would
// choose it among all fonts: the family outranks everything the pattern asks besides.
FcPattern* match_in_family(const std::string& family, FcPattern* pat) {
    const auto& fonts = families().fonts;
    auto it = fonts.find(lower(family));
    if (it == fonts.end()) return nullptr;
    FcFontSet* set = FcFontSetCreate();
    for (FcPattern* font : it->second) {
        FcPatternReference(font);
        FcFontSetAdd(set, font);
    }
    FcResult res = FcResultNoMatch;
    FcFontSet* sets[] = {set};
    FcPattern* match = FcFontSetMatch(fc_config(), sets, 1, pat, &res);
    FcFontSetDestroy(set);
    return match;
}

// The installed scalable family with this name (any case), or "" when none; with
// `bitmap`, a family of fixed pixel sizes counts too.
std::string installed_family(const std::string& name, bool bitmap = false) {
    const Families& f = families();
    const std::string key = lower(name);
    if (auto it = f.scalable.find(key); it != f.scalable.end()) return it->second;
    if (bitmap) {
        if (auto it = f.fixed.find(key); it != f.fixed.end()) return it->second;
    }
    return {};
}

struct Target {
    std::string family;
    bool symbol = false;
    bool bitmap = false;
};

// The family a face name stands for, or an empty family when refused.
Target target_for(const std::string& face) {
    std::string name = trim(face);
    if (name.empty()) name = "System";
    std::string key = lower(name);
    for (const Alias& a : kAliases) {
        if (lower(a.windows) != key) continue;
        std::string family = installed_family(a.family, a.bitmap);
        if (!family.empty()) return {family, a.symbol, a.bitmap};
        return {a.fallback ? installed_family(a.fallback) : std::string(), a.symbol, false};
    }
    return {installed_family(name), false, false};
}

// A face resolved to its font file (or not found: ok false).
using Resolved = RememberedFont;

// The answers of earlier runs, while the font folders, the configuration, the alias table
// and the locale (which the matching reads) are as they were.
FontNameMemory& remembered() {
    static FontNameMemory memory = [] {
        std::string extra = config_text() + "\n";
        for (const Alias& a : kAliases)
            extra += std::string(a.windows) + "=" + a.family + "/" + (a.fallback ? a.fallback : "") +
                     (a.symbol ? "S" : "") + (a.bitmap ? "B" : "") + "\n";
        for (const char* name : {"FC_LANG", "LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"}) {
            const char* v = std::getenv(name);
            extra += std::string(name) + "=" + (v ? v : "") + "\n";
        }
        const std::string path = font_names_path();
        return FontNameMemory(path, path.empty() ? 0 : font_tree_stamp(font_folders(), extra));
    }();
    return memory;
}

// Face name, weight and slant -> font file, through fontconfig (or its answer of an earlier
// run); the match must be the target family itself, never a fallback.
const Resolved& resolve(const std::string& face, bool bold, bool italic) {
    static std::map<std::string, Resolved> cache;
    std::string key = lower(trim(face)) + (bold ? "|b" : "|r") + (italic ? "i" : "n");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (const Resolved* f = remembered().find(key)) return cache.emplace(key, *f).first->second;
    Resolved r;
    Target t = target_for(face);
    if (!t.family.empty()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(t.family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        if (!t.bitmap) FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(fc_config(), pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcPattern* match = match_in_family(t.family, pat);
        if (match) {
            FcChar8* fam = nullptr;
            FcChar8* file = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            bool same = false;
            for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
                if (lower(reinterpret_cast<const char*>(fam)) == lower(t.family)) same = true;
            }
            if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
                FcPatternGetInteger(match, FC_SLANT, 0, &slant);
                r.ok = true;
                r.file = reinterpret_cast<const char*>(file);
                r.index = index;
                r.family = t.family;
                r.symbol = t.symbol;
                r.synth_bold = bold && weight < FC_WEIGHT_DEMIBOLD;
                r.synth_italic = italic && slant == FC_SLANT_ROMAN;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    remembered().add(key, r);
    return cache.emplace(key, std::move(r)).first->second;
}

int round_int(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

const cairo_user_data_key_t kFaceKey{};

void done_face(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

std::shared_ptr<const FontInstance> finish_instance(const Resolved& r, FT_Face face, FT_Size drawing,
                                                    std::shared_ptr<FontInstance> inst, FT_Int32 load_flags,
                                                    double cairo_size, int ave_char_width);

// Metrics of a font of fixed pixel sizes, as the screen's raster fonts had them: the size
// whose character height (its ascent) or cell height (for a positive lfHeight) is the
// largest not above the request, else the smallest; the character height is the ascent.
bool select_strike(FT_Face face, LONG lf_height, FontInstance& inst) {
    if (face->num_fixed_sizes <= 0) return false;
    struct Strike {
        int index, ascent, descent;
    };
    std::vector<Strike> strikes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (FT_Select_Size(face, i) != 0) continue;
        strikes.push_back({i, static_cast<int>((face->size->metrics.ascender + 63) >> 6),
                           static_cast<int>((-face->size->metrics.descender + 63) >> 6)});
    }
    if (strikes.empty()) return false;
    auto measure = [&](const Strike& k) { return lf_height > 0 ? k.ascent + k.descent : k.ascent; };
    const int want = lf_height < 0 ? -lf_height : lf_height > 0 ? lf_height : 0;
    const Strike* best = nullptr;
    for (const Strike& k : strikes) {
        if (measure(k) <= want && (!best || measure(k) > measure(*best))) best = &k;
    }
    if (!best) {
        for (const Strike& k : strikes)
            if (!best || measure(k) < measure(*best)) best = &k;
    }
    FT_Select_Size(face, best->index);
    inst.ppem = best->ascent;
    inst.ascent = best->ascent;
    inst.descent = best->descent;
    inst.height = best->ascent + best->descent;
    inst.internal_leading = best->descent;
    inst.external_leading = 0;
    inst.underline_offset = std::max(1, best->descent / 2);
    inst.underline_thickness = 1;
    inst.strike_offset = best->ascent / 3;
    inst.strike_thickness = 1;
    return true;
}

std::shared_ptr<const FontInstance> make_instance(const Resolved& r, LONG lf_height) {
    FT_Face face = nullptr;
    if (FT_New_Face(ft_library(), r.file.c_str(), r.index, &face) != 0) return nullptr;
    // Measuring sizes its own size object; the face's first one is left to cairo.
    FT_Size own = nullptr;
    FT_Size drawing = face->size;
    if (FT_New_Size(face, &own) != 0 || FT_Activate_Size(own) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        auto inst = std::make_shared<FontInstance>();
        if (!select_strike(face, lf_height, *inst)) {
            FT_Done_Face(face);
            return nullptr;
        }
        return finish_instance(r, face, drawing, std::move(inst), FT_LOAD_DEFAULT,
                               static_cast<double>(face->size->metrics.y_ppem), -1);
    }
    const double upem = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double win_ascent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    double win_descent = os2 && os2->usWinAscent ? os2->usWinDescent : -face->descender;
    if (win_ascent + win_descent <= 0) {
        win_ascent = upem * 0.9;
        win_descent = upem * 0.2;
    }

    // Negative heights are the character (em) height; positive ones the cell height.
    int ppem;
    if (lf_height < 0)
        ppem = -lf_height;
    else if (lf_height > 0)
        ppem = std::max(1, round_int(lf_height * upem / (win_ascent + win_descent)));
    else
        ppem = std::max(1, round_int(16 * upem / (win_ascent + win_descent)));
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    const double scale = ppem / upem;

    auto inst = std::make_shared<FontInstance>();
    inst->ppem = ppem;
    // Cell extents round up to whole pixels, as the hinted screen fonts did; less than one
    // FreeType unit (1/64 pixel) above a whole pixel is not a pixel more (Tahoma's ascent
    // is 2049 of 2048 units).
    constexpr double kUnit = 1.0 / 64;
    inst->ascent = static_cast<int>(std::ceil(win_ascent * scale - kUnit));
    inst->descent = static_cast<int>(std::ceil(win_descent * scale - kUnit));
    inst->height = inst->ascent + inst->descent;
    inst->internal_leading = std::max(0, inst->height - ppem);
    if (hhea) {
        double gap = hhea->Line_Gap - ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender));
        inst->external_leading = std::max(0, round_int(gap * scale));
    }
    inst->underline_offset = std::max(1, round_int(-face->underline_position * scale));
    inst->underline_thickness = std::max(1, round_int(face->underline_thickness * scale));
    if (os2 && os2->yStrikeoutSize > 0) {
        inst->strike_offset = round_int(os2->yStrikeoutPosition * scale);
        inst->strike_thickness = std::max(1, round_int(os2->yStrikeoutSize * scale));
    } else {
        inst->strike_offset = inst->ascent / 3;
        inst->strike_thickness = inst->underline_thickness;
    }

    return finish_instance(r, face, drawing, std::move(inst), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP, ppem,
                           os2 && os2->xAvgCharWidth > 0 ? round_int(os2->xAvgCharWidth * scale) : -1);
}

// The cairo font of an instance whose size is set on the face's active size object,
// which the instance keeps for measuring; cairo gets `drawing`. `ave_char_width` -1 takes
// the width of "x".
std::shared_ptr<const FontInstance> finish_instance(const Resolved& r, FT_Face face, FT_Size drawing,
                                                    std::shared_ptr<FontInstance> inst, FT_Int32 load_flags,
                                                    double cairo_size, int ave_char_width) {
    inst->family = r.family;
    inst->symbol = r.symbol;
    inst->weight = (face->style_flags & FT_STYLE_FLAG_BOLD) || r.synth_bold ? 700 : 400;
    inst->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) || r.synth_italic;
    FontLoader::attach(*inst, face, load_flags, r.synth_bold);
    inst->ave_char_width = ave_char_width >= 0 ? ave_char_width : inst->advance('x');
    // Masks drawn from the face directly use a size object of their own, set as the drawing
    // library sets the face's first one (which it sizes itself): the nominal size, or for a
    // font of fixed sizes its strike nearest to it.
    FT_Size mask_size = nullptr;
    if (FT_New_Size(face, &mask_size) == 0) {
        FT_Activate_Size(mask_size);
        bool sized = false;
        if (FT_IS_SCALABLE(face)) {
            const auto v = static_cast<FT_F26Dot6>(cairo_size * 64.0 + 0.5);
            sized = FT_Set_Char_Size(face, v, v, 0, 0) == 0;
        } else {
            int best = -1;
            double nearest = 0;
            for (int i = 0; i < face->num_fixed_sizes; ++i) {
                const double d = std::fabs(face->available_sizes[i].y_ppem / 64.0 - cairo_size);
                if (best < 0 || d <= nearest) {
                    best = i;
                    nearest = d;
                }
            }
            sized = best >= 0 && FT_Select_Size(face, best) == 0;
        }
        if (!sized) {
            FT_Done_Size(mask_size);
            mask_size = nullptr;
        }
    }
    FT_Activate_Size(drawing);  // cairo sizes the face's first size object itself
    FontLoader::attach_drawing(*inst, cairo_size, r.synth_italic, mask_size);
    return inst;
}

}  // namespace

// Whole-pixel hinted advances, as the screen measured them; simulated bold widens each
// character by one pixel.
int FontInstance::load(unsigned char b) const {
    if (!face_) return advance_[b] = 0;
    const char32_t cp = symbol ? symbol_to_unicode(b) : cp1252_to_unicode(b);
    FT_Size drawing = face_->size;
    FT_Activate_Size(size_);
    const FT_UInt gi = FT_Get_Char_Index(face_, cp);
    int adv = 0;
    if (FT_Load_Glyph(face_, gi, load_flags_) == 0)
        adv = static_cast<int>((face_->glyph->advance.x + 32) >> 6);
    FT_Activate_Size(drawing);
    if (synth_bold_ && adv > 0) adv += 1;
    glyph_[b] = gi;
    advance_[b] = adv;
    return adv;
}

namespace {

// Keeps the pixels a glyph covers of `data` (w x h bytes, rows `stride` apart, its top-left
// pixel at (left, top) from the origin), and whether they lie inside `room` without
// touching its edges.
void keep_covered(FontInstance::GlyphMask& mask, const unsigned char* data, int stride, int w, int h,
                  int left, int top, const RECT& room) {
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; data && y < h; ++y) {
        // The row's first and last covered pixels, looked for from its two ends.
        const unsigned char* row = data + y * stride;
        int first = 0;
        while (first < w && !row[first]) ++first;
        if (first == w) continue;
        int last = w;
        while (!row[last - 1]) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
    }
    if (x0 >= x1) return;
    mask.left = left + x0;
    mask.top = top + y0;
    mask.width = x1 - x0;
    mask.height = y1 - y0;
    mask.whole = mask.left > room.left && mask.top > room.top && mask.left + mask.width < room.right &&
                 mask.top + mask.height < room.bottom;
    mask.pitch = (mask.width + 7) & ~7;
    mask.coverage.resize(size_t(mask.pitch) * size_t(mask.height));
    for (int y = y0; y < y1; ++y)
        std::memcpy(&mask.coverage[size_t(y - y0) * size_t(mask.pitch)], data + y * stride + x0,
                    size_t(mask.width));
}

}  // namespace

cairo_scaled_font_t* FontInstance::scaled_font() const {
    std::call_once(scaled_once_, [this] {
        if (!face_) return;
        // The library holds the face by a reference of its own, let go with its font face.
        FT_Reference_Face(face_);
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_DEFAULT);
        if (cairo_font_face_set_user_data(cf, &kFaceKey, face_, done_face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(cf);
            FT_Done_Face(face_);
            return;
        }
        unsigned synth = (synth_bold_ ? static_cast<unsigned>(CAIRO_FT_SYNTHESIZE_BOLD) : 0u) |
                         (synth_italic_ ? static_cast<unsigned>(CAIRO_FT_SYNTHESIZE_OBLIQUE) : 0u);
        if (synth) cairo_ft_font_face_set_synthesize(cf, synth);
        cairo_matrix_t font_matrix, ctm;
        cairo_matrix_init_scale(&font_matrix, library_size_, library_size_);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_FULL);
        scaled_ = cairo_scaled_font_create(cf, &font_matrix, &ctm, opts);
        cairo_font_options_destroy(opts);
        cairo_font_face_destroy(cf);  // the scaled font keeps it
    });
    return scaled_;
}

FontInstance::GlyphMask FontInstance::library_mask(unsigned char b) const {
    GlyphMask mask;
    cairo_scaled_font_t* scaled = scaled_font();
    if (!scaled || !draws(b)) return mask;
    cairo_glyph_t g{glyph(b), 0, 0};
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(scaled, &g, 1, &e);
    auto fixed = [](double v) { return static_cast<int32_t>(std::nearbyint(v * 256)); };
    mask.box_left = fixed(e.x_bearing);
    mask.box_top = fixed(e.y_bearing);
    mask.box_right = fixed(e.x_bearing + e.width);
    mask.box_bottom = fixed(e.y_bearing + e.height);
    // The glyph's ink box with room around it (simulated bold and slanting reach past it).
    const int pad = 2 + ppem / 2;
    const int left = static_cast<int>(std::floor(e.x_bearing)) - pad;
    const int top = static_cast<int>(std::floor(e.y_bearing)) - pad;
    const int w = static_cast<int>(std::ceil(e.x_bearing + e.width)) + pad - left;
    const int h = static_cast<int>(std::ceil(e.y_bearing + e.height)) + pad - top;
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(a8);
    cairo_set_scaled_font(cr, scaled);
    cairo_set_source_rgb(cr, 0, 0, 0);
    g.x = -left;
    g.y = -top;
    cairo_show_glyphs(cr, &g, 1);
    cairo_destroy(cr);
    cairo_surface_flush(a8);
    keep_covered(mask, cairo_image_surface_get_data(a8), cairo_image_surface_get_stride(a8), w, h, left, top,
                 RECT{left, top, left + w, top + h});
    cairo_surface_destroy(a8);
    return mask;
}

// The glyph drawn from the face as the drawing library draws it: loaded with the same
// flags at the same size, slanted and (for a font of fixed sizes) emboldened the same way,
// its outline filled over its box rounded out to whole pixels. An outline the library
// emboldens itself (its own way) is left to the library: false.
bool FontInstance::draw_mask(unsigned glyph, GlyphMask& mask) const {
    if (!mask_size_) return false;
    FT_Size drawing = face_->size;
    FT_Activate_Size(mask_size_);
    const bool drawn = [&] {
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT) != 0) return false;
        FT_GlyphSlot slot = face_->glyph;
        if (synth_bold_) {
            if (slot->format != FT_GLYPH_FORMAT_BITMAP) return false;
            FT_GlyphSlot_Embolden(slot);
        }
        if (synth_italic_) FT_GlyphSlot_Oblique(slot);
        // The ink box from the hinted metrics, rounded out to whole pixels.
        const FT_Glyph_Metrics& m = slot->metrics;
        const FT_Pos x1 = m.horiBearingX & -64, y1 = -m.horiBearingY & -64;
        const FT_Pos x2 = (m.horiBearingX + m.width + 63) & -64, y2 = (-m.horiBearingY + m.height + 63) & -64;
        mask.box_left = static_cast<int32_t>(x1 * 4);
        mask.box_top = static_cast<int32_t>(y1 * 4);
        mask.box_right = static_cast<int32_t>(x2 * 4);
        mask.box_bottom = static_cast<int32_t>(y2 * 4);
        const int pad = 2 + ppem / 2;
        const RECT room{static_cast<LONG>(x1 / 64 - pad), static_cast<LONG>(y1 / 64 - pad),
                        static_cast<LONG>(x2 / 64 + pad), static_cast<LONG>(y2 / 64 + pad)};
        thread_local std::vector<unsigned char> pixels;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            box.xMin &= -64;
            box.yMin &= -64;
            box.xMax = (box.xMax + 63) & -64;
            box.yMax = (box.yMax + 63) & -64;
            const auto w = static_cast<int>((box.xMax - box.xMin) / 64);
            const auto h = static_cast<int>((box.yMax - box.yMin) / 64);
            if (w <= 0 || h <= 0) return true;
            pixels.assign(size_t(w) * size_t(h), 0);
            FT_Bitmap bitmap{};
            bitmap.rows = static_cast<unsigned>(h);
            bitmap.width = static_cast<unsigned>(w);
            bitmap.pitch = w;
            bitmap.buffer = pixels.data();
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            bitmap.num_grays = 256;
            FT_Outline_Translate(&slot->outline, -box.xMin, -box.yMin);
            if (FT_Outline_Get_Bitmap(slot->library, &slot->outline, &bitmap) != 0) return false;
            keep_covered(mask, pixels.data(), w, w, h, static_cast<int>(box.xMin / 64),
                         -static_cast<int>(box.yMax / 64), room);
            return true;
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP) return false;
        const FT_Bitmap& b = slot->bitmap;
        if (b.pixel_mode != FT_PIXEL_MODE_MONO && b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
        const auto w = static_cast<int>(b.width), h = static_cast<int>(b.rows);
        pixels.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * size_t(w) + size_t(x)] =
                    b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                                       : row[x];
        }
        keep_covered(mask, pixels.data(), w, w, h, slot->bitmap_left, -slot->bitmap_top, room);
        return true;
    }();
    FT_Activate_Size(drawing);
    return drawn;
}

const FontInstance::GlyphMask& FontInstance::make_mask(unsigned char b) const {
    auto mask = std::make_unique<GlyphMask>();
    if (face_ && draws(b)) {
        const unsigned g = glyph(b);
        if (!draw_mask(g, *mask)) *mask = library_mask(b);
    }
    // Each row's groups run from its first covered pixel, moved left where they would pass
    // the pitch (a row's groups never outnumber the pitch's). Rows too long to count in 16
    // bits have none, and a reach no surface holds.
    if (mask->pitch > 0xFFFF) mask->reach = INT_MAX;
    mask->row_groups.resize(mask->pitch > 0xFFFF ? 0 : size_t(mask->height));
    for (int y = 0; y < int(mask->row_groups.size()); ++y) {
        const uint8_t* row = mask->coverage.data() + size_t(y) * size_t(mask->pitch);
        int first = 0, end = mask->width;
        while (first < end && row[first] == 0) ++first;
        while (end > first && row[end - 1] == 0) --end;
        const int groups = (end - first + 3) / 4;
        const int start = std::min(first, mask->pitch - 4 * groups);
        mask->row_groups[size_t(y)] = RowGroups{uint16_t(start), uint16_t(groups)};
        if (groups > 0) mask->reach = std::max(mask->reach, start + 4 * groups);
    }
    masks_[b] = std::move(mask);
    return *masks_[b];
}

const FontInstance::Placing& FontInstance::make_placing(unsigned char b) const {
    if (!placings_) placings_ = std::make_unique<std::array<Placing, 256>>();
    Placing& p = (*placings_)[b];
    p.advance = advance(b);
    p.draws = draws(b);
    if (p.draws) {
        // The mask is made once and kept: its coverage stays where it is.
        const GlyphMask& m = glyph_mask(b);
        p.coverage = m.coverage.data();
        p.box_left = m.box_left;
        p.box_top = m.box_top;
        p.box_right = m.box_right;
        p.box_bottom = m.box_bottom;
        p.left = m.left;
        p.top = m.top;
        p.width = m.width;
        p.height = m.height;
        p.pitch = m.pitch;
        p.whole = m.whole;
        p.row_groups = m.row_groups.data();
        p.reach = m.reach;
    }
    p.made = true;
    return p;
}

int FontInstance::max_char_width() const {
    if (max_char_width_ < 0) {
        int widest = 0;
        for (int b = 0; b < 256; ++b) widest = std::max(widest, advance(static_cast<unsigned char>(b)));
        max_char_width_ = widest;
    }
    return max_char_width_;
}

FontInstance::~FontInstance() {
    if (scaled_) cairo_scaled_font_destroy(scaled_);
    if (face_) FT_Done_Face(face_);
}

char32_t cp1252_to_unicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

char32_t symbol_to_unicode(unsigned char byte) {
    if (byte >= 0x20 && byte < 0x80) return kSymbolLow[byte - 0x20];
    if (byte >= 0xA0) return kSymbolHigh[byte - 0xA0];
    return cp1252_to_unicode(byte);
}

bool font_exists(const std::string& face) {
    return resolve(face, false, false).ok;
}

std::vector<std::string> installed_faces() {
    std::set<std::string> names;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(fc_config(), pat, os);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* fam = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch)
                names.insert(reinterpret_cast<const char*>(fam));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    for (const Alias& a : kAliases) {
        if (std::string(a.windows) != "System" && font_exists(a.windows)) names.insert(a.windows);
    }
    std::vector<std::string> out(names.begin(), names.end());
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return out;
}

int font_height_for_points(double points, int twips_per_pixel) {
    if (twips_per_pixel <= 0) twips_per_pixel = 15;
    return -round_int(points * (1440.0 / twips_per_pixel) / 72.0);
}

std::shared_ptr<const FontInstance> font_instance(const LOGFONTA& lf) {
    if (lf.lfHeight > 2048 || lf.lfHeight < -2048) return nullptr;
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    bool bold = lf.lfWeight >= 600;
    bool italic = lf.lfItalic != 0;
    const Resolved& r = resolve(face, bold, italic);
    if (!r.ok) return nullptr;
    static std::map<std::string, std::shared_ptr<const FontInstance>> cache;
    std::string key = r.file + "|" + std::to_string(r.index) + "|" + std::to_string(lf.lfHeight) + "|" +
                      (r.synth_bold ? "B" : "") + (r.synth_italic ? "I" : "") + (r.symbol ? "S" : "");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto inst = make_instance(r, lf.lfHeight);
    if (inst) cache.emplace(key, inst);
    return inst;
}

}  // namespace gdi
