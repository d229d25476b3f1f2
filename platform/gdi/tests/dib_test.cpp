#include "platform/gdi/dib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/picture_taker.h"
#include "platform/gdi/png.h"
#include "platform/gdi/tests/canvas.h"

using gdi::test::Canvas;

namespace {

// A DIB built in memory: header, colour table (or masks) and rows.
struct Dib {
    std::vector<uint8_t> head = std::vector<uint8_t>(40 + 256 * 4);
    std::vector<uint8_t> bits;
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(head.data()); }
    BITMAPINFOHEADER& h() { return info()->bmiHeader; }

    Dib(int w, int height, int bpp) {
        h() = BITMAPINFOHEADER{};
        h().biWidth = w;
        h().biHeight = height;
        h().biBitCount = static_cast<WORD>(bpp);
        bits.assign(gdi::dib_stride(h()) * static_cast<size_t>(height < 0 ? -height : height), 0);
    }
    void color(int i, COLORREF c) {
        RGBQUAD q{static_cast<BYTE>(GetBValue(c)), static_cast<BYTE>(GetGValue(c)),
                  static_cast<BYTE>(GetRValue(c)), 0};
        std::memcpy(head.data() + 40 + 4 * i, &q, 4);
    }
    // Row r counted from the top of the picture, whatever the storage order.
    uint8_t* row(int r) {
        int rows = h().biHeight < 0 ? -h().biHeight : h().biHeight;
        return bits.data() + gdi::dib_stride(h()) * static_cast<size_t>(h().biHeight < 0 ? r : rows - 1 - r);
    }
};

// A 2 x 2 picture: red, green / blue, white, in each pixel format.
Dib make_quad(int bpp, bool top_down, bool bitfields = false) {
    Dib d(2, top_down ? -2 : 2, bpp);
    const COLORREF px[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}};
    if (bpp <= 8) {
        for (int i = 0; i < 4; ++i) d.color(i, px[i / 2][i % 2]);
        d.h().biClrUsed = bpp == 1 ? 0 : 4;
    }
    if (bitfields) d.h().biCompression = BI_BITFIELDS;
    for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 2; ++x) {
            COLORREF c = px[r][x];
            int idx = r * 2 + x;
            uint8_t* p = d.row(r);
            switch (bpp) {
                case 1:
                    // Two colours only: index 0 red, 1 green; white and blue stand in as 1 and 0.
                    if (idx % 2) p[0] |= static_cast<uint8_t>(0x80 >> x);
                    break;
                case 4:
                    p[0] |= static_cast<uint8_t>(idx << (x ? 0 : 4));
                    break;
                case 8:
                    p[x] = static_cast<uint8_t>(idx);
                    break;
                case 16: {
                    uint16_t v =
                        bitfields ? static_cast<uint16_t>(((GetRValue(c) >> 3) << 11) |
                                                          ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3))
                                  : static_cast<uint16_t>(((GetRValue(c) >> 3) << 10) |
                                                          ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
                    std::memcpy(p + 2 * x, &v, 2);
                    break;
                }
                case 24:
                    p[3 * x] = GetBValue(c);
                    p[3 * x + 1] = GetGValue(c);
                    p[3 * x + 2] = GetRValue(c);
                    break;
                case 32:
                    p[4 * x] = GetBValue(c);
                    p[4 * x + 1] = GetGValue(c);
                    p[4 * x + 2] = GetRValue(c);
                    break;
            }
        }
    }
    if (bitfields) {
        uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
        if (bpp == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
        std::memcpy(d.head.data() + 40, masks, sizeof masks);
    }
    return d;
}

TEST(Dib, EveryFormatAndRowOrderDrawsUpright) {
    struct Case {
        int bpp;
        bool bitfields;
    } cases[] = {{4, false}, {8, false}, {16, false}, {16, true}, {24, false}, {32, false}, {32, true}};
    for (const Case& k : cases) {
        for (bool top_down : {false, true}) {
            Dib d = make_quad(k.bpp, top_down, k.bitfields);
            Canvas c(4, 4);
            ASSERT_EQ(
                StretchDIBits(c.dc, 1, 1, 2, 2, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY),
                2)
                << k.bpp << " " << top_down;
            EXPECT_EQ(c.at(1, 1), RGB(255, 0, 0)) << k.bpp << " " << top_down;
            EXPECT_EQ(c.at(2, 1), RGB(0, 255, 0)) << k.bpp << " " << top_down;
            EXPECT_EQ(c.at(1, 2), RGB(0, 0, 255)) << k.bpp << " " << top_down;
            EXPECT_EQ(c.at(2, 2), RGB(255, 255, 255)) << k.bpp << " " << top_down;
            EXPECT_EQ(c.at(0, 0), RGB(255, 255, 255));
        }
    }
}

TEST(Dib, OneBitUsesItsTwoColourTable) {
    Dib d = make_quad(1, false);
    Canvas c(2, 2);
    StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.at(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(c.at(0, 1), RGB(255, 0, 0));
}

TEST(Dib, StretchingPicksNearestPixelsAndMirrorsOnNegativeSizes) {
    Dib d = make_quad(24, false);
    Canvas c(8, 8);
    StretchDIBits(c.dc, 0, 0, 8, 8, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.at(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(c.at(4, 3), RGB(0, 255, 0));
    EXPECT_EQ(c.at(3, 4), RGB(0, 0, 255));
    EXPECT_EQ(c.at(7, 7), RGB(255, 255, 255));
    Canvas m(2, 2);
    StretchDIBits(m.dc, 2, 0, -2, 2, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(m.at(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(m.at(1, 0), RGB(255, 0, 0));
}

TEST(Dib, BottomUpSourceRectangleCountsFromTheBottom) {
    Dib d = make_quad(24, false);
    Canvas c(1, 1);
    // Source (0, 0) 1 x 1 of a bottom-up DIB is its bottom-left pixel: blue.
    StretchDIBits(c.dc, 0, 0, 1, 1, 0, 0, 1, 1, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));
}

TEST(Dib, SetDIBitsToDeviceCopiesBandsOneToOne) {
    Dib d = make_quad(32, false);
    Canvas c(3, 3);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 1, 1, 2, 2, 0, 0, 0, 2, d.bits.data(), d.info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(c.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.at(2, 2), RGB(255, 255, 255));
    // Only the bottom scan line given: the top row stays untouched.
    Canvas b(2, 2);
    EXPECT_EQ(SetDIBitsToDevice(b.dc, 0, 0, 2, 2, 0, 0, 0, 1, d.bits.data(), d.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(b.at(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(b.at(0, 0), RGB(255, 255, 255));
}

TEST(Dib, PaletteColoursIndexTheSelectedPalette) {
    Dib d(1, 1, 8);
    d.h().biClrUsed = 1;
    uint16_t index = 1;
    std::memcpy(d.head.data() + 40, &index, 2);
    d.bits[0] = 0;
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = PALETTEENTRY{1, 2, 3, 0};
    lp->palPalEntry[1] = PALETTEENTRY{40, 50, 60, 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, nullptr);
    Canvas c(1, 1);
    HPALETTE old = SelectPalette(c.dc, pal, 0);
    StretchDIBits(c.dc, 0, 0, 1, 1, 0, 0, 1, 1, d.bits.data(), d.info(), DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(c.at(0, 0), RGB(40, 50, 60));
    SelectPalette(c.dc, old, 0);
    DeleteObject(pal);
}

TEST(Dib, DamagedHeadersAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -5; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"huge", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 100000; }},
        {"bit count 3", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"table too large", [](BITMAPINFOHEADER& h) { h.biClrUsed = 300; }},
        {"header size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"run-length", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
        {"image size too small", [](BITMAPINFOHEADER& h) { h.biSizeImage = 1; }},
    };
    for (const Case& k : cases) {
        Dib d = make_quad(8, false);
        k.spoil(d.h());
        std::string why;
        EXPECT_FALSE(gdi::dib_header_ok(d.info(), &why)) << k.what;
        EXPECT_FALSE(why.empty()) << k.what;
        Canvas c(2, 2);
        EXPECT_EQ(
            StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY), 0)
            << k.what;
        EXPECT_EQ(gdi::dib_to_surface(d.info(), d.bits.data(), d.bits.size()), nullptr) << k.what;
    }
    Dib ok = make_quad(8, false);
    EXPECT_EQ(gdi::dib_to_surface(ok.info(), ok.bits.data(), ok.bits.size() - 1), nullptr);  // truncated
    Canvas c(2, 2);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, ok.info(), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(Dib, WideColourMasksScaleToFullIntensity) {
    // 32-bit bit fields whose red mask is 28 bits wide: all ones is full red.
    Dib d(2, 1, 32);
    d.h().biCompression = BI_BITFIELDS;
    const uint32_t masks[3] = {0xFFFFFFF0u, 0x0000000Cu, 0x00000003u};
    std::memcpy(d.head.data() + 40, masks, sizeof masks);
    const uint32_t px[2] = {0xFFFFFFFFu, 0x80000000u};
    std::memcpy(d.bits.data(), px, sizeof px);
    auto s = gdi::dib_to_surface(d.info(), d.bits.data(), d.bits.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->row(0)[0], 0xFFFFFFFFu);
    EXPECT_EQ(s->row(0)[1], 0xFF800000u);
}

TEST(Dib, PackedDibDecodesAndTruncationFails) {
    Dib d = make_quad(8, false);
    size_t head = gdi::dib_header_bytes(d.info());
    std::vector<uint8_t> packed(d.head.begin(), d.head.begin() + static_cast<long>(head));
    packed.insert(packed.end(), d.bits.begin(), d.bits.end());
    auto s = gdi::bmp_to_surface(packed);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->row(0)[0], 0xFFFF0000u);
    EXPECT_EQ(s->row(1)[1], 0xFFFFFFFFu);
    for (size_t cut : {size_t{0}, size_t{10}, head, packed.size() - 1})
        EXPECT_EQ(gdi::bmp_to_surface({packed.data(), cut}), nullptr) << cut;
}

TEST(Blit, RasterOperationsCombineSourceAndDestination) {
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {{SRCCOPY, RGB(0x0F, 0xF0, 0x33)},
                 {SRCAND, RGB(0x0F & 0x55, 0xF0 & 0x55, 0x33 & 0x55)},
                 {SRCPAINT, RGB(0x0F | 0x55, 0xF0 | 0x55, 0x33 | 0x55)},
                 {SRCINVERT, RGB(0x0F ^ 0x55, 0xF0 ^ 0x55, 0x33 ^ 0x55)}};
    for (const Case& k : cases) {
        Canvas dst(2, 2);
        HDC mem = CreateCompatibleDC(dst.dc);
        HBITMAP bmp = CreateCompatibleBitmap(dst.dc, 2, 2);
        HGDIOBJ old = SelectObject(mem, bmp);
        SetPixel(mem, 1, 1, RGB(0x0F, 0xF0, 0x33));
        SetPixel(dst.dc, 0, 0, RGB(0x55, 0x55, 0x55));
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, mem, 1, 1, k.rop));
        EXPECT_EQ(dst.at(0, 0), k.expected) << std::hex << k.rop;
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
    }
}

TEST(Blit, TransparentSpriteWithMaskAndImage) {
    // The classic mask blit: AND with a white-background mask, then OR the image.
    Canvas dst(2, 1);
    SetPixel(dst.dc, 0, 0, RGB(10, 20, 30));
    SetPixel(dst.dc, 1, 0, RGB(10, 20, 30));
    HDC mem = CreateCompatibleDC(dst.dc);
    HBITMAP mask = CreateCompatibleBitmap(dst.dc, 2, 1), image = CreateCompatibleBitmap(dst.dc, 2, 1);
    HGDIOBJ old = SelectObject(mem, mask);
    SetPixel(mem, 0, 0, RGB(255, 255, 255));  // transparent
    SetPixel(mem, 1, 0, 0);                   // opaque
    BitBlt(dst.dc, 0, 0, 2, 1, mem, 0, 0, SRCAND);
    SelectObject(mem, image);
    SetPixel(mem, 0, 0, 0);
    SetPixel(mem, 1, 0, RGB(200, 0, 0));
    BitBlt(dst.dc, 0, 0, 2, 1, mem, 0, 0, SRCPAINT);
    EXPECT_EQ(dst.at(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(dst.at(1, 0), RGB(200, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mask);
    DeleteObject(image);
}

TEST(Blit, StretchBltAndOverlappingScroll) {
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x) SetPixel(c.dc, x, 0, RGB(x * 10, 0, 0));
    // Scroll left by one inside the same surface: the source is read before writing.
    BitBlt(c.dc, 0, 0, 5, 1, c.dc, 1, 0, SRCCOPY);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.at(x, 0), RGB((x + 1) * 10, 0, 0));
    Canvas big(4, 2);
    StretchBlt(big.dc, 0, 0, 4, 2, c.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(big.at(1, 1), RGB(10, 0, 0));
    EXPECT_EQ(big.at(2, 0), RGB(20, 0, 0));
    EXPECT_FALSE(BitBlt(big.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(big.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(big.at(0, 0), COLORREF{0});
}

// A plain copy between two surfaces takes each pixel made opaque, whatever its alpha, over
// exactly the copied rows and columns: widths around the eight pixels copied at once.
TEST(Blit, PlainCopiesMakeEveryPixelOpaqueOverExactlyTheirArea) {
    Canvas src(48, 3, true);
    src.surface.flush();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 48; ++x) src.surface.row(y)[x] = (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) << 8);
    src.surface.mark_dirty();
    for (int w : {1, 7, 8, 9, 16, 17, 23, 40}) {
        Canvas dst(48, 3, true);
        ASSERT_TRUE(BitBlt(dst.dc, 2, 1, w, 2, src.dc, 3, 0, SRCCOPY));
        dst.surface.flush();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool copied = y >= 1 && x >= 2 && x < 2 + w;
                const uint32_t expected = copied ? src.surface.row(y - 1)[x + 1] | 0xFF000000u : 0xFFFFFFFFu;
                ASSERT_EQ(dst.surface.row(y)[x], expected) << "width " << w << " at " << x << ", " << y;
            }
    }
}

TEST(Png, SavedSurfaceReadsBackEqual) {
    Canvas c(5, 4);
    SetPixel(c.dc, 2, 2, RGB(1, 2, 3));
    std::string path = ::testing::TempDir() + "gdi_png_test_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(gdi::save_png(c.surface, path));
    auto back = gdi::load_png(path);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(gdi::compare_surfaces(c.surface, *back, 0));
    SetPixel(c.dc, 0, 0, RGB(250, 255, 255));
    EXPECT_FALSE(gdi::compare_surfaces(c.surface, *back, 2));
    EXPECT_TRUE(gdi::compare_surfaces(c.surface, *back, 5));
    gdi::SurfaceDiff d = gdi::diff_surfaces(c.surface, *back, 2);
    EXPECT_EQ(d.pixels_over, 1);
    EXPECT_EQ(d.max_channel_diff, 5);
    gdi::Surface other(4, 4);
    EXPECT_FALSE(gdi::compare_surfaces(c.surface, other, 255));
    EXPECT_EQ(gdi::load_png(::testing::TempDir() + "missing.png"), nullptr);
    std::remove(path.c_str());
}

}  // namespace

namespace {

// A picture whose every pixel has its own colour, in 8, 24 or 32 bits.
Dib make_numbered(int w, int h, int bpp, bool top_down) {
    Dib d(w, top_down ? -h : h, bpp);
    auto colour = [](int x, int y) { return RGB(20 * x + 5, 30 * y + 7, 11 * (x + y) + 3); };
    if (bpp == 8) d.h().biClrUsed = static_cast<DWORD>(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = colour(x, y);
            uint8_t* p = d.row(y);
            if (bpp == 8) {
                d.color(y * w + x, c);
                p[x] = static_cast<uint8_t>(y * w + x);
            } else {
                int n = bpp / 8;
                p[n * x] = GetBValue(c);
                p[n * x + 1] = GetGValue(c);
                p[n * x + 2] = GetRValue(c);
            }
        }
    return d;
}

}  // namespace

// Drawn one to one, each row of the picture lands on the canvas as it is: parts of the
// source rectangle outside the picture, and of the target outside the canvas or the clip,
// leave the canvas alone.
TEST(Dib, OneToOneCopiesMatchThePicturePixelByPixel) {
    const int W = 5, H = 4;
    struct Case {
        int x, y, w, h, sx, sy;
        bool clip;
    } cases[] = {{1, 1, 5, 4, 0, 0, false},  {0, 0, 3, 2, 1, 1, false}, {-2, 3, 5, 4, 0, 0, false},
                 {2, 0, 4, 3, -1, 2, false}, {0, 0, 5, 4, 0, 0, true},  {1, 2, 6, 5, 2, -1, true}};
    for (int bpp : {8, 24, 32}) {
        for (bool top_down : {false, true}) {
            Dib d = make_numbered(W, H, bpp, top_down);
            for (const Case& k : cases) {
                Canvas c(8, 7, true);
                const int saved = SaveDC(c.dc);
                if (k.clip) IntersectClipRect(c.dc, 1, 1, 4, 5);
                StretchDIBits(c.dc, k.x, k.y, k.w, k.h, k.sx, k.sy, k.w, k.h, d.bits.data(), d.info(),
                              DIB_RGB_COLORS, SRCCOPY);
                RestoreDC(c.dc, saved);
                // The source rectangle's top row, counted from the picture's top.
                const int top = top_down ? k.sy : H - (k.sy + k.h);
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const int px = k.sx + (x - k.x), py = top + (y - k.y);
                        const bool drawn = x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + k.h &&
                                           px >= 0 && px < W && py >= 0 && py < H &&
                                           (!k.clip || (x >= 1 && x < 4 && y >= 1 && y < 5));
                        const COLORREF want =
                            drawn ? RGB(20 * px + 5, 30 * py + 7, 11 * (px + py) + 3) : RGB(255, 255, 255);
                        EXPECT_EQ(c.at(x, y), want) << bpp << " top-down " << top_down << " case "
                                                    << (&k - cases) << " at " << x << "," << y;
                    }
            }
        }
    }
}

// Stretched, each target pixel takes the source pixel nearest its centre; rows taken from
// the same source row match, source pixels outside the picture leave the canvas alone, and
// a raster operation other than a copy combines each pixel with the canvas.
TEST(Dib, StretchedCopiesPickTheNearestPixelOfEachRow) {
    const int W = 5, H = 4;
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
        DWORD rop;
    } cases[] = {{0, 0, 8, 7, 0, 0, 5, 4, SRCCOPY},    {1, 0, 7, 6, -1, 1, 4, 4, SRCCOPY},
                 {7, 1, -6, 5, 1, 0, 4, 3, SRCCOPY},   {0, 0, 2, 2, 0, 0, 5, 4, SRCCOPY},
                 {-3, -2, 11, 9, 2, 1, 3, 3, SRCCOPY}, {0, 0, 8, 7, 0, 0, 5, 4, SRCINVERT},
                 {1, 1, 6, 5, 0, -1, 5, 6, SRCCOPY}};
    for (int bpp : {8, 24, 32}) {
        for (bool top_down : {false, true}) {
            Dib d = make_numbered(W, H, bpp, top_down);
            for (const Case& k : cases) {
                Canvas c(8, 7, true);
                StretchDIBits(c.dc, k.x, k.y, k.w, k.h, k.sx, k.sy, k.sw, k.sh, d.bits.data(), d.info(),
                              DIB_RGB_COLORS, k.rop);
                const int left = std::min(k.x, k.x + k.w), aw = std::abs(k.w);
                const int top = top_down ? k.sy : H - (k.sy + k.sh);
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const int i = x - left, j = y - k.y;
                        const int u = (2 * i + 1) * k.sw / (2 * aw), v = (2 * j + 1) * k.sh / (2 * k.h);
                        const int px = k.sx + (k.w < 0 ? k.sw - 1 - u : u), py = top + v;
                        const bool drawn =
                            i >= 0 && i < aw && j >= 0 && j < k.h && px >= 0 && px < W && py >= 0 && py < H;
                        COLORREF want = RGB(255, 255, 255);
                        if (drawn) want = RGB(20 * px + 5, 30 * py + 7, 11 * (px + py) + 3);
                        if (drawn && k.rop == SRCINVERT) want ^= 0xFFFFFF;
                        EXPECT_EQ(c.at(x, y), want) << bpp << " top-down " << top_down << " case "
                                                    << (&k - cases) << " at " << x << "," << y;
                    }
            }
        }
    }
}

TEST(Dib, PictureTakerGetsPlainStretchedCopiesAtTheirOwnResolution) {
    Dib d = make_quad(24, false);
    Canvas c(16, 16, true);
    std::vector<gdi::PlacedPicture> taken;
    std::vector<uint32_t> pixels;
    gdi::set_picture_taker(c.dc, [&](const gdi::PlacedPicture& p) {
        taken.push_back(p);
        for (int y = 0; y < p.height; ++y)
            pixels.insert(pixels.end(), p.pixels + y * p.stride, p.pixels + y * p.stride + p.width);
        return true;
    });
    EXPECT_EQ(StretchDIBits(c.dc, 4, 2, 8, 8, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY),
              2);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].width, 2);
    EXPECT_EQ(taken[0].height, 2);
    EXPECT_EQ(taken[0].dest.left, 4);
    EXPECT_EQ(taken[0].dest.top, 2);
    EXPECT_EQ(taken[0].dest.right, 12);
    EXPECT_EQ(taken[0].dest.bottom, 10);
    // Top-down rows, opaque.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));
    EXPECT_EQ(c.at(4, 2), RGB(255, 255, 255));  // nothing drawn

    // What the taker cannot show as a plain stretch is drawn on the DC as before.
    struct Case {
        const char* name;
        int x, w, sx, sw;
        DWORD rop;
    };
    for (const Case& k :
         {Case{"mirrored", 10, -8, 0, 2, SRCCOPY}, Case{"past the picture", 2, 8, 1, 2, SRCCOPY},
          Case{"past the clip", 12, 8, 0, 2, SRCCOPY}, Case{"not a copy", 2, 8, 0, 2, SRCAND}}) {
        SCOPED_TRACE(k.name);
        taken.clear();
        RECT all{0, 0, 16, 16};
        FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        StretchDIBits(c.dc, k.x, 2, k.w, 8, k.sx, 0, k.sw, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, k.rop);
        EXPECT_TRUE(taken.empty());
        EXPECT_TRUE(c.at(13, 3) != RGB(255, 255, 255) || c.at(3, 3) != RGB(255, 255, 255));
    }
    // A taker that declines leaves the drawing to the DC.
    gdi::set_picture_taker(c.dc, [](const gdi::PlacedPicture&) { return false; });
    StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.at(0, 0), RGB(255, 0, 0));
}
