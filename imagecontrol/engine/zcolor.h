// Colour reduction and palettes (ZColor): the median-cut quantiser, mapping an image
// onto a palette by nearest colour or with Floyd-Steinberg dithering, palette creation
// and the palette realised on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imagecontrol/engine/dib.h"

namespace qz {

// Nearest palette entry of a colour (squared RGB distance, first of equals), exact,
// with a cache for the colours already seen.
class ColorMapper {
  public:
    explicit ColorMapper(const ZPalette& pal);
    int map(int r, int g, int b);
    // Nearest entry to the colour with 6 bits per channel (the centre of its cell):
    // for error diffusion and quantising, where the remaining error is carried on.
    int map_coarse(int r, int g, int b);
    int map(COLORREF c) { return map(GetRValue(c), GetGValue(c), GetBValue(c)); }
    // The entry that holds exactly this colour, or -1.
    int exact(int r, int g, int b) const;

  private:
    int search(int r, int g, int b) const;
    struct Entry {
        int r, g, b, index;
    };
    std::vector<Entry> by_green_;  // entries sorted by green, for a pruned search
    std::vector<uint32_t> cache_key_;
    std::vector<int16_t> cache_val_;
    std::vector<int16_t> coarse_;      // 2^18 cells, -1 until looked up
    std::vector<uint32_t> exact_key_;  // the palette's colours, open addressing
    std::vector<int16_t> exact_val_;
};

// Options of ReduceColors: `optimize` builds the palette from the image's own colours
// (median cut); without it a fixed palette is used (black and white for 2 colours,
// an even grid of reds, greens and blues for 16 to 240). `dither` spreads the
// rounding error (Floyd-Steinberg); `no_bleed` keeps pixels whose colour is in the
// palette exactly as they are, so flat areas take no noise from their neighbours.
struct ReduceOptions {
    bool optimize = true;
    bool dither = false;
    bool no_bleed = false;
};

// The colour count ReduceColors will use for a request: BadColorCount outside 2 to
// 256; without `optimize` a request above 240 becomes 240 and one of 3 to 15 fails
// with TooFewColors; FormatMismatch when an image of 8 bits or fewer has fewer
// possible colours than that.
int reduce_request(const ZImage& img, int colors, bool optimize);

class ZColor {
  public:
    // The image reduced to at most `colors` colours (checked by reduce_request), at
    // the smallest depth of 1, 4 or 8 bits that holds them.
    static ZImage reduce_colors(const ZImage& src, int colors, ReduceOptions opt);
    // A palette of at most n colours for the image (median cut over its histogram;
    // exact when the image has n colours or fewer).
    static ZPalette median_cut(const ZImage& src, int n);
    // The fixed palette of n entries (2: black and white; else a grid of at most n).
    static ZPalette fixed_palette(int n);
    // The image mapped onto `pal` (8 bits per pixel, `pal` as its colour table): by
    // nearest colour, or with error diffusion when `dither` is set.
    static ZImage map_to_palette(const ZImage& src, const ZPalette& pal, bool dither, bool no_bleed = false);
};

// RemapPal and DitherPal: the image on the other image's palette, 8 bits per pixel.
inline ZImage remap_pal(const ZImage& src, const ZPalette& pal) {
    return ZColor::map_to_palette(src, pal, false);
}
inline ZImage dither_pal(const ZImage& src, const ZPalette& pal) {
    return ZColor::map_to_palette(src, pal, true);
}

// CreatePalette: `count` entries from `colors` (red + 256 * green + 65536 * blue).
// BadPaletteCount when count is outside 2 to 256 or the array is shorter;
// TooManyWithStatic when the system's static colours are kept and count > 236.
ZPalette create_palette(int count, std::span<const int32_t> colors, bool keep_static);

// GetPalette: the image's colour table as colours; NotPaletted above 8 bits.
std::vector<int32_t> get_palette(const ZImage& img);
// GetPalColor: the colour of entry `index`; BadArgument outside the palette.
COLORREF get_pal_color(const ZPalette& pal, int index);

// SetScreenPal: the 256-entry palette that realises `pal` on a 256-colour screen.
// With `keep_static` the 20 static colours of the system keep the first and last ten
// places and the palette fills the 236 between them.
ZPalette screen_palette(const ZPalette& pal, bool keep_static = false);
// The screen palette for an image: its own colour table, or for images above 8 bits
// the fixed palette of 240 colours with 16 greys.
ZPalette screen_palette_for(const ZImage& img);

}  // namespace qz
