// Small helpers of the engine's tests: images made in code and checks on codes.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "imagecontrol/engine/dib.h"

namespace qz::test {

// An image whose colour at x, y is f(x, y) (depth <= 8: f gives the index).
inline ZImage make(int bits, int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& f) {
    ZImage img;
    img.create(w, h, bits);
    for (int i = 0; i < img.color_count(); ++i)
        img.color_table()[i] = to_dibcolor(RGB(i * 37 % 256, i * 91 % 256, i * 13 % 256));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) img.set_pixel_index(x, y, f(x, y));
    return img;
}

// A smooth photo-like picture: gradients with a soft disc.
inline ZImage photo(int32_t w, int32_t h) {
    return make(24, w, h, [w, h](int32_t x, int32_t y) {
        const int dx = x - w / 2, dy = y - h / 2;
        const bool disc = dx * dx + dy * dy < (h / 3) * (h / 3);
        const int r = (x * 255 / w + (disc ? 60 : 0)) % 256;
        const int g = y * 255 / h;
        const int b = ((x + y) * 255 / (w + h) + (disc ? 0 : 40)) % 256;
        return static_cast<uint32_t>(RGB(r, g, b));
    });
}

inline bool same_pixels(const ZImage& a, const ZImage& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x)
            if (a.pixel_color(x, y) != b.pixel_color(x, y)) return false;
    return true;
}

// True when every byte of every row past the first `used` bytes (the row padding, and what
// a reader leaves unwritten) is zero.
inline bool rows_zero_past(const ZImage& img, size_t used) {
    for (int32_t r = 0; r < img.height(); ++r)
        for (size_t i = used; i < img.stride(); ++i)
            if (img.dib_row(r)[i] != 0) return false;
    return true;
}

// The engine code that f raises, Ok when it returns.
inline EngineCode code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ZEngineError& e) {
        return e.code();
    }
    return EngineCode::Ok;
}

}  // namespace qz::test
