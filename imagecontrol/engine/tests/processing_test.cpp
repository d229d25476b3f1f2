#include "imagecontrol/engine/processing.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace qz {
using test::code_of;

TEST(InitImage, EightBitsWithAColourUseEntry255) {
    ZImage img = init_image(8, 500, 360, RGB(0, 0, 128));
    EXPECT_EQ(img.width(), 500);
    EXPECT_EQ(img.pixel_index(0, 0), 255u);
    EXPECT_EQ(img.pixel_index(499, 359), 255u);
    EXPECT_EQ(img.palette()[255], RGB(0, 0, 128));
    EXPECT_EQ(img.palette()[0], 0u);
    ZImage black = init_image(8, 3, 3, 0);
    EXPECT_EQ(black.pixel_index(1, 1), 0u);
    ZImage rgb = init_image(24, 4, 2, RGB(1, 2, 3));
    EXPECT_EQ(rgb.pixel_color(3, 1), RGB(1, 2, 3));
    ZImage mono = init_image(1, 9, 1, RGB(255, 255, 255));
    EXPECT_EQ(mono.pixel_color(8, 0), RGB(255, 255, 255));
    EXPECT_EQ(code_of([] { init_image(8, 40000, 10, 0); }), EngineCode::OutOfMemory);
}

TEST(Extract, SelectionPastTheImageTakesTheBackColour) {
    ZImage src =
        test::make(24, 4, 4, [](int32_t x, int32_t y) { return static_cast<uint32_t>(RGB(x, y, 9)); });
    ZImage piece = extract(src, ZImageRect::from_size(2, -1, 4, 3), RGB(200, 100, 50));
    ASSERT_EQ(piece.width(), 4);
    ASSERT_EQ(piece.height(), 3);
    EXPECT_EQ(piece.pixel_color(0, 0), RGB(200, 100, 50));  // above the image
    EXPECT_EQ(piece.pixel_color(0, 1), RGB(2, 0, 9));
    EXPECT_EQ(piece.pixel_color(1, 2), RGB(3, 1, 9));
    EXPECT_EQ(piece.pixel_color(2, 1), RGB(200, 100, 50));  // right of the image
    EXPECT_EQ(code_of([&] { extract(src, ZImageRect::from_size(0, 0, 0, 3), 0); }),
              EngineCode::EmptySelection);
    // Sub-byte depths keep indices and colour table.
    ZImage mono = test::make(1, 10, 1, [](int32_t x, int32_t) { return static_cast<uint32_t>(x & 1); });
    ZImage part = extract(mono, ZImageRect::from_size(3, 0, 4, 1), 0);
    EXPECT_EQ(part.pixel_index(0, 0), 1u);
    EXPECT_EQ(part.pixel_index(1, 0), 0u);
    EXPECT_EQ(part.palette(), mono.palette());
}

TEST(Paste, CentredOnTheSelectionAndClipped) {
    ZImage dst = init_image(8, 10, 10, 0);
    ZImage piece = init_image(8, 4, 2, RGB(1, 1, 1));  // all 255
    paste(dst, piece, ZImageRect::from_size(2, 2, 6, 6), AssignMode::Copy);
    EXPECT_EQ(dst.pixel_index(3, 4), 255u);  // centred: left 3, top 4
    EXPECT_EQ(dst.pixel_index(6, 5), 255u);
    EXPECT_EQ(dst.pixel_index(2, 4), 0u);
    EXPECT_EQ(dst.pixel_index(7, 5), 0u);
    EXPECT_EQ(dst.pixel_index(3, 3), 0u);
    // Partly outside: the rest is clipped; wholly outside: nothing happens.
    paste(dst, piece, ZImageRect::from_size(8, -1, 4, 2), AssignMode::Copy);
    EXPECT_EQ(dst.pixel_index(9, 0), 255u);
    ZImage before = dst.clone();
    paste(dst, piece, ZImageRect::from_size(50, 50, 4, 2), AssignMode::Copy);
    EXPECT_TRUE(test::same_pixels(dst, before));
    ZImage rgb = init_image(24, 2, 2, 0);
    EXPECT_EQ(code_of([&] { paste(dst, rgb, ZImageRect::from_size(0, 0, 2, 2), AssignMode::Copy); }),
              EngineCode::FormatMismatch);
    EXPECT_EQ(code_of([&] { paste(before = ZImage(), rgb, {}, AssignMode::Copy); }), EngineCode::NoImage);
}

TEST(Paste, ModesCombineRawValues) {
    struct Case {
        AssignMode mode;
        uint32_t want;
    };
    for (const Case c : {Case{AssignMode::Copy, 0x0C}, Case{AssignMode::And, 0x08},
                         Case{AssignMode::Place, 0x0C}, Case{AssignMode::Xor, 0x06}}) {
        ZImage dst = test::make(8, 2, 2, [](int32_t, int32_t) { return 0x0Au; });
        ZImage piece = test::make(8, 2, 2, [](int32_t, int32_t) { return 0x0Cu; });
        paste(dst, piece, ZImageRect::from_size(0, 0, 2, 2), c.mode);
        EXPECT_EQ(dst.pixel_index(1, 1), c.want) << static_cast<int>(c.mode);
    }
}

TEST(Rotate, QuarterTurnsAreExactAndClockwise) {
    // 3 x 2:  0 1 2 / 3 4 5
    ZImage src = test::make(8, 3, 2, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x + 3 * y); });
    struct Case {
        double angle;
        int32_t w, h;
        std::vector<uint32_t> rows;
    };
    const std::vector<Case> cases = {
        {90, 2, 3, {3, 0, 4, 1, 5, 2}},  {180, 3, 2, {5, 4, 3, 2, 1, 0}}, {270, 2, 3, {2, 5, 1, 4, 0, 3}},
        {-90, 2, 3, {2, 5, 1, 4, 0, 3}}, {360, 3, 2, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        ZImage out = rotate(src, c.angle, RGB(1, 2, 3));
        ASSERT_EQ(out.width(), c.w) << c.angle;
        ASSERT_EQ(out.height(), c.h) << c.angle;
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x)
                EXPECT_EQ(out.pixel_index(x, y), c.rows[y * c.w + x]) << c.angle;
        EXPECT_EQ(out.palette(), src.palette());
    }
    ZImage mono =
        test::make(1, 9, 3, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x == 8 && y == 0); });
    ZImage turned = rotate(mono, 90, 0);
    EXPECT_EQ(turned.pixel_index(2, 8), 1u);
}

TEST(Rotate, OtherAnglesGrowToTheBoundingBoxWithTheFillColour) {
    ZImage src = init_image(24, 20, 10, RGB(0, 255, 0));
    ZImage out = rotate(src, 45, RGB(255, 0, 0));
    EXPECT_EQ(out.width(), 22);  // (20 + 10) / sqrt 2 rounded up
    EXPECT_EQ(out.height(), 22);
    EXPECT_EQ(out.pixel_color(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(out.pixel_color(11, 11), RGB(0, 255, 0));
}

TEST(IncreaseColors, KeepsColoursAtHigherDepths) {
    ZImage src =
        test::make(4, 5, 3, [](int32_t x, int32_t y) { return static_cast<uint32_t>((x + y) % 16); });
    for (int bits : {4, 8, 16, 24, 32}) {
        ZImage out = increase_colors(src, bits);
        EXPECT_EQ(out.bits(), bits);
        if (bits == 16) continue;  // 5 bits per channel
        EXPECT_TRUE(test::same_pixels(out, src)) << bits;
    }
    EXPECT_EQ(increase_colors(src, 8).pixel_index(4, 2), 6u);
    EXPECT_EQ(code_of([&] { increase_colors(src, 1); }), EngineCode::BadArgument);
    EXPECT_EQ(code_of([&] { increase_colors(src, 12); }), EngineCode::BadArgument);
}

TEST(GetColor, OfEveryDepthAndOutsideTheImage) {
    ZImage img = test::make(8, 4, 4, [](int32_t x, int32_t) { return static_cast<uint32_t>(x); });
    EXPECT_EQ(get_color(img, 2, 1), img.palette()[2]);
    EXPECT_EQ(code_of([&] { get_color(img, 4, 0); }), EngineCode::OutsideImage);
    EXPECT_EQ(code_of([&] { get_color(img, 0, -1); }), EngineCode::OutsideImage);
    EXPECT_EQ(code_of([] { get_color(ZImage(), 0, 0); }), EngineCode::NoImage);
}

TEST(SurfaceBridge, RoundTripKeepsUntouchedIndices) {
    // Entries 1 and 2 hold the same colour: an untouched pixel of index 2 must stay 2.
    ZImage img =
        test::make(8, 3, 2, [](int32_t x, int32_t) { return static_cast<uint32_t>(x == 2 ? 2 : 1); });
    img.color_table()[1] = img.color_table()[2] = to_dibcolor(RGB(10, 20, 30));
    img.color_table()[7] = to_dibcolor(RGB(250, 0, 0));
    std::vector<uint32_t> buf(3 * 2);
    to_argb32(img, buf.data(), 3 * 4);
    EXPECT_EQ(buf[0], 0xFF0A141Eu);
    buf[3] = 0xFFFF0000;  // drawn red at x 0, y 1
    from_argb32(img, buf.data(), 3 * 4);
    EXPECT_EQ(img.pixel_index(2, 0), 2u);
    EXPECT_EQ(img.pixel_index(0, 1), 7u);
    ZImage rgb = init_image(24, 2, 1, 0);
    std::vector<uint32_t> px = {0xFF123456, 0xFF000000};
    from_argb32(rgb, px.data(), 8);
    EXPECT_EQ(rgb.pixel_color(0, 0), RGB(0x12, 0x34, 0x56));
}

TEST(SurfaceBridge, EveryDepthCopiesItsColoursIntoTheAreaAlone) {
    // 7 pixels across: 24-bit rows go four pixels at a time, then one by one.
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        ZImage img = test::make(bits, 11, 3, [bits](int32_t x, int32_t y) {
            if (bits <= 8) return static_cast<uint32_t>((x + 3 * y) % (1 << bits));
            return static_cast<uint32_t>(RGB(x * 20 + 5, y * 70 + 9, 255 - x * 11));
        });
        std::vector<uint32_t> buf(11 * 3, 0xEEEEEEEE);
        to_argb32(img, buf.data(), 11 * 4, 2, 1, 9, 9);  // clipped to rows 1 and 2
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 11; ++x) {
                const COLORREF c = img.pixel_color(x, y);
                const uint32_t want = x >= 2 && x < 9 && y >= 1
                                          ? 0xFF000000u | (uint32_t(GetRValue(c)) << 16) |
                                                (uint32_t(GetGValue(c)) << 8) | GetBValue(c)
                                          : 0xEEEEEEEEu;
                EXPECT_EQ(buf[static_cast<size_t>(11 * y + x)], want) << bits << " bits, " << x << "," << y;
            }
    }
}

TEST(SurfaceBridge, TrueColourAreaWritesBackItsDrawnColoursAlone) {
    // 7 pixels across from x 2: 24-bit rows go four pixels at a time, then one by one.
    for (int bits : {24, 32}) {
        ZImage img = test::make(bits, 11, 3, [](int32_t x, int32_t y) {
            return static_cast<uint32_t>(RGB(x * 20 + 5, y * 70 + 9, 255 - x * 11));
        });
        const ZImage before = img.clone();
        std::vector<uint32_t> buf(11 * 3);
        to_argb32(img, buf.data(), 11 * 4);
        // Drawn: every pixel of row 1 and the last of row 2, inside the area and out of it.
        auto drawn = [](int32_t x, int32_t y) { return y == 1 || (y == 2 && x == 10); };
        auto drawn_colour = [](int32_t x) { return RGB(200 - x * 8, x * 16, 0x7F); };
        for (int32_t x = 0; x < 11; ++x) {
            const COLORREF c = drawn_colour(x);
            const uint32_t argb =
                0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
            buf[static_cast<size_t>(11 + x)] = argb;
            if (x == 10) buf[static_cast<size_t>(22 + x)] = argb;
        }
        from_argb32(img, buf.data(), 11 * 4, 2, 0, 9, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 11; ++x) {
                const bool written = drawn(x, y) && x >= 2 && x < 9;
                const COLORREF want = written ? drawn_colour(x) : before.pixel_color(x, y);
                EXPECT_EQ(img.pixel_color(x, y), want) << bits << " bits, " << x << "," << y;
            }
    }
}

TEST(SurfaceBridge, ARowPartReadsAsTheWholeRowThere) {
    // Every depth: the pixels x0 .. x1 - 1 read alone equal the whole row's, and nothing
    // outside them is written.
    for (int bits : {4, 8, 24, 32}) {
        ZImage img =
            test::make(bits, 7, 2, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x + 3 * y); });
        std::vector<uint8_t> whole(7 * 3), part(7 * 3, 0xEE);
        read_row_bgr(img, 1, whole.data());
        read_row_bgr(img, 1, part.data(), 2, 5);
        for (size_t i = 0; i < part.size(); ++i)
            EXPECT_EQ(part[i], i >= 6 && i < 15 ? whole[i] : 0xEE) << bits << " bits, byte " << i;
        read_row_bgr(img, 1, part.data(), -3, 40);  // clipped to the row
        EXPECT_EQ(part, whole) << bits;
    }
}

}  // namespace qz
