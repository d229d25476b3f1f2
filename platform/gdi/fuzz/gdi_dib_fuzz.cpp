// Fuzz target of the DIB reader: the input is a packed DIB (header, colour table or
// masks, pixels). Decoding never reads outside the input, and a header that is accepted
// gives a surface of the header's size exactly when the pixel data is all there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/fuzz/fuzz_check.h"

using gdi_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the input's bytes on the heap, so a read past them is caught.
    std::vector<uint8_t> input(data, data + size);
    auto surface = gdi::packed_dib_to_surface(input.data(), input.size());

    // The header checks on their own, on an aligned copy with room for the largest
    // header, masks and colour table behind it (what dib_header_ok may look at).
    std::vector<uint8_t> head(124 + 12 + 256 * 4, 0);
    std::memcpy(head.data(), data, std::min(size, head.size()));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(head.data());
    bool header_ok = gdi::dib_header_ok(info);
    if (!header_ok) {
        check(!surface);
        return 0;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    size_t image = gdi::dib_image_size(h);
    check(image > 0 && image % 4 == 0);
    size_t offset = gdi::dib_header_bytes(info);
    bool complete = size >= sizeof(BITMAPINFOHEADER) && offset <= size && size - offset >= image;
    check(static_cast<bool>(surface) == complete);
    if (surface) {
        check(surface->width() == h.biWidth);
        check(surface->height() == (h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight));
        // Every pixel comes out opaque.
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) check((surface->row(y)[x] >> 24) == 0xFF);
    }
    return 0;
}
