// The emulated system palette of a palette display (8 bits per pixel): 20 static
// colours and the entries of the last realised foreground palette.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi {

// The 256 entries of the system palette as last realised.
std::vector<PALETTEENTRY> system_palette();
// Back to the 20 static colours only (tests, display start).
void reset_system_palette();

}  // namespace gdi
