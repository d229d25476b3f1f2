// Pictures of the book: an RGB canvas with a few drawing primitives, and the file
// writers (BMP at 8 and 24 bits, PCX at 8 bits, JPEG, TIFF).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bookc {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t);

class Image {
  public:
    Image(int w, int h, Rgb fill = {});
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb c);
    void blend(int x, int y, Rgb c, double alpha);
    const std::vector<uint8_t>& rgb() const { return px_; }

    void fill_rect(int x, int y, int w, int h, Rgb c);
    void frame_rect(int x, int y, int w, int h, Rgb c);
    void vertical_gradient(Rgb top, Rgb bottom);
    void horizontal_gradient(Rgb left, Rgb right);
    void line(int x0, int y0, int x1, int y1, Rgb c);
    void disc(double cx, double cy, double r, Rgb c);
    // A sphere lit from the upper left.
    void shaded_disc(double cx, double cy, double r, Rgb c);
    void ellipse_ring(double cx, double cy, double rx, double ry, double thickness, Rgb c);
    // Text in the built-in 5x7 capital font, each dot `scale` pixels square.
    void text(int x, int y, std::string_view s, int scale, Rgb c);
    static int text_width(std::string_view s, int scale);
    // A raised 3-D edge around a rectangle.
    void bevel(int x, int y, int w, int h, bool raised);

  private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// A palettised picture of up to 256 colours.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> index;
    std::array<Rgb, 256> palette{};
};

// Maps a picture onto a fixed 256-colour palette (a 6x6x6 colour cube and 40 greys)
// with error diffusion.
IndexedImage to_indexed(const Image& img);

std::string encode_bmp24(const Image& img);
std::string encode_bmp8(const IndexedImage& img);
std::string encode_pcx(const IndexedImage& img);
std::string encode_jpeg(const Image& img, int quality = 85);
// TIFF goes through libtiff's file interface.
void save_tiff(const Image& img, const std::filesystem::path& path);

// Writes a picture in the format named by the file extension (.bmp 24-bit unless
// depth is 8, .pcx, .jpg, .wpf and .tif as TIFF).
void save_picture(const Image& img, const std::filesystem::path& path, int depth = 24);

}  // namespace bookc
