// Facts about the (emulated) screen that GetDeviceCaps reports. The display backend
// sets them once at start (and tests set them to try other displays).
#pragma once

#include <cstdint>

namespace gdi {

struct ScreenInfo {
    int width = 800;  // pixels
    int height = 600;
    int bits_per_pixel = 32;  // 8 emulates a 256-colour display
    int planes = 1;
    int twips_per_pixel = 15;  // 15 = 96 dpi, 12 = 120 dpi ("large fonts")

    int dpi() const { return twips_per_pixel > 0 ? 1440 / twips_per_pixel : 96; }
};

const ScreenInfo& screen_info();
// Replaces the screen facts. Out-of-range values are clamped to sane ones
// (sizes 1..16384, bits 1..32, planes 1..4, twips per pixel 1..1440).
void set_screen_info(const ScreenInfo& info);

// True while the screen emulates a palette display (8 bits per pixel or fewer):
// colours drawn on window surfaces then snap to the realised system palette.
bool palette_display();

}  // namespace gdi
