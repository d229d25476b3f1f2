// Pictures of sixteen colours: the book's 16-colour palette, the mapping of a picture onto
// it and the 4-bit BMP writer.
#pragma once
#include <array>
#include <string>

#include "image.h"

namespace bookc {

// The sixteen colours of the book's 4-bit pictures. The viewer shows a picture under 8 bits
// through a 256-entry table whose first ten entries are black and whose fixed entries hold
// the pure primaries, a grey, a deep blue and a brown; the first ten colours here are those
// fixed ones (and black), the last six survive in their own places, so a 4-bit picture is
// shown in exactly the colours it was drawn in.
const std::array<Rgb, 16>& sixteen_palette();

// Each pixel mapped to the nearest of the sixteen colours, without dithering: flat areas
// stay flat, gradients become bands.
IndexedImage to_sixteen(const Image& img);

// A BI_RGB BMP of 4 bits per pixel: a 16-entry colour table, two pixels a byte (the left one
// in the high half), rows bottom-up and padded to 4 bytes. Throws on an index past 15.
std::string encode_bmp4(const IndexedImage& img);

}  // namespace bookc
