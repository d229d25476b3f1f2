// Pictures of sixteen colours: the mapping onto the book's sixteen colours and the 4-bit BMP
// layout (header, colour table, packed rows bottom-up, padding).
#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/bmp4.h"

using namespace bookc;

namespace {

uint32_t field(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(s[at + size_t(i)]);
    return v;
}

}  // namespace

TEST(SixteenColours, PixelsTakeTheNearestOfTheSixteen) {
    const auto& pal = sixteen_palette();
    Image img(3, 1);
    img.set(0, 0, pal[8]);           // exact
    img.set(1, 0, {250, 250, 250});  // near white
    img.set(2, 0, {140, 80, 30});    // near the brown
    IndexedImage out = to_sixteen(img);
    EXPECT_EQ(out.index, (std::vector<uint8_t>{8, 10, 9}));
    EXPECT_EQ(out.palette[15].b, pal[15].b);
}

TEST(SixteenColours, TheBmpPacksTwoPixelsAByteBottomUp) {
    IndexedImage img = IndexedImage::of_size(3, 2);
    img.index = {1, 2, 3, 10, 11, 15};
    const auto& pal = sixteen_palette();
    std::copy(pal.begin(), pal.end(), img.palette.begin());
    const std::string bmp = encode_bmp4(img);
    const size_t table = 14 + 40, bits = table + 16 * 4;
    ASSERT_EQ(bmp.size(), bits + 2 * 4);  // two rows of 2 bytes, each padded to 4
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(field(bmp, 2, 4), bmp.size());
    EXPECT_EQ(field(bmp, 10, 4), bits);
    EXPECT_EQ(field(bmp, 18, 4), 3u);
    EXPECT_EQ(field(bmp, 22, 4), 2u);  // positive: bottom-up
    EXPECT_EQ(field(bmp, 28, 2), 4u);
    EXPECT_EQ(field(bmp, 30, 4), 0u);  // BI_RGB
    EXPECT_EQ(field(bmp, 34, 4), 8u);
    EXPECT_EQ(field(bmp, 46, 4), 16u);
    // Entry 9 of the table: blue, green, red, 0.
    EXPECT_EQ(bmp.substr(table + 9 * 4, 4), std::string({char(pal[9].b), char(pal[9].g), char(pal[9].r), 0}));
    // The lower row first, the left pixel in the high half of its byte.
    EXPECT_EQ(bmp.substr(bits), std::string("\xAB\xF0\0\0\x12\x30\0\0", 8));
}

TEST(SixteenColours, AnIndexPastFifteenIsRefused) {
    IndexedImage img = IndexedImage::of_size(1, 1);
    img.index = {16};
    EXPECT_THROW(encode_bmp4(img), std::runtime_error);
}
