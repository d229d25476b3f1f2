// The one reader of the DIB format: channel widening of masked pixels, run-length bits and
// BMP files read from disk, whole or cut short.
#include "platform/gdi/dib_format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/tests/canvas.h"

using gdi::test::Canvas;

namespace {

namespace fs = std::filesystem;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A BMP file: file header, 40-byte info header, masks or colour table, bits.
std::vector<uint8_t> bmp_file(int32_t w, int32_t h, int bits, uint32_t compression,
                              const std::vector<uint32_t>& table, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {'B', 'M'};
    const uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
    put32(out, off + static_cast<uint32_t>(data.size()));
    put32(out, 0);
    put32(out, off);
    for (uint32_t v : {40u, static_cast<uint32_t>(w), static_cast<uint32_t>(h)}) put32(out, v);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    for (uint32_t v : {compression, static_cast<uint32_t>(data.size()), 2835u, 2835u,
                       compression == BI_BITFIELDS ? 0u : static_cast<uint32_t>(table.size()), 0u})
        put32(out, v);
    for (uint32_t c : table) put32(out, c);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

uint32_t argb(COLORREF c) {
    return 0xFF000000u | static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}

}  // namespace

// A channel of fewer than 8 bits widens by repeating its bits: full scale is 255, and the
// steps between differ from rounding (v * 255 / max) by one on some values (5 bits: 3 gives
// 24, not 25; 6 bits: 11 gives 44, not 45). A wider channel keeps its top 8 bits.
TEST(DibFormat, ChannelsWidenByRepeatingTheirBits) {
    struct Case {
        uint32_t mask, value;
        uint8_t want;
    } cases[] = {
        {0x7C00, 0, 0},
        {0x7C00, 1, 8},
        {0x7C00, 3, 24},
        {0x7C00, 16, 132},
        {0x7C00, 24, 198},
        {0x7C00, 30, 247},
        {0x7C00, 31, 255},
        {0x07E0, 1, 4},
        {0x07E0, 11, 44},
        {0x07E0, 48, 195},
        {0x07E0, 63, 255},
        {0x0001, 1, 255},
        {0x0007, 1, 36},
        {0x0007, 7, 255},
        {0xFF00, 0x80, 0x80},
        {0x3FF00000, 0x3FF, 255},
        {0x3FF00000, 0x200, 0x80},
        {0xFFFFFFF0u, 0x8000000, 0x80},
        {0xFFFFFFF0u, 0xFFFFFFF, 255},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        const gdi::ColorMask mask(c.mask);
        const uint32_t pixel = c.mask ? c.value << std::countr_zero(c.mask) : 0xFFFFFFFFu;
        EXPECT_EQ(mask.get(pixel), c.want) << std::hex << c.mask << " " << c.value;
        // Bits outside the mask do not count.
        EXPECT_EQ(mask.get(pixel | ~c.mask), c.want) << std::hex << c.mask << " " << c.value;
    }
}

// A 16-bit picture on the screen shows its colours widened so: drawn through the blits and
// read from a file alike.
TEST(DibFormat, SixteenBitPicturesShowWidenedColours) {
    const std::vector<uint16_t> pixels = {uint16_t(3 << 10 | 7 << 5 | 24), uint16_t(28 << 10 | 1 << 5 | 30),
                                          uint16_t(31 << 10 | 16 << 5 | 0), 0};
    const std::vector<COLORREF> want = {RGB(24, 57, 198), RGB(231, 8, 247), RGB(255, 132, 0), RGB(0, 0, 0)};
    std::vector<uint8_t> rows;
    for (uint16_t p : pixels) put16(rows, p);
    const std::vector<uint8_t> file = bmp_file(4, 1, 16, BI_RGB, {}, rows);

    auto read = gdi::bmp_to_surface(file);
    ASSERT_NE(read, nullptr);
    Canvas c(4, 1, true);
    BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, file.data() + 14, sizeof info.bmiHeader);
    ASSERT_EQ(StretchDIBits(c.dc, 0, 0, 4, 1, 0, 0, 4, 1, rows.data(), &info, DIB_RGB_COLORS, SRCCOPY), 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(read->row(0)[x], argb(want[x])) << x;
        EXPECT_EQ(c.at(x, 0), want[x]) << x;
    }
}

// Run-length bits: runs, an absolute run padded to a word, an end of line, a delta that
// skips pixels (they keep index 0), pixels past the right edge dropped, and the end of the
// bitmap ending the stream whatever follows. A stream without its end mark, or with an
// absolute run reaching past its end, reads nothing.
TEST(DibFormat, RunLengthBitsWithDeltaAndEndOfBitmap) {
    const std::vector<uint32_t> table8 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // 5 x 3, bottom row first: 2 x 1, absolute [2 3 4]; end of line; 7 x 2 (two past the edge);
    // end of line; delta (3, 0), 1 x 4; end of bitmap; bytes after it.
    const std::vector<uint8_t> rle8 = {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 7, 2, 0,   0,
                                       0, 2, 3, 0, 1, 4, 0, 1, 9, 9, 9, 9, 255, 255};
    auto s = gdi::bmp_to_surface(bmp_file(5, 3, 8, BI_RLE8, table8, rle8));
    ASSERT_NE(s, nullptr);
    const char* want[3] = {"...W.", "GGGGG", "RRGBW"};  // top row first
    const auto colour = [](char c) {
        switch (c) {
            case 'R':
                return 0xFFFF0000u;
            case 'G':
                return 0xFF00FF00u;
            case 'B':
                return 0xFF0000FFu;
            case 'W':
                return 0xFFFFFFFFu;
            default:
                return 0xFF000000u;
        }
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s->row(y)[x], colour(want[y][x])) << x << "," << y;

    // RLE4: a run alternates its two indices; an absolute run of 3 takes 2 bytes.
    std::vector<uint32_t> table4(16, 0x000000);
    table4[1] = 0xFF0000, table4[2] = 0x00FF00, table4[3] = 0x0000FF;
    auto s4 = gdi::bmp_to_surface(bmp_file(8, 1, 4, BI_RLE4, table4, {5, 0x12, 0, 3, 0x31, 0x20, 0, 1}));
    ASSERT_NE(s4, nullptr);
    const uint32_t want4[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FF00u,
                               0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s4->row(0)[x], want4[x]) << x;

    const std::vector<uint8_t> damaged[] = {{2, 1, 0, 0, 2, 1}, {0, 200, 1, 2}, {0, 2, 1}, {0, 5, 1, 2, 3}};
    for (const auto& stream : damaged)
        EXPECT_EQ(gdi::bmp_to_surface(bmp_file(5, 3, 8, BI_RLE8, table8, stream)), nullptr) << stream.size();
}

// A BMP file on disk reads whole, or not at all when it is cut short: a plain 24-bit file
// (read a block of rows at a time), one whose headers run far into the file (a long table of
// colours used before its rows), an 8-bit one and a run-length one (read whole). A file
// without the file header reads nothing.
TEST(DibFormat, FilesCutShortReadNothing) {
    const fs::path dir = fs::temp_directory_path() / ("tolvar_dib_format_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Pixel x of the file's row r (the bottom row first): blue, green, red bytes.
    const auto byte = [](int x, int r, int k) { return static_cast<uint8_t>(x + 2 * r + 50 * k); };
    const auto pixel = [&](int x, int r) {
        return 0xFF000000u | uint32_t{byte(x, r, 2)} << 16 | uint32_t{byte(x, r, 1)} << 8 | byte(x, r, 0);
    };
    std::vector<uint8_t> rows24;
    for (int r = 0; r < 300; ++r)
        for (int x = 0; x < 300; ++x)
            for (int k = 0; k < 3; ++k) rows24.push_back(byte(x, r, k));
    std::vector<uint8_t> rows8(8 * 2, 1);
    const std::vector<uint32_t> colours_used(3000, 0x808080);
    const std::vector<uint8_t> files[] = {
        bmp_file(300, 300, 24, BI_RGB, {}, rows24),
        bmp_file(300, 300, 24, BI_RGB, colours_used, rows24),
        bmp_file(8, 2, 8, BI_RGB, {0x000000, 0x123456}, rows8),
        bmp_file(8, 2, 8, BI_RLE8, {0x000000, 0x123456}, {8, 1, 0, 0, 8, 1, 0, 1}),
    };
    const fs::path file = dir / "picture.bmp";
    for (const auto& bytes : files) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto whole = gdi::read_bmp_file(file.string());
        ASSERT_NE(whole, nullptr) << bytes.size();
        const int w = whole->width(), h = whole->height();
        if (w == 300) {
            // The picture's top row is the file's last.
            for (int y : {0, 1, 150, 299})
                for (int x : {0, 7, 299}) EXPECT_EQ(whole->row(y)[x], pixel(x, h - 1 - y)) << x << "," << y;
        } else {
            EXPECT_EQ(whole->row(0)[7], 0xFF123456u);
        }
        for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t{60}, size_t{10}, size_t{0}}) {
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(keep));
            EXPECT_EQ(gdi::read_bmp_file(file.string()), nullptr) << bytes.size() << " cut to " << keep;
        }
    }
    // A file that holds a packed DIB without the file header is no BMP file.
    const std::vector<uint8_t> bare(files[1].begin() + 14, files[1].end());
    ASSERT_NE(gdi::bmp_to_surface(bare), nullptr);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bare.data()), static_cast<std::streamsize>(bare.size()));
    EXPECT_EQ(gdi::read_bmp_file(file.string()), nullptr);
    EXPECT_EQ(gdi::read_bmp_file((dir / "missing.bmp").string()), nullptr);
    EXPECT_EQ(gdi::read_bmp_file(dir.string()), nullptr);  // a folder
    fs::remove_all(dir);
}
