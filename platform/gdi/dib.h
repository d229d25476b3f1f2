// Device-independent bitmaps: header checks and decoding into 32-bit surfaces, for
// the blits of this layer, for callers that hold DIBs of their own and for BMP files.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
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

// The DIB as a top-down 32-bit surface; null for a bad header or when `bits_size`
// is smaller than the pixel data needs.
std::unique_ptr<Surface> dib_to_surface(const BITMAPINFO* info, const void* bits, size_t bits_size);

// A BMP file, or a packed DIB (header, colour table, pixels in one block, as in the file
// after its 14-byte file header), as read by read_dib_layout (platform/gdi/dib_format.h):
// OS/2 and Windows headers, bit fields, run-length bits. Null when damaged, truncated or
// larger than a surface holds.
std::unique_ptr<Surface> bmp_to_surface(std::span<const uint8_t> data);

// The BMP file at a Linux path, as bmp_to_surface reads it; the rows of a plain 24-bit
// file are read a block at a time into the picture. Null when the file cannot be read or
// does not start with its file header (a bare packed DIB).
// Safe on any thread.
std::unique_ptr<Surface> read_bmp_file(const std::string& linux_path);

}  // namespace gdi
