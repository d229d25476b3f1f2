// Shared body of the readers' fuzz targets: any input decodes or fails with an
// engine code; nothing else may happen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagecontrol/engine/image_file.h"

inline int fuzz_decode(qz::ZImage (*decode)(std::span<const uint8_t>), const uint8_t* data, size_t size) {
    // Small limits keep each run fast; the checks are the same as at full size.
    qz::engine_limits().max_bytes = size_t(64) << 20;
    try {
        qz::ZImage img = decode({data, size});
        if (img.width() > 0) (void)img.pixel_color(img.width() - 1, img.height() - 1);
    } catch (const qz::ZEngineError&) {
    }
    return 0;
}
