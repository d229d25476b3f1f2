// PNG files of surfaces, and surface comparison for tests and the test harness.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"

namespace gdi {

// Writes the surface as a PNG file; false when it cannot be written.
bool save_png(const Surface& surface, const std::string& path);
// The surface as the bytes of an opaque PNG file; empty when it cannot be encoded.
std::vector<uint8_t> encode_png(const Surface& surface);
// Reads a PNG file into a new surface; null when missing, damaged or too large.
std::unique_ptr<Surface> load_png(const std::string& path);

struct SurfaceDiff {
    bool same_size = false;
    int max_channel_diff = 0;  // largest difference of one colour channel
    int64_t pixels_over = 0;   // pixels with a channel differing by more than the tolerance
};

// Compares colour channels (alpha is ignored: drawn pixels are opaque).
SurfaceDiff diff_surfaces(const Surface& a, const Surface& b, int tolerance);
// True when the sizes match and no channel differs by more than `tolerance`.
bool compare_surfaces(const Surface& a, const Surface& b, int tolerance);

}  // namespace gdi
