// The DIB format as bytes, the one reader of it that every decoder of BMP files and packed
// DIBs uses (this layer's, for screen pictures, and the image control's):
//
// - an optional 14-byte file header: "BM", the file size, two reserved words, the offset of
//   the bits;
// - an info header: the 12-byte OS/2 core header (16-bit width and height, planes, bits;
//   3-byte colour entries) or a Windows header of 40 bytes or more (width, height, negative
//   for top-down rows, planes, bits, compression, image size, resolution, colours used;
//   4-byte colour entries);
// - for BI_BITFIELDS, the red, green and blue masks at byte 40 of the info header (inside a
//   longer header, else right after the 40-byte one);
// - the colour table (blue, green, red, reserved), then the bits: rows padded to 4 bytes,
//   bottom-up unless the height is negative, or a run-length stream (RLE8, RLE4).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/gdi.h"

inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;

namespace gdi {

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255. A channel of fewer than 8
// bits widens by repeating its bits (5 bits: v << 3 | v >> 2), so that full scale gives 255
// and every step stays as even as the bits allow; a wider channel keeps its top 8 bits.
class ColorMask {
  public:
    ColorMask() = default;
    explicit ColorMask(uint32_t mask);
    uint32_t mask() const { return mask_; }
    bool operator==(const ColorMask&) const = default;
    uint8_t get(uint32_t pixel) const {
        // 64-bit: a mask may be 32 bits wide.
        return static_cast<uint8_t>(((uint64_t{pixel & mask_} >> shift_) * widen_) >> drop_);
    }

  private:
    uint32_t mask_ = 0;
    int shift_ = 0;
    uint64_t widen_ = 0;  // the channel repeated: v * (1 + 2^bits + 2^(2 bits) + ...)
    int drop_ = 0;        // then cut to 8 bits
};

// The channels of a 16- or 32-bit pixel.
struct ColorMasks {
    ColorMask red, green, blue;
    // The masks of pixels without bit fields: 5-5-5 at 16 bits, 8-8-8 at 32.
    static ColorMasks standard(int bits);
    bool operator==(const ColorMasks&) const = default;
    // The pixel as an opaque 0xFFRRGGBB.
    uint32_t argb(uint32_t pixel) const {
        return 0xFF000000u | (uint32_t{red.get(pixel)} << 16) | (uint32_t{green.get(pixel)} << 8) |
               blue.get(pixel);
    }
};

// What the headers say: the picture's size and depth, the colour table and where the bits
// start.
struct DibLayout {
    int32_t width = 0, height = 0;  // the height as a row count; top_down gives the order
    bool top_down = false;
    int bits = 0;
    DWORD compression = BI_RGB;
    ColorMasks masks;  // of 16- and 32-bit pixels: the bit fields, else the standard ones
    // The colour table as read: `colors` entries of `entry_size` bytes (3 after a core header)
    // in the bytes the headers were read from.
    const uint8_t* table = nullptr;
    int colors = 0;
    size_t entry_size = 4;
    size_t bits_at = 0;  // where the bits start, counted from the first byte read
    size_t stride = 0;   // bytes in one uncompressed row

    bool rle() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    RGBQUAD color(int i) const {
        const uint8_t* e = table + static_cast<size_t>(i) * entry_size;
        return RGBQUAD{e[0], e[1], e[2], 0};
    }
};

// The largest picture a reader takes: a side beyond `max_side` is a damaged header, more
// than `max_pixels` a picture too large to read.
struct DibLimits {
    int64_t max_side = 0;
    int64_t max_pixels = 0;
};

enum class DibRead { Ok, Damaged, TooLarge };

// Reads the headers and the colour table from `head`, the first bytes of a BMP file or packed
// DIB of `total` bytes (or all of it). Damaged: an unknown header or depth, a compression
// that does not go with the depth, run-length rows stored top-down, no colour table where
// one is needed, bits that start inside the headers or past the end, fewer bytes than the
// uncompressed rows need, or `head` ending before the colour table does. A table longer than
// the depth holds gives its first entries; one that the offset of the bits cuts short gives
// the entries before the bits (the others are black).
DibRead read_dib_layout(std::span<const uint8_t> head, size_t total, DibLimits limits, DibLayout& out);

// The run-length bits `stream` (RLE8 or RLE4) of the layout's picture expanded into rows of
// its own depth (8 or 4 bits), bottom-up as the stream stores them: `height` rows of
// `stride` bytes that the caller has zeroed, so pixels the stream skips keep index 0.
// Pixels beyond the picture are dropped. False when the stream ends before its end mark or
// a run reaches past its end.
bool expand_rle(std::span<const uint8_t> stream, const DibLayout& layout, uint8_t* rows, size_t stride);

}  // namespace gdi
