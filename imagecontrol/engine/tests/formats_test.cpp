#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "imagecontrol/engine/image_file.h"
#include "imagecontrol/engine/tiff_library.h"
#include "platform/gdi/byte_io.h"
#include "test_support.h"

namespace qz {
using test::code_of;
namespace fs = std::filesystem;

namespace {

// A PCX file with RLE-coded lines (each byte coded as a run of one when it could be
// mistaken for a run count).
std::vector<uint8_t> pcx(int w, int h, int bpp, int planes, int bpl, const std::vector<uint8_t>& lines,
                         const std::vector<uint8_t>& ega = {}, const std::vector<uint8_t>& pal256 = {}) {
    gdi::ByteWriter o;
    o.u8(0x0A), o.u8(5), o.u8(1), o.u8(static_cast<uint8_t>(bpp));
    o.u16(0), o.u16(0), o.u16(static_cast<uint16_t>(w - 1)), o.u16(static_cast<uint16_t>(h - 1));
    o.u16(72), o.u16(72);
    std::vector<uint8_t> e = ega;
    e.resize(48);
    o.bytes(e.data(), 48);
    o.u8(0), o.u8(static_cast<uint8_t>(planes)), o.u16(static_cast<uint16_t>(bpl)), o.u16(1);
    std::vector<uint8_t> pad(58, 0);
    o.bytes(pad.data(), pad.size());
    for (uint8_t b : lines) {
        if ((b & 0xC0) == 0xC0) o.u8(0xC1);
        o.u8(b);
    }
    if (!pal256.empty()) {
        o.u8(0x0C);
        o.bytes(pal256.data(), pal256.size());
    }
    return std::move(o.buffer());
}

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qz32_engine_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// A TIFF file written by libtiff itself, one scan line per row.
void write_tiff(const fs::path& p, int w, int h, int bps, int spp, int photometric, int compression,
                std::vector<std::vector<uint8_t>> rows, const std::function<void(TIFF*)>& more = {}) {
    TIFF* t = TIFFOpen(p.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w), TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bps), TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric), TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (more) more(t);
    for (int y = 0; y < h; ++y) TIFFWriteScanline(t, rows[y].data(), static_cast<uint32_t>(y), 0);
    TIFFClose(t);
}

std::vector<uint8_t> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PcxReader, TheDepthsThatOccur) {
    // 8 bits: 3 x 2 with a 256-colour palette at the end (entry i = i, 255 - i, 7).
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i)
        pal[3 * i] = uint8_t(i), pal[3 * i + 1] = uint8_t(255 - i), pal[3 * i + 2] = 7;
    ZImage p8 = decode_pcx(pcx(3, 2, 8, 1, 4, {1, 2, 200, 0, 9, 8, 7, 0}, {}, pal));
    EXPECT_EQ(p8.bits(), 8);
    EXPECT_EQ(p8.pixel_color(2, 0), RGB(200, 55, 7));
    EXPECT_EQ(p8.pixel_color(0, 1), RGB(9, 246, 7));
    // 24 bits: planes red, green, blue per line.
    ZImage p24 = decode_pcx(pcx(2, 1, 8, 3, 2, {10, 11, 20, 21, 30, 31}));
    EXPECT_EQ(p24.bits(), 24);
    EXPECT_EQ(p24.pixel_color(1, 0), RGB(11, 21, 31));
    // 16 colours in four bit planes: pixel 0 has planes 0 and 2 set = index 5.
    std::vector<uint8_t> ega(48);
    ega[15] = 255, ega[16] = 128, ega[17] = 0;  // entry 5
    ZImage p4 = decode_pcx(pcx(2, 1, 1, 4, 2, {0x80, 0, 0, 0, 0x80, 0, 0, 0}, ega));
    EXPECT_EQ(p4.bits(), 4);
    EXPECT_EQ(p4.pixel_index(0, 0), 5u);
    EXPECT_EQ(p4.pixel_color(0, 0), RGB(255, 128, 0));
    // 1 bit: black and white.
    ZImage p1 = decode_pcx(pcx(8, 1, 1, 1, 2, {0x0F, 0}));
    EXPECT_EQ(p1.pixel_color(3, 0), RGB(0, 0, 0));
    EXPECT_EQ(p1.pixel_color(4, 0), RGB(255, 255, 255));
}

// The reader fills rows of fresh (not cleared) memory: what the lines do not cover is zero.
TEST(PcxReader, RowPaddingIsZero) {
    std::vector<uint8_t> pal(768, 0x11);
    ZImage p8 = decode_pcx(pcx(5, 2, 8, 1, 5, std::vector<uint8_t>(10, 0x3F), {}, pal));  // 5 of 8 bytes
    EXPECT_TRUE(test::rows_zero_past(p8, 5));
    ZImage p24 = decode_pcx(pcx(3, 2, 8, 3, 3, std::vector<uint8_t>(18, 0x3F)));  // 9 of 12 bytes
    EXPECT_TRUE(test::rows_zero_past(p24, 9));
    // Four bit planes, 3 pixels: the fourth nibble and the padding stay 0.
    ZImage p4 = decode_pcx(pcx(3, 1, 1, 4, 1, {0xE0, 0xE0, 0xE0, 0xE0}));
    EXPECT_EQ(p4.dib_row(0)[0], 0xFF);
    EXPECT_EQ(p4.dib_row(0)[1], 0xF0);
    EXPECT_TRUE(test::rows_zero_past(p4, 2));
}

TEST(PcxReader, RunsMayCrossLines) {
    // One run of 4 bytes of 9 fills both 2-byte lines.
    std::vector<uint8_t> file = pcx(2, 2, 8, 1, 2, {}, {}, {});
    file.push_back(0xC4);
    file.push_back(9);
    file.push_back(0x0C);
    file.resize(file.size() + 768, 1);
    ZImage img = decode_pcx(file);
    EXPECT_EQ(img.pixel_index(1, 1), 9u);
}

TEST(PcxReader, DamagedFilesAreRefused) {
    std::vector<uint8_t> pal(768);
    std::vector<uint8_t> truncated = pcx(20, 20, 8, 3, 20, std::vector<uint8_t>(100, 1));
    std::vector<uint8_t> huge = pcx(30000, 30000, 8, 3, 30000, std::vector<uint8_t>(10, 1));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a PCX", std::vector<uint8_t>(200, 0x0B)},
        {"truncated lines", truncated},
        {"header cut short", std::vector<uint8_t>(huge.begin(), huge.begin() + 60)},
        {"256 colours without palette", pcx(3, 2, 8, 1, 4, std::vector<uint8_t>(8, 1))},
        {"line shorter than the width", pcx(30, 2, 8, 3, 4, std::vector<uint8_t>(24, 1))},
        {"2 bits per pixel", pcx(4, 1, 2, 1, 2, {0, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_of([&] { decode_pcx(c.file); }), EngineCode::BadFile) << c.what;
    // A size past the limit for picture files is too large, whatever the file holds.
    EXPECT_EQ(code_of([&] { decode_pcx(huge); }), EngineCode::OutOfMemory);
}

TEST(JpegCodec, ColourAndGreyRoundTripCloseToTheOriginal) {
    ZImage img = test::photo(64, 48);
    ZImage back = decode_jpeg(encode_jpeg(img, 95));
    ASSERT_EQ(back.bits(), 24);
    ASSERT_EQ(back.width(), 64);
    long err = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const COLORREF a = img.pixel_color(x, y), b = back.pixel_color(x, y);
            err += std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                   std::abs(GetBValue(a) - GetBValue(b));
        }
    EXPECT_LT(err / (64 * 48 * 3), 6);
}

TEST(JpegCodec, GreyFilesBecomeEightBitsWithAGreyRamp) {
    ZImage grey = test::make(8, 16, 16, [](int32_t x, int32_t) { return static_cast<uint32_t>(x * 16); });
    for (int i = 0; i < 256; ++i) grey.color_table()[i] = to_dibcolor(RGB(i, i, i));
    // Written as colour; decoding a real grey file is covered by the seeds of the fuzz target.
    ZImage back = decode_jpeg(encode_jpeg(grey, 90));
    EXPECT_NEAR(GetGValue(back.pixel_color(15, 3)), 240, 6);
}

TEST(JpegCodec, TruncatedOrGarbageIsCorrupted) {
    std::vector<uint8_t> file = encode_jpeg(test::photo(32, 32));
    for (size_t cut : {size_t(0), size_t(2), size_t(100), file.size() / 2, file.size() - 3}) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        EXPECT_EQ(code_of([&] { decode_jpeg(part); }), EngineCode::BadFile) << cut;
    }
    EXPECT_EQ(code_of([] { decode_jpeg(std::vector<uint8_t>(500, 0x41)); }), EngineCode::BadFile);
}

// A file whose only fault is a missing end marker shows every row.
TEST(JpegCodec, AMissingEndMarkerStillShowsEveryRow) {
    std::vector<uint8_t> file = encode_jpeg(test::photo(40, 56), 90);
    ASSERT_EQ(file[file.size() - 2], 0xFF);
    ASSERT_EQ(file.back(), 0xD9);
    ZImage whole = decode_jpeg(file);
    file.resize(file.size() - 2);
    ZImage back;
    ASSERT_EQ(code_of([&] { back = decode_jpeg(file); }), EngineCode::Ok);
    EXPECT_TRUE(test::same_pixels(back, whole));
}

// A small file that declares a large picture: past the size limit it is too large before
// any decoding; within it, it is damaged, found where its data ends.
TEST(JpegCodec, APictureThatPromisesMoreThanItHoldsIsRefused) {
    const fs::path seeds = fs::path(TOLVAR_SOURCE_DIR) / "imagecontrol/engine/fuzz/seeds/jpeg";
    const std::vector<uint8_t> progressive = read_file(seeds / "progressive.jpg");
    const std::vector<uint8_t> baseline = encode_jpeg(test::photo(32, 32));
    const std::vector<uint8_t> arithmetic = read_file(seeds / "arith.jpg");
    // The same file with another size in its frame header.
    auto declaring = [](std::vector<uint8_t> file, int width, int height) {
        for (size_t i = 2; i + 9 < file.size(); ++i)
            if (const uint8_t m = file[i + 1];
                file[i] == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                file[i + 5] = uint8_t(height >> 8), file[i + 6] = uint8_t(height);
                file[i + 7] = uint8_t(width >> 8), file[i + 8] = uint8_t(width);
                return file;
            }
        ADD_FAILURE() << "no frame header";
        return file;
    };
    struct Case {
        const char* what;
        const std::vector<uint8_t>& file;
        int width, height;
        EngineCode code;
    };
    const Case cases[] = {
        {"progressive, 8000 x 6000", progressive, 8000, 6000, EngineCode::OutOfMemory},
        {"baseline, 8000 x 6000", baseline, 8000, 6000, EngineCode::OutOfMemory},
        {"progressive, at the limit", progressive, 8192, 4096, EngineCode::BadFile},
        {"baseline, at the limit", baseline, 4096, 8192, EngineCode::BadFile},
        {"arithmetic, at the limit", arithmetic, 8192, 4096, EngineCode::BadFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_of([&] { decode_jpeg(declaring(c.file, c.width, c.height)); }), c.code) << c.what;
}

TEST_F(TempDir, TiffPaletteBilevelAndColourThroughOurHooks) {
    // Written with libtiff itself: an 8-bit palette image, a 1-bit min-is-white one and LZW RGB.
    const fs::path pal_file = dir_ / "pal.tif", bw_file = dir_ / "bw.tif", rgb_file = dir_ / "rgb.tif";
    std::vector<uint16_t> r(256), g(256), b(256);
    for (int i = 0; i < 256; ++i) r[i] = uint16_t(i * 257), g[i] = uint16_t((255 - i) * 257), b[i] = 0;
    write_tiff(pal_file, 4, 2, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE,
               {{0, 1, 2, 3}, {250, 251, 252, 253}},
               [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data()); });
    write_tiff(bw_file, 8, 1, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS, {{0xF0}});
    write_tiff(rgb_file, 3, 2, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW,
               {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    ZImage pal = decode_tiff(read_file(pal_file));
    EXPECT_EQ(pal.bits(), 8);
    EXPECT_EQ(pal.pixel_color(1, 0), RGB(1, 254, 0));
    EXPECT_EQ(pal.pixel_index(3, 1), 253u);
    ZImage bw = decode_tiff(read_file(bw_file));
    EXPECT_EQ(bw.bits(), 1);
    EXPECT_EQ(bw.pixel_color(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(bw.pixel_color(7, 0), RGB(255, 255, 255));
    ZImage rgb = decode_tiff(read_file(rgb_file));
    EXPECT_EQ(rgb.bits(), 24);
    EXPECT_EQ(rgb.pixel_color(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(rgb.pixel_color(2, 1), RGB(7, 8, 9));
    // Truncated: the strips are cut off.
    std::vector<uint8_t> cut = read_file(rgb_file);
    cut.resize(12);
    EXPECT_EQ(code_of([&] { decode_tiff(cut); }), EngineCode::BadFile);
    EXPECT_EQ(code_of([] { decode_tiff(std::vector<uint8_t>(64, 'I')); }), EngineCode::BadFile);

    // ImageFormat 1 reads a ".wpf" file as TIFF; 0 does not know that extension.
    fs::copy_file(rgb_file, dir_ / "picture.wpf");
    EXPECT_TRUE(test::same_pixels(load_image(dir_ / "picture.wpf", ImageFormatTiff), rgb));
    EXPECT_EQ(code_of([&] { load_image(dir_ / "picture.wpf", ImageFormatByExtension); }),
              EngineCode::BadFile);
}

// libtiff is opened on first use; a library that is not there is no library (no crash).
TEST(TiffLibrary, OpensByNameOrNotAtAll) {
    ASSERT_NE(tiff_library(), nullptr);
    EXPECT_NE(tiff_library()->TIFFReadRGBAImageOriented, nullptr);
    EXPECT_FALSE(open_tiff_library("libtiff-not-installed.so.0").has_value());
    EXPECT_FALSE(open_tiff_library("libc.so.6").has_value());  // loads, but lacks the functions
}

// Uncompressed tiles of 16 x 16 (byte counts that are not a multiple of 1024) open.
TEST_F(TempDir, TiffSmallUncompressedTilesOpen) {
    const fs::path file = dir_ / "tiled.tif";
    const int w = 40, h = 24;  // partial tiles at the right and the bottom
    TIFF* t = TIFFOpen(file.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w), TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8), TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB),
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_TILEWIDTH, 16), TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
    std::vector<uint8_t> tile(16 * 16 * 3);
    for (int ty = 0; ty < h; ty += 16)
        for (int tx = 0; tx < w; tx += 16) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    uint8_t* p = &tile[(y * 16 + x) * 3];
                    p[0] = uint8_t(tx + x), p[1] = uint8_t(ty + y), p[2] = 7;
                }
            ASSERT_GT(TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0), 0);
        }
    TIFFClose(t);
    ZImage img = decode_tiff(read_file(file));
    ASSERT_EQ(img.width(), w);
    ASSERT_EQ(img.height(), h);
    for (auto [x, y] : {std::pair{0, 0}, {17, 3}, {39, 23}, {5, 20}})
        EXPECT_EQ(img.pixel_color(x, y), RGB(x, y, 7)) << x << "," << y;
}

// The Orientation tag on the 1, 4 and 8-bit path: each stored order comes out upright.
TEST_F(TempDir, TiffOrientationTurnsPaletteAndGreyImagesUpright) {
    // Upright, the 3 x 2 grey image is {1 2 3 / 4 5 6}; each case stores it in its order.
    struct Case {
        int orientation, w, h;
        std::vector<std::vector<uint8_t>> rows;
    } cases[] = {
        {ORIENTATION_TOPLEFT, 3, 2, {{1, 2, 3}, {4, 5, 6}}},
        {ORIENTATION_TOPRIGHT, 3, 2, {{3, 2, 1}, {6, 5, 4}}},
        {ORIENTATION_BOTRIGHT, 3, 2, {{6, 5, 4}, {3, 2, 1}}},
        {ORIENTATION_BOTLEFT, 3, 2, {{4, 5, 6}, {1, 2, 3}}},
        {ORIENTATION_LEFTTOP, 2, 3, {{1, 4}, {2, 5}, {3, 6}}},
        {ORIENTATION_RIGHTTOP, 2, 3, {{3, 6}, {2, 5}, {1, 4}}},
        {ORIENTATION_RIGHTBOT, 2, 3, {{6, 3}, {5, 2}, {4, 1}}},
        {ORIENTATION_LEFTBOT, 2, 3, {{4, 1}, {5, 2}, {6, 3}}},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / ("o" + std::to_string(c.orientation) + ".tif");
        write_tiff(file, c.w, c.h, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, c.rows,
                   [&](TIFF* t) { TIFFSetField(t, TIFFTAG_ORIENTATION, c.orientation); });
        ZImage img = decode_tiff(read_file(file));
        ASSERT_EQ(img.bits(), 8) << c.orientation;
        ASSERT_EQ(img.width(), 3) << c.orientation;
        ASSERT_EQ(img.height(), 2) << c.orientation;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(img.pixel_index(x, y), uint32_t(1 + x + 3 * y))
                    << c.orientation << " " << x << "," << y;
    }
    // A bilevel image stored bottom row first.
    write_tiff(dir_ / "bw.tif", 8, 2, 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, {{0x00}, {0xFF}},
               [](TIFF* t) { TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT); });
    ZImage bw = decode_tiff(read_file(dir_ / "bw.tif"));
    EXPECT_EQ(bw.pixel_color(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(bw.pixel_color(3, 1), RGB(0, 0, 0));
}

// Unassociated alpha: the colours are the stored ones, not darkened by the alpha.
TEST_F(TempDir, TiffUnassociatedAlphaKeepsTheColours) {
    for (uint16_t kind : {uint16_t(EXTRASAMPLE_UNASSALPHA), uint16_t(EXTRASAMPLE_ASSOCALPHA)}) {
        const fs::path file = dir_ / ("a" + std::to_string(kind) + ".tif");
        write_tiff(file, 2, 1, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE,
                   {{200, 100, 50, 128, 10, 20, 30, 255}},
                   [&](TIFF* t) { TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind); });
        ZImage img = decode_tiff(read_file(file));
        ASSERT_EQ(img.bits(), 24);
        EXPECT_EQ(img.pixel_color(0, 0), RGB(200, 100, 50)) << kind;
        EXPECT_EQ(img.pixel_color(1, 0), RGB(10, 20, 30)) << kind;
    }
}

TEST(ImageFormat, ChoosesTheReaderByExtensionOrTiff) {
    struct Case {
        int format;
        const char* name;
        FileFormat want;
    };
    for (const Case c : {Case{0, "a.bmp", FileFormat::Bmp}, Case{0, "C:\\X\\A.DIB", FileFormat::Bmp},
                         Case{0, "s.pcx", FileFormat::Pcx}, Case{0, "p.JPG", FileFormat::Jpeg},
                         Case{0, "p.jpeg", FileFormat::Jpeg}, Case{0, "t.tif", FileFormat::Tiff},
                         Case{0, "x.wpf", FileFormat::Unknown}, Case{1, "x.wpf", FileFormat::Tiff},
                         Case{1, "x.bmp", FileFormat::Tiff}, Case{0, "dir.v\\noext", FileFormat::Unknown},
                         Case{0, "a.gif", FileFormat::Unknown}, Case{5, "a.bmp", FileFormat::Unknown}})
        EXPECT_EQ(format_for(c.format, c.name), c.want) << c.format << " " << c.name;
}

// A BMP file is read from disk in parts (headers, then plain bottom-up rows straight into
// the image); whatever the kind, the image and the codes are those of the whole file decoded
// in memory.
TEST_F(TempDir, ABmpReadInPartsIsTheBmpDecodedWhole) {
    auto u32_at = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        std::string what;
        std::vector<uint8_t> file;
        EngineCode want = EngineCode::Ok;
    };
    std::vector<Case> cases;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const ZImage img = test::make(bits, 300, 120, [bits](int32_t x, int32_t y) {
            if (bits <= 8) return static_cast<uint32_t>((x + 3 * y) % (1 << bits));
            return static_cast<uint32_t>(RGB(x % 256, y * 2, (x + y) % 256));
        });
        cases.push_back({std::to_string(bits) + " bits", encode_bmp(img)});
    }
    const std::vector<uint8_t> plain = encode_bmp(test::photo(300, 120));  // 24 bits
    const size_t bits_at = 14 + 40, stride = 900;
    // The bits 5000 bytes after the headers.
    std::vector<uint8_t> gap = plain;
    gap.insert(gap.begin() + bits_at, 5000, 0xAB);
    u32_at(gap, 10, bits_at + 5000);
    cases.push_back({"bits after a gap", gap});
    // Top-down rows.
    std::vector<uint8_t> down = plain;
    u32_at(down, 22, static_cast<uint32_t>(-120));
    for (size_t r = 0; r < 60; ++r)
        std::swap_ranges(down.begin() + bits_at + r * stride, down.begin() + bits_at + (r + 1) * stride,
                         down.begin() + bits_at + (119 - r) * stride);
    cases.push_back({"top-down", down});
    // Cut inside the rows, and a size that lies about the rows.
    cases.push_back({"cut", std::vector<uint8_t>(plain.begin(), plain.begin() + 50000), EngineCode::BadFile});
    std::vector<uint8_t> tall = plain;
    u32_at(tall, 22, 121);
    cases.push_back({"one row more than the file holds", tall, EngineCode::BadFile});
    // A colour table of 2000 entries (the first 256 count) reaching far past the first bytes.
    const ZImage pal = test::make(8, 300, 40, [](int32_t x, int32_t y) { return uint32_t((x * y) % 256); });
    std::vector<uint8_t> long_table = encode_bmp(pal);
    long_table.insert(long_table.begin() + bits_at + 1024, (2000 - 256) * 4, 0x55);
    u32_at(long_table, 10, static_cast<uint32_t>(bits_at + 2000 * 4));
    u32_at(long_table, 46, 2000);
    cases.push_back({"long colour table", long_table});

    for (const Case& c : cases) {
        const fs::path file = dir_ / "picture.bmp";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        ZImage whole, parts;
        ASSERT_EQ(code_of([&] { whole = decode_bmp(c.file); }), c.want) << c.what;
        EXPECT_EQ(code_of([&] { parts = load_image(file, 0); }), c.want) << c.what;
        const auto a = whole.packed(), b = parts.packed();
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << c.what;
    }
}

TEST_F(TempDir, LoadAndStore) {
    EXPECT_EQ(code_of([&] { load_image(dir_ / "missing.bmp", 0); }), EngineCode::FileNotFound);
    ZImage img = test::make(8, 5, 4, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * y); });
    const fs::path file = dir_ / "wall.bmp";
    std::ofstream(file) << "old contents";
    store_image(img, file, 0);  // replaces the file
    EXPECT_TRUE(test::same_pixels(load_image(file, 0), img));
    EXPECT_EQ(fs::file_size(file), 14u + 40 + 1024 + 8 * 4);
    store_image(img, dir_ / "copy.jpg", 0);
    EXPECT_EQ(load_image(dir_ / "copy.jpg", 0).width(), 5);
    EXPECT_EQ(code_of([&] { store_image(img, dir_ / "x.gif", 0); }), EngineCode::UnsupportedFormat);
    EXPECT_EQ(code_of([&] { store_image(ZImage(), dir_ / "x.bmp", 0); }), EngineCode::NoImage);
    EXPECT_EQ(code_of([&] { store_image(img, dir_ / "no" / "such" / "dir.bmp", 0); }),
              EngineCode::WriteFailed);
    std::ofstream(dir_ / "bad.jpg") << "not a picture";
    EXPECT_EQ(code_of([&] { load_image(dir_ / "bad.jpg", 0); }), EngineCode::BadFile);
}

TEST_F(TempDir, StoreReplacesTheFileWholeKeepingItsPermissions) {
    const ZImage img =
        test::make(24, 4, 3, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 40 + y); });
    const fs::path file = dir_ / "private.bmp";
    std::ofstream(file) << "old contents";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    store_image(img, file, 0);
    EXPECT_TRUE(test::same_pixels(load_image(file, 0), img));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left
}

}  // namespace qz

namespace qz {

// The fuzzers' seed files are valid files of their formats: each decodes.
TEST(Readers, EverySeedFileDecodes) {
    const fs::path seeds = fs::path(TOLVAR_SOURCE_DIR) / "imagecontrol/engine/fuzz/seeds";
    struct Dir {
        const char* name;
        FileFormat format;
    };
    int files = 0;
    for (const Dir d : {Dir{"bmp", FileFormat::Bmp}, Dir{"pcx", FileFormat::Pcx},
                        Dir{"jpeg", FileFormat::Jpeg}, Dir{"tiff", FileFormat::Tiff}}) {
        for (const auto& e : fs::directory_iterator(seeds / d.name)) {
            const std::vector<uint8_t> data = read_file(e.path());
            EXPECT_EQ(code_of([&] { decode_image(data, d.format); }), EngineCode::Ok) << e.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace qz
