#include <gtest/gtest.h>

#include "imagecontrol/engine/image_file.h"
#include "platform/gdi/byte_io.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/dib_format.h"
#include "test_support.h"

namespace qz {
using test::code_of;

namespace {

// A BMP file: file header, 40-byte info header, extra bytes (masks), colour table, bits.
std::vector<uint8_t> bmp(int32_t w, int32_t h, int bits, uint32_t compression,
                         const std::vector<uint32_t>& table, const std::vector<uint8_t>& data,
                         const std::vector<uint32_t>& masks = {}, uint32_t clr_used = 0) {
    gdi::ByteWriter o;
    const uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(masks.size() + table.size());
    o.u8('B'), o.u8('M'), o.u32(off + static_cast<uint32_t>(data.size())), o.u32(0), o.u32(off);
    o.u32(40), o.u32(static_cast<uint32_t>(w)), o.u32(static_cast<uint32_t>(h)), o.u16(1),
        o.u16(static_cast<uint16_t>(bits));
    o.u32(compression), o.u32(static_cast<uint32_t>(data.size())), o.u32(2835), o.u32(2835);
    o.u32(clr_used ? clr_used : static_cast<uint32_t>(table.size())), o.u32(0);
    for (uint32_t m : masks) o.u32(m);
    for (uint32_t c : table) o.u32(c);
    o.bytes(data.data(), data.size());
    return std::move(o.buffer());
}

}  // namespace

TEST(BmpReader, EveryDepthRoundTripsThroughTheWriter) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        ZImage img = test::make(bits, 13, 7, [bits](int32_t x, int32_t y) {
            if (bits <= 8) return static_cast<uint32_t>((x + 3 * y) % (1 << bits));
            return static_cast<uint32_t>(RGB(x * 16 + 8, y * 32 + 8, 200));
        });
        const ZImage back = decode_bmp(encode_bmp(img));
        EXPECT_EQ(back.bits(), bits);
        EXPECT_TRUE(test::same_pixels(img, back)) << bits;
        EXPECT_EQ(back.palette(), img.palette());
    }
}

TEST(BmpReader, Rle8WithDeltaEndOfLineAndAbsoluteRuns) {
    // 6 x 3: row0 (bottom): 3 x 1, absolute [2 3 4]; row1: delta (2,0) then 2 x 5; row2 empty.
    const std::vector<uint8_t> rle = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 0, 2, 5, 0, 0, 0, 1};
    ZImage img = decode_bmp(bmp(6, 3, 8, BI_RLE8, std::vector<uint32_t>(8, 0x00FF00), rle));
    const std::vector<uint32_t> bottom = {1, 1, 1, 2, 3, 4}, middle = {0, 0, 5, 5, 0, 0};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(img.pixel_index(x, 2), bottom[x]);
        EXPECT_EQ(img.pixel_index(x, 1), middle[x]);
        EXPECT_EQ(img.pixel_index(x, 0), 0u);
    }
    EXPECT_EQ(img.pixel_color(0, 0), RGB(0, 255, 0));
}

TEST(BmpReader, Rle4RunsAlternateTheirTwoIndices) {
    const std::vector<uint8_t> rle = {5, 0x12, 0, 3, 0xAB, 0xC0, 0, 1};  // 1 2 1 2 1, then A B C
    ZImage img = decode_bmp(bmp(8, 1, 4, BI_RLE4, std::vector<uint32_t>(16, 0), rle));
    const std::vector<uint32_t> want = {1, 2, 1, 2, 1, 0xA, 0xB, 0xC};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(img.pixel_index(x, 0), want[x]) << x;
}

TEST(BmpReader, BitFieldsAndTopDownRows) {
    // 16-bit 5-6-5, 2 x 2, top-down: pure red, pure green / blue, white.
    const std::vector<uint8_t> px = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    ZImage img = decode_bmp(bmp(2, -2, 16, BI_BITFIELDS, {}, px, {0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(img.bits(), 24);
    EXPECT_EQ(img.pixel_color(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(img.pixel_color(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(img.pixel_color(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(img.pixel_color(1, 1), RGB(255, 255, 255));
    // 32-bit with red in the low byte.
    const std::vector<uint8_t> px32 = {10, 20, 30, 0};
    ZImage img32 = decode_bmp(bmp(1, 1, 32, BI_BITFIELDS, {}, px32, {0xFF, 0xFF00, 0xFF0000}));
    EXPECT_EQ(img32.bits(), 32);
    EXPECT_EQ(img32.pixel_color(0, 0), RGB(10, 20, 30));
}

// Masked pixels are written into rows of fresh (not cleared) memory: the padding is zero.
TEST(BmpReader, ConvertedRowsHaveZeroPadding) {
    for (int32_t h : {2, -2}) {
        const std::vector<uint8_t> px(16, 0xFF);  // 3 pixels and 2 bytes of padding per row
        ZImage img = decode_bmp(bmp(3, h, 16, BI_BITFIELDS, {}, px, {0xF800, 0x07E0, 0x001F}));
        ASSERT_EQ(img.bits(), 24);
        EXPECT_EQ(img.pixel_color(2, 1), RGB(255, 255, 255));
        EXPECT_TRUE(test::rows_zero_past(img, 9)) << h;
    }
}

// 16-bit colours widen each channel by repeating its bits (5 bits: v << 3 | v >> 2), the
// same for the 5-5-5 default and for bit masks.
TEST(BmpReader, SixteenBitChannelsWidenByRepeatingTheirBits) {
    struct Case {
        uint16_t pixel;
        std::vector<uint32_t> masks;
        COLORREF want;
    } cases[] = {
        {uint16_t(3 << 10 | 7 << 5 | 24), {}, RGB(24, 57, 198)},
        {uint16_t(28 << 10 | 1 << 5 | 30), {}, RGB(231, 8, 247)},
        {uint16_t(3 << 10 | 7 << 5 | 24), {0x7C00, 0x03E0, 0x001F}, RGB(24, 57, 198)},
        {uint16_t(28 << 11 | 11 << 5 | 30), {0xF800, 0x07E0, 0x001F}, RGB(231, 44, 247)},
        {uint16_t(1 << 11 | 48 << 5 | 1), {0xF800, 0x07E0, 0x001F}, RGB(8, 195, 8)},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> px = {uint8_t(c.pixel & 0xFF), uint8_t(c.pixel >> 8), 0, 0};
        ZImage img = decode_bmp(bmp(1, 1, 16, c.masks.empty() ? BI_RGB : BI_BITFIELDS, {}, px, c.masks));
        EXPECT_EQ(img.pixel_color(0, 0), c.want) << std::hex << c.pixel << " masks " << c.masks.size();
    }
}

// Palettes seen in the wild that do not match the depth: longer ones give their first
// entries, ones cut short by the offset of the bits give what is there.
TEST(BmpReader, PalettesLongerOrShorterThanTheDepthOpen) {
    std::vector<uint32_t> long_table(20, 0x0000FF);
    long_table[1] = 0x00FF00;
    ZImage longer = decode_bmp(bmp(4, 1, 4, BI_RGB, long_table, {0x10, 0x11, 0, 0}, {}, 20));
    EXPECT_EQ(longer.pixel_color(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(longer.pixel_color(1, 0), RGB(0, 0, 255));
    // An 8-bit file without a colour count whose bits start after 4 entries.
    std::vector<uint8_t> file =
        bmp(4, 1, 8, BI_RGB, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {3, 0, 2, 200});
    std::fill(file.begin() + 46, file.begin() + 50, 0);  // colours used: 0 (all 256)
    ZImage shorter = decode_bmp(file);
    EXPECT_EQ(shorter.pixel_color(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(shorter.pixel_color(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(shorter.pixel_color(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(shorter.pixel_color(3, 0), RGB(0, 0, 0));  // beyond the table
}

TEST(BmpReader, Os2CoreHeaderWithThreeByteColours) {
    gdi::ByteWriter o;
    o.u8('B'), o.u8('M'), o.u32(0), o.u32(0), o.u32(14 + 12 + 6);
    o.u32(12), o.u16(2), o.u16(1), o.u16(1), o.u16(1);
    o.u8(0), o.u8(0), o.u8(0), o.u8(255), o.u8(255), o.u8(255);  // black, white
    o.u32(0x00000040);                                           // 0 1 (bits 01000000)
    ZImage img = decode_bmp(o.buffer());
    EXPECT_EQ(img.pixel_color(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(img.pixel_color(1, 0), RGB(255, 255, 255));
}

TEST(BmpReader, DamagedFilesAreRefusedWithTheirCode) {
    const std::vector<uint32_t> gray(256, 0x808080);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>{'B', 'M', 0, 0, 0, 0}},
        {"truncated bits", bmp(100, 100, 24, BI_RGB, {}, std::vector<uint8_t>(1000))},
        {"two gigapixels claimed", bmp(65536, 32768, 8, BI_RGB, gray, std::vector<uint8_t>(16))},
        {"side beyond 32767", bmp(40000, 1, 24, BI_RGB, {}, std::vector<uint8_t>(120000))},
        {"palette missing", bmp(4, 4, 8, BI_RGB, {}, std::vector<uint8_t>(16), {}, 256)},
        {"RLE without its end mark", bmp(4, 4, 8, BI_RLE8, gray, {4, 1, 0, 0, 4, 1})},
        {"RLE absolute run past the end", bmp(4, 4, 8, BI_RLE8, gray, {0, 200, 1, 2})},
        {"RLE8 at 4 bits", bmp(4, 4, 4, BI_RLE8, std::vector<uint32_t>(16), {0, 1})},
        {"unknown compression", bmp(4, 4, 24, 7, {}, std::vector<uint8_t>(48))},
        {"zero width", bmp(0, 4, 24, BI_RGB, {}, std::vector<uint8_t>(48))},
        {"depth 2", bmp(4, 4, 2, BI_RGB, std::vector<uint32_t>(4), std::vector<uint8_t>(16))},
    };
    // Offset of the bits pointing past the end of the file.
    std::vector<uint8_t> far = bmp(2, 2, 24, BI_RGB, {}, std::vector<uint8_t>(16));
    far[10] = 0xFF, far[11] = 0xFF, far[12] = 0xFF;
    cases.push_back({"bits offset past the end", far});
    for (const Case& c : cases)
        EXPECT_EQ(code_of([&] { decode_bmp(c.file); }), EngineCode::BadFile) << c.what;
}

TEST(BmpReader, ReadsABareDibWithoutFileHeader) {
    ZImage img = test::make(8, 3, 3, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 3 + y); });
    std::vector<uint8_t> packed(img.packed().begin(), img.packed().end());
    EXPECT_TRUE(test::same_pixels(decode_bmp(packed), img));
}

// The control's image of a file and the drawing layer's picture of it (the same file as a
// dialog shows it) give every pixel the same colour: 16-bit channels widened alike, run-length
// bits, an OS/2 header, and a bare 24-bit DIB whose colour table comes before its bits.
TEST(BmpReader, TheImageAndTheScreenReadAFileAlike) {
    std::vector<uint8_t> all555, all565;
    for (uint16_t v = 0; v < 32; ++v) {
        const uint16_t p555 = static_cast<uint16_t>(v << 10 | (31 - v) << 5 | (v * 7 % 32));
        all555.push_back(static_cast<uint8_t>(p555)), all555.push_back(static_cast<uint8_t>(p555 >> 8));
    }
    for (uint16_t v = 0; v < 64; ++v) {
        const uint16_t p565 = static_cast<uint16_t>((v % 32) << 11 | v << 5 | (31 - v % 32));
        all565.push_back(static_cast<uint8_t>(p565)), all565.push_back(static_cast<uint8_t>(p565 >> 8));
    }
    std::vector<uint8_t> bare24 =
        bmp(2, 2, 24, BI_RGB, {0x112233, 0x445566}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    bare24.erase(bare24.begin(), bare24.begin() + 14);
    gdi::ByteWriter os2;
    os2.u8('B'), os2.u8('M'), os2.u32(0), os2.u32(0), os2.u32(14 + 12 + 6);
    os2.u32(12), os2.u16(2), os2.u16(1), os2.u16(1), os2.u16(1);
    os2.u8(10), os2.u8(20), os2.u8(30), os2.u8(200), os2.u8(150), os2.u8(100);
    os2.u32(0x00000040);
    const std::vector<uint32_t> table = {0x000000, 0xFF8000, 0x00FF80, 0x8000FF, 0xFFFFFF};
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"16-bit 5-5-5", bmp(32, 1, 16, BI_RGB, {}, all555)},
        {"16-bit 5-6-5", bmp(16, -4, 16, BI_BITFIELDS, {}, all565, {0xF800, 0x07E0, 0x001F})},
        {"RLE8", bmp(5, 3, 8, BI_RLE8, table, {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 7, 2, 0, 2, 3, 0, 1, 4, 0, 1})},
        {"RLE4", bmp(8, 1, 4, BI_RLE4, table, {5, 0x12, 0, 3, 0x31, 0x20, 0, 1})},
        {"OS/2", os2.buffer()},
        {"bare 24-bit DIB with a colour table", bare24},
    };
    for (const auto& c : cases) {
        const ZImage image = decode_bmp(c.file);
        const auto screen = gdi::bmp_to_surface(c.file);
        ASSERT_NE(screen, nullptr) << c.what;
        ASSERT_EQ(screen->width(), image.width()) << c.what;
        ASSERT_EQ(screen->height(), image.height()) << c.what;
        for (int32_t y = 0; y < image.height(); ++y)
            for (int32_t x = 0; x < image.width(); ++x) {
                const uint32_t px = screen->row(y)[x];
                EXPECT_EQ(image.pixel_color(x, y), RGB(px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF))
                    << c.what << " at " << x << "," << y;
            }
    }
    // The bare DIB's bits follow its two colours.
    EXPECT_EQ(decode_bmp(bare24).pixel_color(0, 1), RGB(3, 2, 1));
}

}  // namespace qz
