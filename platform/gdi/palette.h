// The emulated system palette of a palette display (8 bits per pixel): 20 static
// colours and the entries of the last realised foreground palette.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi {

// The 256 entries of the system palette as last realised.
std::vector<PALETTEENTRY> system_palette();
// Back to the 20 static colours only (tests, display start).
void reset_system_palette();
// Counts the changes of the system palette: the window layer repaints every window (as
// windows did on a palette change) when it moves on.
unsigned system_palette_generation();
// Every pixel of `area` of a screen picture to its nearest system palette entry: what a
// palette display shows (edges of smoothed text, frames and the desktop included).
void map_to_system_palette(Surface& screen, const RECT& area);

}  // namespace gdi
