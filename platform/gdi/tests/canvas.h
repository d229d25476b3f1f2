// A small white surface with a DC on it, pixel helpers and a small picture for the drawing tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/gdi/dc.h"

namespace gdi::test {

struct Canvas {
    Surface surface;
    HDC dc;
    // A screen surface (a window's backing store) unless `picture`.
    Canvas(int w, int h, bool picture = false) : surface(w, h), dc(create_surface_dc(&surface)) {
        surface.set_palette_device(!picture);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    }
    ~Canvas() { DeleteDC(dc); }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // One character per pixel of a row: '#' for `ink`, '.' for white, '?' otherwise.
    std::string row(int y, COLORREF ink = 0) const {
        std::string s;
        for (int x = 0; x < surface.width(); ++x) {
            COLORREF c = at(x, y);
            s += c == ink ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
        }
        return s;
    }
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) n += at(x, y) == c;
        return n;
    }
};

// A 2 x 2 DIB for StretchDIBits: red, green / blue, black, or all of one colour.
struct SmallDib {
    BITMAPINFOHEADER h{};
    uint32_t px[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000};
    SmallDib() {
        h.biSize = sizeof h;
        h.biWidth = 2;
        h.biHeight = 2;
        h.biPlanes = 1;
        h.biBitCount = 32;
    }
    explicit SmallDib(uint32_t colour) : SmallDib() { std::fill(std::begin(px), std::end(px), colour); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(&h); }
};

}  // namespace gdi::test
