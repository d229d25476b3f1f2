#include "image.h"

#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "bmp4.h"
#include "bytes.h"
#include "files.h"

namespace bookc {
namespace {

struct Glyph {
    char ch;
    uint8_t rows[7];
};
constexpr Glyph kFont[] = {
#include "font5x7.inc"
};

const Glyph* glyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (const Glyph& g : kFont)
        if (g.ch == c) return &g;
    return nullptr;
}

uint8_t clamp8(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t), clamp8(a.b + (b.b - a.b) * t)};
}

std::string bmp_headers(int w, int h, int bits, int colors, uint32_t image_size) {
    std::string s;
    uint32_t offset = 14 + 40 + colors * 4;
    s += "BM";
    put32(s, offset + image_size);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, static_cast<uint32_t>(w));
    put32(s, static_cast<uint32_t>(h));
    put16(s, 1);
    put16(s, static_cast<uint16_t>(bits));
    put32(s, 0);  // BI_RGB
    put32(s, image_size);
    put32(s, 2835);  // 72 dpi
    put32(s, 2835);
    put32(s, static_cast<uint32_t>(colors));
    put32(s, 0);
    return s;
}

std::string bmp_colour_table(const Rgb* colours, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += static_cast<char>(colours[i].b);
        s += static_cast<char>(colours[i].g);
        s += static_cast<char>(colours[i].r);
        s += '\0';
    }
    return s;
}

Image::Image(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 3) {
    if (w <= 0 || h <= 0) throw std::runtime_error("picture size must be positive");
    fill_rect(0, 0, w, h, fill);
}

Rgb Image::at(int x, int y) const {
    const uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 3];
    return {p[0], p[1], p[2]};
}

void Image::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void Image::blend(int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    set(x, y, mix(at(x, y), c, std::clamp(alpha, 0.0, 1.0)));
}

void Image::fill_rect(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) set(xx, yy, c);
}

void Image::frame_rect(int x, int y, int w, int h, Rgb c) {
    fill_rect(x, y, w, 1, c);
    fill_rect(x, y + h - 1, w, 1, c);
    fill_rect(x, y, 1, h, c);
    fill_rect(x + w - 1, y, 1, h, c);
}

void Image::vertical_gradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < h_; ++y) fill_rect(0, y, w_, 1, mix(top, bottom, h_ > 1 ? double(y) / (h_ - 1) : 0));
}

void Image::horizontal_gradient(Rgb left, Rgb right) {
    for (int x = 0; x < w_; ++x) fill_rect(x, 0, 1, h_, mix(left, right, w_ > 1 ? double(x) / (w_ - 1) : 0));
}

void Image::line(int x0, int y0, int x1, int y1, Rgb c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::disc(double cx, double cy, double r, Rgb c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            blend(x, y, c, r + 0.5 - d);
        }
}

void Image::shaded_disc(double cx, double cy, double r, Rgb c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
            double d2 = nx * nx + ny * ny;
            if (d2 > 1.0) continue;
            double nz = std::sqrt(1.0 - d2);
            double light = std::max(0.0, (-0.5 * nx - 0.5 * ny + 0.7 * nz)) * 1.1 + 0.08;
            Rgb shade{clamp8(c.r * light), clamp8(c.g * light), clamp8(c.b * light)};
            blend(x, y, shade, std::min(1.0, (1.0 - std::sqrt(d2)) * r + 0.5));
        }
}

void Image::ellipse_ring(double cx, double cy, double rx, double ry, double thickness, Rgb c) {
    for (int y = int(cy - ry - thickness); y <= int(cy + ry + thickness); ++y)
        for (int x = int(cx - rx - thickness); x <= int(cx + rx + thickness); ++x) {
            double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            double d = std::abs(std::sqrt(nx * nx + ny * ny) - 1.0) * std::min(rx, ry);
            if (d < thickness) blend(x, y, c, std::min(1.0, thickness - d));
        }
}

void Image::text(int x, int y, std::string_view s, int scale, Rgb c) {
    for (char ch : s) {
        if (const Glyph* g = glyph(ch)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col))
                        fill_rect(x + col * scale, y + row * scale, scale, scale, c);
        }
        x += 6 * scale;
    }
}

int Image::text_width(std::string_view s, int scale) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

void Image::bevel(int x, int y, int w, int h, bool raised) {
    Rgb light{255, 255, 255}, dark{64, 64, 64};
    if (!raised) std::swap(light, dark);
    fill_rect(x, y, w, 1, light);
    fill_rect(x, y, 1, h, light);
    fill_rect(x, y + h - 1, w, 1, dark);
    fill_rect(x + w - 1, y, 1, h, dark);
}

const std::array<Rgb, 256>& book_palette() {
    static const std::array<Rgb, 256> palette = [] {
        std::array<Rgb, 256> p{};
        size_t n = 0;
        auto ramp = [&](Rgb from, Rgb to, int steps) {
            for (int i = 0; i < steps; ++i) p[n++] = mix(from, to, double(i) / (steps - 1));
        };
        // 18 interface colours and 10 greys between the cube's: with the 208 colours of the
        // cube that are not among the screen's 20 static colours they fill the 236 free
        // places of the screen palette.
        ramp(ui::kCream, mix(ui::kCream, ui::kTan, 0.34), 5);
        ramp(ui::kDialog, mix(ui::kDialog, ui::kStraw, 0.34), 3);
        ramp(ui::kSky, ui::kNavy, 4);
        ramp(ui::kButtonTop, ui::kButtonFoot, 2);
        for (Rgb c : {ui::kPanel, ui::kPanelEdge, ui::kChapterBar, ui::kChapterLit}) p[n++] = c;
        for (int v : {20, 39, 59, 78, 118, 137, 177, 216, 235, 245})
            p[n++] = {uint8_t(v), uint8_t(v), uint8_t(v)};
        static const int kCube[6] = {0, 51, 102, 153, 204, 255};
        for (int i = 0; i < 216; ++i)
            p[n++] = {uint8_t(kCube[i / 36]), uint8_t(kCube[(i / 6) % 6]), uint8_t(kCube[i % 6])};
        // The last places (past what a screen palette takes): more greys.
        for (int v = 10; n < p.size(); v += 20) p[n++] = {uint8_t(v), uint8_t(v), uint8_t(v)};
        return p;
    }();
    return palette;
}

IndexedImage IndexedImage::of_size(int width, int height) {
    IndexedImage out;
    out.width = width;
    out.height = height;
    out.index.resize(static_cast<size_t>(width) * height);
    return out;
}

IndexedImage to_indexed(const Image& img) {
    IndexedImage out = IndexedImage::of_size(img.width(), img.height());
    out.palette = book_palette();
    constexpr int kCubeStart = 28;
    auto nearest = [&](double r, double g, double b) {
        int best = 0;
        double bestd = 1e18;
        auto consider = [&](int cand) {
            const Rgb& p = out.palette[cand];
            double d = (p.r - r) * (p.r - r) + (p.g - g) * (p.g - g) + (p.b - b) * (p.b - b);
            if (d < bestd) {
                bestd = d;
                best = cand;
            }
        };
        consider(kCubeStart + std::clamp(int(r / 51 + 0.5), 0, 5) * 36 +
                 std::clamp(int(g / 51 + 0.5), 0, 5) * 6 + std::clamp(int(b / 51 + 0.5), 0, 5));
        for (int i = 0; i < kCubeStart; ++i) consider(i);
        for (int i = kCubeStart + 216; i < 256; ++i) consider(i);
        return best;
    };
    // Floyd-Steinberg error diffusion, one row of carried error at a time.
    std::vector<double> err(static_cast<size_t>(out.width + 2) * 3 * 2, 0.0);
    for (int y = 0; y < out.height; ++y) {
        double* cur = &err[(y % 2) * (out.width + 2) * 3];
        double* next = &err[((y + 1) % 2) * (out.width + 2) * 3];
        std::fill(next, next + (out.width + 2) * 3, 0.0);
        for (int x = 0; x < out.width; ++x) {
            Rgb c = img.at(x, y);
            double want[3] = {c.r + cur[(x + 1) * 3], c.g + cur[(x + 1) * 3 + 1], c.b + cur[(x + 1) * 3 + 2]};
            for (double& v : want) v = std::clamp(v, 0.0, 255.0);
            int idx = nearest(want[0], want[1], want[2]);
            out.index[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(idx);
            const Rgb& p = out.palette[idx];
            double e[3] = {want[0] - p.r, want[1] - p.g, want[2] - p.b};
            for (int k = 0; k < 3; ++k) {
                cur[(x + 2) * 3 + k] += e[k] * 7 / 16;
                next[x * 3 + k] += e[k] * 3 / 16;
                next[(x + 1) * 3 + k] += e[k] * 5 / 16;
                next[(x + 2) * 3 + k] += e[k] * 1 / 16;
            }
        }
    }
    return out;
}

std::string encode_bmp24(const Image& img) {
    int stride = (img.width() * 3 + 3) & ~3;
    std::string s =
        bmp_headers(img.width(), img.height(), 24, 0, static_cast<uint32_t>(stride * img.height()));
    for (int y = img.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x) {
            Rgb c = img.at(x, y);
            row += static_cast<char>(c.b);
            row += static_cast<char>(c.g);
            row += static_cast<char>(c.r);
        }
        row.resize(stride, '\0');
        s += row;
    }
    return s;
}

std::string encode_bmp8(const IndexedImage& img) {
    int stride = (img.width + 3) & ~3;
    std::string s = bmp_headers(img.width, img.height, 8, 256, static_cast<uint32_t>(stride * img.height));
    s += bmp_colour_table(img.palette.data(), 256);
    for (int y = img.height - 1; y >= 0; --y) {
        std::string row(reinterpret_cast<const char*>(&img.index[static_cast<size_t>(y) * img.width]),
                        img.width);
        row.resize(stride, '\0');
        s += row;
    }
    return s;
}

std::string encode_pcx(const IndexedImage& img) {
    // Version 5, 8 bits per pixel, one plane, run-length encoded, 256-colour palette at the end.
    int bpl = (img.width + 1) & ~1;
    std::string s;
    s += '\x0A';
    s += '\x05';
    s += '\x01';
    s += '\x08';
    put16(s, 0);
    put16(s, 0);
    put16(s, static_cast<uint16_t>(img.width - 1));
    put16(s, static_cast<uint16_t>(img.height - 1));
    put16(s, 72);
    put16(s, 72);
    s += std::string(48, '\0');
    s += '\0';
    s += '\x01';
    put16(s, static_cast<uint16_t>(bpl));
    put16(s, 1);
    put16(s, 0);
    put16(s, 0);
    s += std::string(54, '\0');
    for (int y = 0; y < img.height; ++y) {
        std::vector<uint8_t> row(img.index.begin() + static_cast<long>(y) * img.width,
                                 img.index.begin() + static_cast<long>(y + 1) * img.width);
        row.resize(bpl, 0);
        for (size_t x = 0; x < row.size();) {
            size_t run = 1;
            while (x + run < row.size() && row[x + run] == row[x] && run < 63) ++run;
            if (run > 1 || row[x] >= 0xC0) s += static_cast<char>(0xC0 | run);
            s += static_cast<char>(row[x]);
            x += run;
        }
    }
    s += '\x0C';
    for (const Rgb& c : img.palette) {
        s += static_cast<char>(c.r);
        s += static_cast<char>(c.g);
        s += static_cast<char>(c.b);
    }
    return s;
}

std::string encode_jpeg(const Image& img, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = [](j_common_ptr c) {
        char msg[JMSG_LENGTH_MAX];
        (*c->err->format_message)(c, msg);
        throw std::runtime_error(std::string("JPEG: ") + msg);
    };
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(img.width());
    cinfo.image_height = static_cast<JDIMENSION>(img.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(&img.rgb()[static_cast<size_t>(cinfo.next_scanline) * img.width() * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

void save_tiff(const Image& img, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) throw std::runtime_error("cannot write " + path.string());
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(img.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(img.height()));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    bool ok = true;
    for (int y = 0; y < img.height() && ok; ++y)
        ok = TIFFWriteScanline(t, const_cast<uint8_t*>(&img.rgb()[static_cast<size_t>(y) * img.width() * 3]),
                               static_cast<uint32_t>(y), 0) == 1;
    TIFFClose(t);
    if (!ok) throw std::runtime_error("cannot write " + path.string());
}

void save_picture(const Image& img, const std::filesystem::path& path, int depth) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".bmp")
        write_file(path, depth == 8   ? encode_bmp8(to_indexed(img))
                         : depth == 4 ? encode_bmp4(to_sixteen(img))
                                      : encode_bmp24(img));
    else if (ext == ".pcx")
        write_file(path, encode_pcx(to_indexed(img)));
    else if (ext == ".jpg" || ext == ".jpeg")
        write_file(path, encode_jpeg(img));
    else if (ext == ".wpf" || ext == ".tif" || ext == ".tiff")
        save_tiff(img, path);
    else
        throw std::runtime_error("no picture writer for " + path.string());
}

}  // namespace bookc
