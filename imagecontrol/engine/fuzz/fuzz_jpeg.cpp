// Fuzz target of the JPEG reader: any input decodes or fails with an engine code.
#include <cstddef>
#include <cstdint>

#include "imagecontrol/engine/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small limits keep each run fast; the checks are the same as at full size.
    qz::engine_limits().max_bytes = size_t(64) << 20;
    try {
        qz::ZImage img = qz::decode_jpeg({data, size});
        if (img.width() > 0) (void)img.pixel_color(img.width() - 1, img.height() - 1);
    } catch (const qz::ZEngineError&) {
    }
    return 0;
}
