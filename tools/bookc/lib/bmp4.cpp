#include "bmp4.h"

#include <algorithm>
#include <stdexcept>

namespace bookc {

const std::array<Rgb, 16>& sixteen_palette() {
    static const std::array<Rgb, 16> palette = {{
        {0, 0, 0},
        {255, 0, 0},
        {0, 255, 0},
        {255, 255, 0},
        {0, 0, 255},
        {255, 0, 255},
        {0, 255, 255},
        {128, 128, 128},
        {30, 50, 152},
        {144, 79, 28},
        {255, 255, 255},
        {192, 192, 192},
        {34, 110, 50},
        {110, 160, 225},
        {80, 86, 104},
        {200, 220, 240},
    }};
    return palette;
}

IndexedImage to_sixteen(const Image& img) {
    IndexedImage out = IndexedImage::of_size(img.width(), img.height());
    const std::array<Rgb, 16>& pal = sixteen_palette();
    std::copy(pal.begin(), pal.end(), out.palette.begin());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int best = nearest_entry(pal.data(), 16, img.at(x, y), [](int) { return true; });
            out.index[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(best);
        }
    return out;
}

std::string encode_bmp4(const IndexedImage& img) {
    const int stride = ((img.width + 1) / 2 + 3) & ~3;
    std::string s = bmp_headers(img.width, img.height, 4, 16, static_cast<uint32_t>(stride * img.height));
    s += bmp_colour_table(img.palette.data(), 16);
    for (int y = img.height - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < img.width; ++x) {
            const uint8_t v = img.index[static_cast<size_t>(y) * img.width + x];
            if (v > 15) throw std::runtime_error("a 4-bit picture uses colours 0 to 15 only");
            row[static_cast<size_t>(x / 2)] |= static_cast<char>(x % 2 ? v : v << 4);
        }
        s += row;
    }
    return s;
}

}  // namespace bookc
