// Fuzz target of the DIB readers: the input is a BMP file or a packed DIB (header, colour
// table or masks, pixels). Decoding never reads outside the input; a picture comes out at
// the size the headers give, whenever they read and their rows are not run-length coded;
// and every DIB the blits' header check accepts, with all its pixel data behind it, comes out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/fuzz/fuzz_check.h"

using gdi_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the input's bytes on the heap, so a read past them is caught.
    std::vector<uint8_t> input(data, data + size);
    auto surface = gdi::bmp_to_surface(input);

    gdi::DibLayout layout;
    const gdi::DibLimits limits{gdi::Surface::kMaxSide, gdi::Surface::kMaxPixels};
    const bool read = gdi::read_dib_layout(input, input.size(), limits, layout) == gdi::DibRead::Ok;
    if (surface) {
        check(read);
        check(surface->width() == layout.width && surface->height() == layout.height);
        // Every pixel comes out opaque.
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) check((surface->row(y)[x] >> 24) == 0xFF);
    } else {
        check(!read || layout.rle());
    }

    // The blits' header checks on their own, on an aligned copy with room for the largest
    // header, masks and colour table behind it (what dib_header_ok may look at).
    std::vector<uint8_t> head(124 + 12 + 256 * 4, 0);
    std::memcpy(head.data(), data, std::min(size, head.size()));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(head.data());
    if (!gdi::dib_header_ok(info)) return 0;
    size_t image = gdi::dib_image_size(info->bmiHeader);
    check(image > 0 && image % 4 == 0);
    size_t offset = gdi::dib_header_bytes(info);
    bool complete = size >= sizeof(BITMAPINFOHEADER) && offset <= size && size - offset >= image;
    if (complete) check(static_cast<bool>(surface));
    return 0;
}
