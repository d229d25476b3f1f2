#include "imagecontrol/engine/zcolor.h"

#include <gtest/gtest.h>

#include <set>

#include "imagecontrol/engine/processing.h"
#include "test_support.h"

namespace qz {
using test::code_of;

namespace {
double mean_error(const ZImage& a, const ZImage& b) {
    double sum = 0;
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x) {
            const COLORREF p = a.pixel_color(x, y), q = b.pixel_color(x, y);
            sum += std::abs(GetRValue(p) - GetRValue(q)) + std::abs(GetGValue(p) - GetGValue(q)) +
                   std::abs(GetBValue(p) - GetBValue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}
}  // namespace

TEST(ReduceRequest, CountsAndTheirErrors) {
    ZImage rgb = init_image(24, 2, 2, 0), four = init_image(4, 2, 2, 0), eight = init_image(8, 2, 2, 0);
    struct Case {
        const ZImage* img;
        int colors;
        bool optimize;
        int want;
        EngineCode code;
    };
    const std::vector<Case> cases = {
        {&rgb, 256, true, 256, EngineCode::Ok},
        {&rgb, 256, false, 240, EngineCode::Ok},
        {&rgb, 241, false, 240, EngineCode::Ok},
        {&rgb, 2, false, 2, EngineCode::Ok},
        {&rgb, 16, false, 16, EngineCode::Ok},
        {&rgb, 3, false, 0, EngineCode::TooFewColors},
        {&rgb, 15, false, 0, EngineCode::TooFewColors},
        {&rgb, 3, true, 3, EngineCode::Ok},
        {&rgb, 1, true, 0, EngineCode::BadColorCount},
        {&rgb, 257, true, 0, EngineCode::BadColorCount},
        {&four, 16, true, 16, EngineCode::Ok},
        {&four, 17, true, 0, EngineCode::FormatMismatch},
        {&four, 256, false, 0, EngineCode::FormatMismatch},
        {&eight, 256, true, 256, EngineCode::Ok},
    };
    for (const Case& c : cases) {
        int got = 0;
        EXPECT_EQ(code_of([&] { got = reduce_request(*c.img, c.colors, c.optimize); }), c.code) << c.colors;
        if (c.code == EngineCode::Ok) {
            EXPECT_EQ(got, c.want) << c.colors;
        }
    }
}

TEST(ReduceColors, FewColoursAreKeptExactly) {
    const COLORREF colours[5] = {RGB(1, 2, 3), RGB(250, 0, 0), RGB(0, 250, 0), RGB(9, 9, 200),
                                 RGB(128, 128, 128)};
    ZImage src = test::make(
        24, 20, 10, [&](int32_t x, int32_t y) { return static_cast<uint32_t>(colours[(x + y) % 5]); });
    ZImage out = ZColor::reduce_colors(src, 16, {true, true, true});
    EXPECT_EQ(out.bits(), 4);
    EXPECT_TRUE(test::same_pixels(src, out));
}

TEST(ReduceColors, PhotoTo256ColoursIsClose) {
    ZImage src = test::photo(160, 120);
    for (bool dither : {false, true}) {
        ZImage out = ZColor::reduce_colors(src, 256, {true, dither, false});
        EXPECT_EQ(out.bits(), 8);
        EXPECT_LT(mean_error(src, out), dither ? 6.0 : 4.5) << dither;
        std::set<uint32_t> used;
        for (int32_t y = 0; y < out.height(); ++y)
            for (int32_t x = 0; x < out.width(); ++x) used.insert(out.pixel_index(x, y));
        EXPECT_GT(used.size(), 200u);
    }
    ZImage two = ZColor::reduce_colors(src, 2, {true, false, false});
    EXPECT_EQ(two.bits(), 1);
}

TEST(ReduceColors, FixedPaletteWithoutOptimising) {
    const ZPalette grid = ZColor::fixed_palette(240);
    EXPECT_EQ(grid.size(), 240);  // 6 reds x 8 greens x 5 blues
    EXPECT_EQ(ZColor::fixed_palette(16).size(), 16);
    EXPECT_EQ(ZColor::fixed_palette(2), ZPalette({RGB(0, 0, 0), RGB(255, 255, 255)}));
    ZImage out = ZColor::reduce_colors(test::photo(40, 30), 256, {false, false, false});
    EXPECT_EQ(out.palette()[239], RGB(255, 255, 255));
    EXPECT_LT(mean_error(test::photo(40, 30), out), 20.0);
}

TEST(ReduceColors, NoBleedKeepsExactColoursUnderDithering) {
    // A flat white band beside a gradient: with no-bleed the band stays pure white.
    ZImage src = test::make(24, 64, 8, [](int32_t x, int32_t) {
        return static_cast<uint32_t>(x < 32 ? RGB(x * 7, x * 3, 100) : RGB(255, 255, 255));
    });
    ZImage out = ZColor::reduce_colors(src, 16, {true, true, true});
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 32; x < 64; ++x)
            ASSERT_EQ(out.pixel_color(x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST(RemapPal, NearestColourOntoTheOtherPalette) {
    const ZPalette pal({RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255)});
    ZImage src = test::make(24, 4, 1, [](int32_t x, int32_t) {
        const COLORREF c[4] = {RGB(10, 10, 10), RGB(200, 30, 30), RGB(20, 20, 180), RGB(240, 240, 230)};
        return static_cast<uint32_t>(c[x]);
    });
    ZImage out = remap_pal(src, pal);
    EXPECT_EQ(out.bits(), 8);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.pixel_index(x, 0), static_cast<uint32_t>(x));
    EXPECT_EQ(out.palette()[3], RGB(255, 255, 255));
    // Dithering a mid grey onto black and white gives about half of each.
    ZImage grey = init_image(24, 32, 32, RGB(128, 128, 128));
    ZImage d = dither_pal(grey, ZPalette({RGB(0, 0, 0), RGB(255, 255, 255)}));
    int white = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) white += d.pixel_index(x, y) == 1;
    EXPECT_NEAR(white, 512, 40);
}

TEST(ColorMapper, AgreesWithAFullSearch) {
    ZPalette pal = ZColor::fixed_palette(240);
    for (int i = 0; i < 16; ++i)
        pal = ZPalette([&] {
            auto c = pal.colors();
            c.push_back(RGB(i * 17, i * 13, 5));
            return c;
        }());
    ColorMapper mapper(pal);
    uint32_t seed = 1;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1664525 + 1013904223;
        const COLORREF c = seed >> 8;
        EXPECT_EQ(mapper.map(c), pal.nearest(c)) << std::hex << c;
    }
}

TEST(Palettes, CreateGetAndScreen) {
    std::vector<int32_t> colors(257, 0);
    colors[1] = RGB(1, 2, 3);
    EXPECT_EQ(create_palette(256, colors, false).size(), 256);
    EXPECT_EQ(create_palette(2, colors, false)[1], RGB(1, 2, 3));
    EXPECT_EQ(code_of([&] { create_palette(1, colors, false); }), EngineCode::BadPaletteCount);
    EXPECT_EQ(code_of([&] { create_palette(257, colors, false); }), EngineCode::BadPaletteCount);
    EXPECT_EQ(code_of([&] { create_palette(237, colors, true); }), EngineCode::TooManyWithStatic);
    EXPECT_EQ(create_palette(236, colors, true).size(), 236);
    EXPECT_EQ(code_of([&] { create_palette(10, std::span<const int32_t>(colors).first(5), false); }),
              EngineCode::BadPaletteCount);

    ZImage img = test::make(8, 2, 2, [](int32_t, int32_t) { return 0u; });
    EXPECT_EQ(get_palette(img).size(), 256u);
    EXPECT_EQ(get_palette(img)[1], static_cast<int32_t>(img.palette()[1]));
    EXPECT_EQ(code_of([] { get_palette(init_image(24, 1, 1, 0)); }), EngineCode::NotPaletted);
    EXPECT_EQ(get_pal_color(img.palette(), 5), img.palette()[5]);
    EXPECT_EQ(code_of([&] { get_pal_color(img.palette(), 256); }), EngineCode::BadArgument);

    const ZPalette screen = screen_palette(create_palette(3, colors, true), true);
    EXPECT_EQ(screen.size(), 256);
    EXPECT_EQ(screen[11], RGB(1, 2, 3));
    EXPECT_EQ(screen[255], RGB(255, 255, 255));
    EXPECT_EQ(screen_palette_for(init_image(24, 1, 1, 0)).size(), 256);
    EXPECT_EQ(screen_palette_for(img), screen_palette(img.palette()));
}

}  // namespace qz
