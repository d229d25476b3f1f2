// Image processing used by the control: new images, copies and pastes between images,
// rotation, depth conversion, pixel colours, and the bridge to 32-bit drawing surfaces.
#pragma once

#include <cstdint>

#include "imagecontrol/engine/dib.h"

namespace qz {

// A new image of width x height at `bits` per pixel filled with `color`. Depths of
// 8 bits or fewer get a black colour table; a colour other than 0 becomes the last
// entry (255 for 8 bits) and every pixel takes that entry.
ZImage init_image(int bits, int32_t width, int32_t height, COLORREF color);

// How a pasted piece is combined with the pixels it covers (AssignMode). The values
// are applied to the raw pixel values: palette indices at 8 bits or fewer, colours above.
// Place (2) puts the piece in as it is, like Copy: frames pasted one over the other
// replace each other rather than piling up.
enum class AssignMode : int { Copy = 0, And = 1, Place = 2, Xor = 3 };

// The part of `src` under `sel` as a new image of the selection's size with the
// source's colour table; where the selection reaches past the image the pixels take
// `back_color` (its nearest palette entry at 8 bits or fewer). EmptySelection for a
// selection without area.
ZImage extract(const ZImage& src, const ZImageRect& sel, COLORREF back_color);

// Puts `piece` into `dst` centred on `sel`, clipped to the image, combined by `mode`.
// NoImage when dst is empty, FormatMismatch when the depths differ.
void paste(ZImage& dst, const ZImage& piece, const ZImageRect& sel, AssignMode mode);

// Turns the image clockwise by `degrees`. Multiples of 90 are exact (width and height
// exchanged for 90 and 270, `fill` unused); other angles give the bounding box of the
// turned image with the corners in `fill`.
ZImage rotate(const ZImage& src, double degrees, COLORREF fill);

// The image at a greater or equal depth (4, 8, 16, 24 or 32 bits): colours are kept;
// at 8 bits or fewer the colour table is kept and extended with black.
// BadArgument for another depth or a lower one.
ZImage increase_colors(const ZImage& src, int bits);

// Row y (top-down) as blue, green, red bytes, 3 per pixel, whatever the depth.
void read_row_bgr(const ZImage& img, int32_t y, uint8_t* out);
// The same for the pixels x0 .. x1 - 1 alone (clipped to the image), at their places in `out`.
void read_row_bgr(const ZImage& img, int32_t y, uint8_t* out, int32_t x0, int32_t x1);

// Colour (red + 256 * green + 65536 * blue) of pixel x, y; OutsideImage off the image.
COLORREF get_color(const ZImage& img, int32_t x, int32_t y);

// Bridge to 32-bit drawing surfaces (0xAARRGGBB, alpha 255, rows top-down with
// `stride` bytes each): the control draws on the copy and writes it back.
void to_argb32(const ZImage& img, uint32_t* dst, size_t stride);
// Writes the colours back: a pixel whose colour did not change keeps its stored value, so
// untouched palette indices stay as they were; changed pixels of images of 8 bits or fewer
// take the nearest palette entry.
void from_argb32(ZImage& img, const uint32_t* src, size_t stride);
// The same for the pixels x0 .. x1 - 1 of rows y0 .. y1 - 1 alone (clipped to the image);
// `dst` and `src` are whole-image surfaces.
void to_argb32(const ZImage& img, uint32_t* dst, size_t stride, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1);
void from_argb32(ZImage& img, const uint32_t* src, size_t stride, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1);

// A one-pixel outline of `box` in `color` straight on the pixels, as a solid one-pixel
// pen draws a rectangle on the 32-bit copy and the copy is written back: the rows `top`
// and `bottom` - 1 and the columns `left` and `right` - 1, clipped to the image.
void outline_rect(ZImage& img, const ZImageRect& box, COLORREF color);

}  // namespace qz
