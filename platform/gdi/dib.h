// Device-independent bitmaps: header checks and decoding into 32-bit surfaces, for
// the blits of this layer and for callers that hold DIBs of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi {

// Whether a DIB header (with the colour table or masks after it) is one this layer
// draws: header size 40/52/56/108/124, width and height within the surface limits
// (height negative = top-down), one plane, 1/4/8/16/24/32 bits, BI_RGB or (16 and
// 32 bits) BI_BITFIELDS with non-zero masks, a colour table no larger than the bit
// count allows. `why` receives the reason for a refusal.
bool dib_header_ok(const BITMAPINFO* info, std::string* why = nullptr);

// Bytes per row (rows are padded to 4 bytes) and bytes of pixel data; 0 for a bad header.
size_t dib_stride(const BITMAPINFOHEADER& h);
size_t dib_image_size(const BITMAPINFOHEADER& h);

// Bytes of header plus colour table (or masks) before the pixel data of a packed DIB.
size_t dib_header_bytes(const BITMAPINFO* info, UINT usage = DIB_RGB_COLORS);

// One row of 24-bit pixels (blue, green, red bytes) as opaque 32-bit pixels.
void bgr24_row_to_argb(const uint8_t* in, uint32_t* out, int width);

// The DIB as a top-down 32-bit surface; null for a bad header or when `bits_size`
// is smaller than the pixel data needs.
std::unique_ptr<Surface> dib_to_surface(const BITMAPINFO* info, const void* bits, size_t bits_size);

// A packed DIB (header, colour table, pixels in one block, as in a .bmp file after
// its 14-byte file header); null when damaged or truncated.
std::unique_ptr<Surface> packed_dib_to_surface(const void* data, size_t size);

}  // namespace gdi
