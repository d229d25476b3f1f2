// STAND-IN until the popup menus are built (replaced by the menus' icon form menuicons):
// the 32 x 32 icon of a book for the search window, element 0 for the whole collection,
// c for book c, 32 for the update articles.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// The icon menuicon(index), made once: a coloured square; null outside 0 .. 32.
HICON menu_icon(int16_t index);
