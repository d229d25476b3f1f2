// Fills that window faces draw many of, without the brush objects FillRect and StretchDIBits
// would need, each pixel as those calls draw it.
#pragma once

#include <cstddef>

#include "platform/gdi/gdi.h"

namespace gdi {

// Fills a rectangle (logical coordinates) as FillRect does with a solid brush of `color`.
BOOL fill_solid(HDC hdc, const RECT& rect, COLORREF color);
// Fills each rectangle in turn as fill_solid does, the DC looked up once for all of them.
struct SolidFill {
    RECT rect;
    COLORREF color;
};
BOOL fill_solids(HDC hdc, const SolidFill* fills, size_t count);
// A one-pixel checker over a rectangle (logical coordinates): each pixel as StretchDIBits
// copies it from a 32-bit DIB whose pixel (x, y) of the rectangle is `odd` where x + y + phase
// is odd, else `even`.
BOOL fill_checker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd, int phase);

}  // namespace gdi
