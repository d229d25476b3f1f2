// Pictures of the book: an RGB canvas with a few drawing primitives, and the file
// writers (BMP at 8 and 24 bits, PCX at 8 bits, JPEG, TIFF; BMP at 4 bits in bmp4.h).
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

// The entry of `palette` (of `count` colours) nearest to `c` by squared distance, the first
// of equals, among the entries that `usable` accepts.
template <class Usable>
int nearest_entry(const Rgb* palette, int count, Rgb c, Usable usable) {
    int best = 0, best_distance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        if (!usable(i)) continue;
        const int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

// The program's interface colours, which its pictures are drawn in and which the book's
// palette carries so that a 256-colour screen shows them as they are.
namespace ui {
inline constexpr Rgb kNavy{16, 36, 96}, kSky{80, 130, 200};          // heading bars
inline constexpr Rgb kCream{255, 243, 220}, kTan{210, 160, 110};     // the window texture
inline constexpr Rgb kDialog{255, 255, 192}, kStraw{200, 180, 120};  // the dialog texture
inline constexpr Rgb kButtonTop{235, 240, 255}, kButtonFoot{160, 175, 220};
inline constexpr Rgb kPanel{30, 50, 152}, kPanelEdge{116, 181, 232};       // the dialogs' panel
inline constexpr Rgb kChapterBar{30, 50, 110}, kChapterLit{250, 200, 80};  // the contents screen
}  // namespace ui

// The book's 256-colour palette: the interface colours and their shades first (a screen
// palette realises the first colours of a table when it cannot take them all), then a
// 6x6x6 colour cube, then greys.
const std::array<Rgb, 256>& book_palette();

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
    // A picture of that size, every pixel index 0.
    static IndexedImage of_size(int width, int height);
};

// Maps a picture onto the book's palette with error diffusion.
IndexedImage to_indexed(const Image& img);

// BITMAPFILEHEADER and BITMAPINFOHEADER of a bottom-up BI_RGB DIB with `colors` table
// entries, and the table itself (blue, green, red, 0 per entry).
std::string bmp_headers(int w, int h, int bits, int colors, uint32_t image_size);
std::string bmp_colour_table(const Rgb* colours, int count);

std::string encode_bmp24(const Image& img);
std::string encode_bmp8(const IndexedImage& img);
std::string encode_pcx(const IndexedImage& img);
std::string encode_jpeg(const Image& img, int quality = 85);
// TIFF goes through libtiff's file interface.
void save_tiff(const Image& img, const std::filesystem::path& path);

// Writes a picture in the format named by the file extension (.bmp 24-bit unless
// depth is 8 or 4, .pcx, .jpg, .wpf and .tif as TIFF).
void save_picture(const Image& img, const std::filesystem::path& path, int depth = 24);

}  // namespace bookc
