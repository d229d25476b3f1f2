#include "imagecontrol/engine/dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "test_support.h"

namespace qz {
using test::code_of;

TEST(ZDib, PackedLayoutIsAFileCompatibleDib) {
    ZImage img;
    img.create(5, 3, 8);
    EXPECT_EQ(img.stride(), 8u);
    EXPECT_EQ(img.color_count(), 256);
    const auto packed = img.packed();
    ASSERT_EQ(packed.size(), 40u + 256 * 4 + 8 * 3);
    EXPECT_EQ(packed[0], 40);
    EXPECT_EQ(img.header().biHeight, 3);  // bottom-up
    EXPECT_EQ(img.header().biBitCount, 8);
    EXPECT_EQ(img.dib_bits(), packed.data() + 40 + 1024);
}

TEST(ZDib, StridesOfEveryDepth) {
    struct Case {
        int bits;
        int32_t width;
        size_t stride;
    };
    for (const Case c :
         {Case{1, 33, 8}, Case{4, 9, 8}, Case{8, 4, 4}, Case{16, 3, 8}, Case{24, 5, 16}, Case{32, 3, 12}}) {
        ZImage img;
        img.create(c.width, 2, c.bits);
        EXPECT_EQ(img.stride(), c.stride) << c.bits;
        EXPECT_EQ(img.color_count(), c.bits <= 8 ? 1 << c.bits : 0);
    }
}

TEST(ZImage, RowZeroIsTheTopRowOfTheBottomUpDib) {
    ZImage img = test::make(8, 2, 3, [](int32_t, int32_t y) { return static_cast<uint32_t>(y); });
    EXPECT_EQ(img.row(0), img.dib_row(2));
    EXPECT_EQ(img.dib_row(0)[0], 2);
    EXPECT_EQ(img.pixel_index(1, 1), 1u);
}

TEST(ZImage, PixelsOfSubByteAndColourDepths) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const uint32_t v = bits <= 8 ? (1u << bits) - 1 : RGB(255, 8, 123);
        ZImage img;
        img.create(9, 2, bits);
        img.set_pixel_index(7, 1, v);
        EXPECT_EQ(img.pixel_index(7, 1), v) << bits;
        EXPECT_EQ(img.pixel_index(6, 1), 0u) << bits;
        EXPECT_EQ(img.pixel_index(8, 1), 0u) << bits;
    }
}

TEST(ZDib, RefusesSizesBeyondTheLimitsBeforeAllocating) {
    ZImage img;
    EXPECT_EQ(code_of([&] { img.create(32768, 1, 8); }), EngineCode::OutOfMemory);
    EXPECT_EQ(code_of([&] { img.create(32767, 32767, 32); }), EngineCode::OutOfMemory);
    EXPECT_EQ(code_of([&] { img.create(0, 5, 8); }), EngineCode::BadArgument);
    EXPECT_EQ(code_of([&] { img.create(5, 5, 2); }), EngineCode::BadArgument);
    EXPECT_TRUE(img.is_empty());
}

// A large picture's pixels lie in memory mapped in huge pages (aligned to 2 MB), a small
// one's in ordinary memory; both start cleared and are freed with the picture.
TEST(ZDib, LargePicturesLieInHugePages) {
    for (const auto& [width, height, large] :
         {std::tuple{640, 480, true}, std::tuple{1024, 768, true}, std::tuple{258, 36, false}}) {
        SCOPED_TRACE(width);
        ZDib dib;
        dib.create(width, height, 24, ZDib::Bits::Zero);
        const auto at = reinterpret_cast<uintptr_t>(dib.packed().data());
        EXPECT_EQ(at % (2 << 20) == 0, large);
        const uint8_t* bits = dib.dib_bits();
        EXPECT_TRUE(std::all_of(bits, bits + dib.packed().size() - (bits - dib.packed().data()),
                                [](uint8_t b) { return b == 0; }));
    }
}

TEST(ZDib, PackedCopyReadsTopDownDibsToo) {
    ZImage a = test::make(24, 3, 2,
                          [](int32_t x, int32_t y) { return static_cast<uint32_t>(RGB(x * 50, y * 90, 7)); });
    std::vector<uint8_t> bytes(a.packed().begin(), a.packed().end());
    ZImage b;
    b.assign_packed(bytes);
    EXPECT_TRUE(test::same_pixels(a, b));
    // Make it top-down: negative height, rows reversed.
    DibHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    h.biHeight = -2;
    std::memcpy(bytes.data(), &h, sizeof h);
    std::vector<uint8_t> row0(bytes.begin() + 40, bytes.begin() + 40 + 12);
    std::copy(bytes.begin() + 52, bytes.begin() + 64, bytes.begin() + 40);
    std::copy(row0.begin(), row0.end(), bytes.begin() + 52);
    ZImage c;
    c.assign_packed(bytes);
    EXPECT_TRUE(test::same_pixels(a, c));
    bytes.resize(50);
    EXPECT_EQ(code_of([&] { c.assign_packed(bytes); }), EngineCode::BadFile);
}

TEST(ZDibLock, GivesHeaderBitsAndColoursAndBlocksRecreation) {
    ZImage img;
    img.create(4, 4, 4);
    {
        ZDibLock lock(img);
        EXPECT_EQ(lock.header().biBitCount, 4);
        EXPECT_EQ(lock.bits(), img.dib_bits());
        EXPECT_EQ(lock.colors(), img.color_table());
        EXPECT_EQ(code_of([&] { img.create(2, 2, 8); }), EngineCode::BadArgument);
    }
    img.create(2, 2, 8);
    EXPECT_EQ(img.bits(), 8);
}

TEST(ZImageRect, FlippedForBottomUpRows) {
    const ZImageRect r = ZImageRect::from_size(2, 1, 3, 4);
    EXPECT_EQ(r.flipped(10), (ZImageRect{2, 5, 5, 9}));
    EXPECT_EQ(r.intersect({0, 0, 4, 2}), (ZImageRect{2, 1, 4, 2}));
    EXPECT_TRUE(r.intersect({10, 10, 20, 20}).empty());
}

TEST(EngineCode, MessageTexts) {
    EXPECT_EQ(engine_text(EngineCode::FileNotFound), "The specified file does not exist");
    EXPECT_EQ(engine_text(EngineCode::BadFile), "The specified file was of the incorrect type or corrupted");
    EXPECT_EQ(engine_text(EngineCode::OutOfMemory), "Out of memory");
    EXPECT_EQ(engine_text(EngineCode::EmptySelection), "Select area must be greater than 0.");
    EXPECT_EQ(message_number(EngineCode::FormatMismatch), 20120);
    EXPECT_STREQ(ZEngineError(EngineCode::OutOfMemory).what(), "Out of memory");
}

}  // namespace qz
