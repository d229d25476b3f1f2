// Pictures that a DC hands on instead of drawing them (the printer's picture layer puts
// them into the document at their own resolution).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/gdi.h"

namespace gdi {

// A DIB picture as StretchDIBits would place it: `width` x `height` opaque 0xFFRRGGBB
// pixels (top-down rows, `stride` pixels apart) covering `dest` (surface coordinates),
// each target pixel showing the source pixel nearest to its centre.
struct PlacedPicture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    RECT dest{0, 0, 0, 0};
};

// From now on a plain stretched copy (SRCCOPY, not mirrored, wholly inside the picture
// and the DC's clip) is offered to `take` before it is drawn; when `take` returns true
// the DC's pixels are left alone. An empty function stops it.
void set_picture_taker(HDC hdc, std::function<bool(const PlacedPicture&)> take);

}  // namespace gdi
