#include "platform/gdi/icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/tests/canvas.h"

using gdi::test::Canvas;

namespace {

void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    std::memcpy(v.data() + at, &x, 2);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    std::memcpy(v.data() + at, &x, 4);
}

// A 4 x 4 icon (type 1) or cursor (type 2) file, 4 bits per pixel: colour index 1 is
// red; the left half is transparent (AND 1, XOR 0), the right half red (AND 0).
// Row 0 has its pixel 3 set to "invert" (AND 1 with colour white).
std::vector<uint8_t> make_ico(uint16_t type, uint16_t hot_x = 0, uint16_t hot_y = 0) {
    const int w = 4, h = 4;
    const size_t xor_stride = 4, and_stride = 4;
    size_t image = 40 + 16 * 4 + xor_stride * h + and_stride * h;
    std::vector<uint8_t> f(6 + 16 + image, 0);
    put16(f, 2, type);
    put16(f, 4, 1);
    f[6] = w;
    f[7] = h;
    put16(f, 6 + 4, type == 2 ? hot_x : 1);
    put16(f, 6 + 6, type == 2 ? hot_y : 4);
    put32(f, 6 + 8, static_cast<uint32_t>(image));
    put32(f, 6 + 12, 22);
    size_t b = 22;
    put32(f, b, 40);
    put32(f, b + 4, w);
    put32(f, b + 8, 2 * h);
    put16(f, b + 12, 1);
    put16(f, b + 14, 4);
    // Colour table: 0 black, 1 red, 2 white.
    f[b + 40 + 4 * 1 + 2] = 255;
    f[b + 40 + 4 * 2 + 0] = f[b + 40 + 4 * 2 + 1] = f[b + 40 + 4 * 2 + 2] = 255;
    size_t xor_bits = b + 40 + 64, and_bits = xor_bits + xor_stride * h;
    for (int y = 0; y < h; ++y) {
        int file_row = h - 1 - y;                        // bottom-up
        f[xor_bits + xor_stride * file_row + 1] = 0x11;  // pixels 2, 3 red
        f[and_bits + and_stride * file_row] = 0xC0;      // pixels 0, 1 transparent
    }
    // Top row, pixel 3: AND 1, XOR white -> inverts the screen.
    f[xor_bits + xor_stride * (h - 1) + 1] = 0x12;
    f[and_bits + and_stride * (h - 1)] = 0xD0;
    return f;
}

TEST(Icons, DrawIconAppliesAndThenXorMasks) {
    auto data = make_ico(1);
    HICON icon = gdi::icon_from_file_data(data.data(), data.size());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdi::icon_size(icon).cx, 4);
    EXPECT_FALSE(gdi::is_cursor(icon));
    Canvas c(8, 8);
    RECT back{0, 0, 8, 8};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(c.dc, &back, blue);
    ASSERT_TRUE(DrawIcon(c.dc, 2, 2, icon));
    EXPECT_EQ(c.at(2, 3), RGB(0, 0, 200));     // transparent
    EXPECT_EQ(c.at(4, 3), RGB(255, 0, 0));     // opaque red
    EXPECT_EQ(c.at(5, 2), RGB(255, 255, 55));  // inverted blue
    EXPECT_EQ(c.at(6, 3), RGB(0, 0, 200));     // outside the icon
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(c.dc, 0, 0, icon));
    DeleteObject(blue);
}

TEST(Icons, CursorFilesKeepTheirHotSpot) {
    auto data = make_ico(2, 3, 1);
    HICON cursor = gdi::icon_from_file_data(data.data(), data.size());
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(gdi::is_cursor(cursor));
    EXPECT_EQ(gdi::icon_hotspot(cursor).x, 3);
    EXPECT_EQ(gdi::icon_hotspot(cursor).y, 1);
    DestroyIcon(cursor);
}

TEST(Icons, DamagedFilesAreRefused) {
    auto good = make_ico(1);
    struct Case {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    } cases[] = {
        {"truncated image", [](std::vector<uint8_t>& f) { f.resize(f.size() - 5); }},
        {"bad type", [](std::vector<uint8_t>& f) { f[2] = 7; }},
        {"no images", [](std::vector<uint8_t>& f) { f[4] = 0; }},
        {"offset past end", [](std::vector<uint8_t>& f) { put32(f, 6 + 12, 0x7FFFFFF0); }},
        {"bit count 3", [](std::vector<uint8_t>& f) { put16(f, 22 + 14, 3); }},
        {"odd height", [](std::vector<uint8_t>& f) { put32(f, 22 + 8, 7); }},
        {"huge", [](std::vector<uint8_t>& f) { put32(f, 22 + 4, 100000); }},
        {"PNG larger than an icon",
         [](std::vector<uint8_t>& f) {
             const uint8_t png[24] = {
                 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0,    13,
                 'I',  'H', 'D', 'R', 0,    0,    0x13, 0x88, 0, 0, 0x13, 0x88};  // 5000 x 5000
             std::memcpy(f.data() + 22, png, sizeof png);
         }},
    };
    for (const Case& k : cases) {
        auto f = good;
        k.spoil(f);
        EXPECT_EQ(gdi::icon_from_file_data(f.data(), f.size()), nullptr) << k.what;
    }
    EXPECT_EQ(gdi::icon_from_file_data(nullptr, 0), nullptr);
    EXPECT_EQ(gdi::load_icon_file("/nonexistent/hand.cur"), nullptr);
}

TEST(Icons, CreateIconIndirectFromMaskAndColourBitmaps) {
    Canvas c(4, 4);
    HDC mem = CreateCompatibleDC(c.dc);
    HBITMAP mask = CreateCompatibleBitmap(c.dc, 2, 1), color = CreateCompatibleBitmap(c.dc, 2, 1);
    HGDIOBJ old = SelectObject(mem, mask);
    SetPixel(mem, 0, 0, RGB(255, 255, 255));
    SelectObject(mem, color);
    SetPixel(mem, 1, 0, RGB(0, 128, 0));
    SelectObject(mem, old);
    ICONINFO info;
    info.hbmMask = mask;
    info.hbmColor = color;
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    DrawIcon(c.dc, 0, 0, icon);
    EXPECT_EQ(c.at(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(c.at(1, 0), RGB(0, 128, 0));
    DestroyIcon(icon);
    DeleteDC(mem);
    DeleteObject(mask);
    DeleteObject(color);
}

}  // namespace
