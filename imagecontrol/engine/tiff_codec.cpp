// TIFF through libtiff (loaded on the first read), opened with our own I/O hooks over
// the file held in memory. The first image of the file is read. Bilevel, grey and palette images of 1, 4 or 8
// bits keep their depth with a colour table; every other kind is decoded through
// libtiff's RGBA interface into 24 bits. libtiff's errors and warnings go to our
// handlers (never to the terminal); an error makes the file "corrupted".
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "imagecontrol/engine/image_file.h"
#include "imagecontrol/engine/tiff_library.h"

namespace qz {

namespace {

struct MemFile {
    std::span<const uint8_t> data;
    uint64_t pos = 0;
    int errors = 0;
};

extern "C" tmsize_t mem_read(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemFile*>(h);
    if (n <= 0 || f->pos >= f->data.size()) return 0;
    const size_t k = std::min<uint64_t>(static_cast<uint64_t>(n), f->data.size() - f->pos);
    std::memcpy(buf, f->data.data() + f->pos, k);
    f->pos += k;
    return static_cast<tmsize_t>(k);
}
extern "C" tmsize_t mem_write(thandle_t, void*, tmsize_t) {
    return -1;
}
extern "C" toff_t mem_seek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemFile*>(h);
    uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->data.size() : 0;
    const uint64_t target = base + off;
    if (target < base && whence != SEEK_SET) return static_cast<toff_t>(-1);
    f->pos = target;
    return target;
}
extern "C" int mem_close(thandle_t) {
    return 0;
}
extern "C" toff_t mem_size(thandle_t h) {
    return static_cast<MemFile*>(h)->data.size();
}
// The file is already in memory: libtiff reads it through the map hook as through a
// mapped file (it then takes strip and tile byte counts as they are).
extern "C" int mem_map(thandle_t h, void** base, toff_t* size) {
    auto* f = static_cast<MemFile*>(h);
    if (f->data.empty()) return 0;
    *base = const_cast<uint8_t*>(f->data.data());
    *size = f->data.size();
    return 1;
}
extern "C" void mem_unmap(thandle_t, void*, toff_t) {}

extern "C" int on_error(TIFF*, void* user, const char*, const char*, va_list) {
    ++static_cast<MemFile*>(user)->errors;
    return 1;
}
extern "C" int on_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    const TiffLibrary* lib;
    void operator()(TIFF* t) const { lib->TIFFClose(t); }
};
struct OptionsFree {
    const TiffLibrary* lib;
    void operator()(TIFFOpenOptions* o) const { lib->TIFFOpenOptionsFree(o); }
};

// Grey ramp of 2^bits entries, black first (or white first for min-is-white).
void grey_table(ZImage& img, int bits, bool min_is_white) {
    const int n = 1 << bits;
    for (int i = 0; i < n; ++i) {
        int v = i * 255 / (n - 1);
        if (min_is_white) v = 255 - v;
        img.color_table()[i] =
            DibColor{static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 0};
    }
}

// The image turned upright by the TIFF Orientation tag (1 top-left is the stored order;
// 5 to 8 have rows and columns exchanged).
ZImage oriented(ZImage img, uint16_t orientation) {
    if (orientation <= ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) return img;
    const int32_t w = img.width(), h = img.height();
    const bool transposed = orientation >= ORIENTATION_LEFTTOP;
    ZImage out;
    out.create(transposed ? h : w, transposed ? w : h, img.bits());
    std::copy(img.color_table(), img.color_table() + img.color_count(), out.color_table());
    const int32_t ow = out.width(), oh = out.height();
    for (int32_t y = 0; y < oh; ++y)
        for (int32_t x = 0; x < ow; ++x) {
            int32_t sx = x, sy = y;
            switch (orientation) {
                case ORIENTATION_TOPRIGHT:
                    sx = w - 1 - x;
                    break;
                case ORIENTATION_BOTRIGHT:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case ORIENTATION_BOTLEFT:
                    sy = h - 1 - y;
                    break;
                case ORIENTATION_LEFTTOP:
                    sx = y, sy = x;
                    break;
                case ORIENTATION_RIGHTTOP:
                    sx = y, sy = h - 1 - x;
                    break;
                case ORIENTATION_RIGHTBOT:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                case ORIENTATION_LEFTBOT:
                    sx = w - 1 - y, sy = x;
                    break;
            }
            out.set_pixel_index(x, y, img.pixel_index(sx, sy));
        }
    return out;
}

}  // namespace

ZImage decode_tiff(std::span<const uint8_t> data) {
    // Without libtiff no TIFF file can be read: it counts as a file of the wrong type.
    const TiffLibrary* loaded = tiff_library();
    if (!loaded) fail(EngineCode::BadFile);
    const TiffLibrary& lib = *loaded;
    MemFile file{data};
    std::unique_ptr<TIFFOpenOptions, OptionsFree> opts(lib.TIFFOpenOptionsAlloc(), OptionsFree{&lib});
    if (!opts) fail(EngineCode::OutOfMemory);
    lib.TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), on_error, &file);
    lib.TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), on_warning, &file);
    lib.TIFFOpenOptionsSetMaxSingleMemAlloc(opts.get(), static_cast<tmsize_t>(engine_limits().max_bytes));
    std::unique_ptr<TIFF, TiffCloser> tif(
        lib.TIFFClientOpenExt("image", "r", &file, mem_read, mem_write, mem_seek, mem_close, mem_size,
                              mem_map, mem_unmap, opts.get()),
        TiffCloser{&lib});
    if (!tif) fail(EngineCode::BadFile);

    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG;
    if (!lib.TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) ||
        !lib.TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h))
        fail(EngineCode::BadFile);
    lib.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bps);
    lib.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    lib.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    if (!lib.TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;
    if (w < 1 || h < 1 || w > static_cast<uint32_t>(engine_limits().max_side) ||
        h > static_cast<uint32_t>(engine_limits().max_side))
        fail(EngineCode::BadFile);
    if (!picture_size_allowed(w, h)) fail(EngineCode::OutOfMemory);
    const int32_t width = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
    // Uncompressed pixels must be in the file: a lying size is refused before allocating.
    uint16_t compression = COMPRESSION_NONE;
    lib.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_NONE) {
        const uint64_t bits = uint64_t(w) * h * bps * spp;
        if (bits / 8 > data.size()) fail(EngineCode::BadFile);
    }

    const bool indexed = spp == 1 && (bps == 1 || bps == 4 || bps == 8) && !lib.TIFFIsTiled(tif.get()) &&
                         (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK ||
                          photometric == PHOTOMETRIC_PALETTE);
    ZImage img;
    if (indexed) {
        const tmsize_t line = lib.TIFFScanlineSize(tif.get());
        if (line <= 0 || static_cast<size_t>(line) < (static_cast<size_t>(width) * bps + 7) / 8)
            fail(EngineCode::BadFile);
        img.create(width, height, bps);
        if (photometric == PHOTOMETRIC_PALETTE) {
            uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
            if (!lib.TIFFGetField(tif.get(), TIFFTAG_COLORMAP, &r, &g, &b)) fail(EngineCode::BadFile);
            const int n = 1 << bps;
            // Colour maps are 16-bit; some writers put 8-bit values in them.
            bool eight = true;
            for (int i = 0; i < n; ++i) eight = eight && r[i] < 256 && g[i] < 256 && b[i] < 256;
            const int shift = eight ? 0 : 8;
            for (int i = 0; i < n; ++i)
                img.color_table()[i] =
                    DibColor{static_cast<uint8_t>(b[i] >> shift), static_cast<uint8_t>(g[i] >> shift),
                             static_cast<uint8_t>(r[i] >> shift), 0};
        } else {
            grey_table(img, bps, photometric == PHOTOMETRIC_MINISWHITE);
        }
        std::vector<uint8_t> buf(static_cast<size_t>(line));
        for (int32_t y = 0; y < height; ++y) {
            if (lib.TIFFReadScanline(tif.get(), buf.data(), static_cast<uint32_t>(y), 0) < 0 || file.errors)
                fail(EngineCode::BadFile);
            std::memcpy(img.row(y), buf.data(), std::min(img.stride(), buf.size()));
        }
        uint16_t orientation = ORIENTATION_TOPLEFT;
        lib.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
        return oriented(std::move(img), orientation);
    }

    // Unassociated alpha is not applied to the colours: libtiff's RGBA reader would
    // premultiply them (darken), so the samples are read as already associated and the
    // alpha is dropped.
    uint16_t extra_count = 0;
    uint16_t* extra = nullptr;
    if (lib.TIFFGetField(tif.get(), TIFFTAG_EXTRASAMPLES, &extra_count, &extra) && extra_count > 0) {
        std::vector<uint16_t> kinds(extra, extra + extra_count);
        bool changed = false;
        for (uint16_t& k : kinds)
            if (k == EXTRASAMPLE_UNASSALPHA) k = EXTRASAMPLE_ASSOCALPHA, changed = true;
        if (changed) lib.TIFFSetField(tif.get(), TIFFTAG_EXTRASAMPLES, extra_count, kinds.data());
    }

    // Everything else through the RGBA interface, bottom row first as in a DIB.
    char msg[1024];
    if (!lib.TIFFRGBAImageOK(tif.get(), msg)) fail(EngineCode::BadFile);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > engine_limits().max_bytes / 4) fail(EngineCode::OutOfMemory);
    img.create(width, height, 24);
    std::unique_ptr<uint32_t[]> raster(new (std::nothrow) uint32_t[pixels]);
    if (!raster) fail(EngineCode::OutOfMemory);
    if (!lib.TIFFReadRGBAImageOriented(tif.get(), w, h, raster.get(), ORIENTATION_BOTLEFT, 0) || file.errors)
        fail(EngineCode::BadFile);
    for (int32_t r = 0; r < height; ++r) {
        const uint32_t* s = raster.get() + static_cast<size_t>(r) * width;
        uint8_t* d = img.dib_row(r);
        for (int32_t x = 0; x < width; ++x) {
            d[3 * x] = static_cast<uint8_t>(TIFFGetB(s[x]));
            d[3 * x + 1] = static_cast<uint8_t>(TIFFGetG(s[x]));
            d[3 * x + 2] = static_cast<uint8_t>(TIFFGetR(s[x]));
        }
    }
    return img;
}

}  // namespace qz
