// The web-link window's pictures in the program folder: its background internet.jpg (a
// globe under a web of links, the picture's right part lies under the text box), the
// launcher's 32 x 32 program icon lintaro.ico and the viewer's tolvar99.ico (an open book
// with a globe, as the desktop entry's icon).
#include <cmath>
#include <string>

#include "bytes.h"
#include "compile.h"
#include "files.h"
#include "image.h"

namespace bookc {

namespace {

void put16(std::string& s, int v) {
    s += static_cast<char>(v & 255);
    s += static_cast<char>((v >> 8) & 255);
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 255);
}

void globe(Image& img, double cx, double cy, double r) {
    img.shaded_disc(cx, cy, r, {40, 110, 190});
    for (double k : {0.35, 0.7}) img.ellipse_ring(cx, cy, r * k, r, 1.2, {170, 210, 250});
    img.ellipse_ring(cx, cy, r, r * 0.4, 1.2, {170, 210, 250});
    img.line(int(cx - r), int(cy), int(cx + r), int(cy), {170, 210, 250});
    img.line(int(cx), int(cy - r), int(cx), int(cy + r), {170, 210, 250});
    img.ellipse_ring(cx, cy, r, r, 1.5, {230, 240, 255});
}

// A 32 x 32 icon with a 32-bit image and its (empty) mask; the pixels `inside` the shape are
// opaque, the others transparent.
template <class Inside>
std::string encode_icon(const Image& img, Inside inside_shape) {
    const int n = img.width();
    std::string bmp;
    put32(bmp, 40);
    put32(bmp, uint32_t(n));
    put32(bmp, uint32_t(2 * n));
    put16(bmp, 1);
    put16(bmp, 32);
    for (int i = 0; i < 6; ++i) put32(bmp, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            Rgb c = img.at(x, y);
            const bool inside = inside_shape(x, y);
            bmp += static_cast<char>(c.b);
            bmp += static_cast<char>(c.g);
            bmp += static_cast<char>(c.r);
            bmp += static_cast<char>(inside ? 255 : 0);
        }
    bmp.append(size_t(n) * 4, '\0');  // the AND mask: rows of 32 bits
    std::string ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, 1);
    ico += static_cast<char>(n);
    ico += static_cast<char>(n);
    ico += '\0';
    ico += '\0';
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, uint32_t(bmp.size()));
    put32(ico, 22);
    return ico + bmp;
}

}  // namespace

void render_weblink_art(const std::filesystem::path& program) {
    Image back(588, 320);
    back.vertical_gradient(ui::kNavy, {4, 8, 30});
    // A web of links between points scattered over the left part.
    const int points[][2] = {{20, 40},  {90, 20},   {170, 50},  {250, 25},  {40, 140}, {280, 120},
                             {20, 250}, {100, 290}, {200, 270}, {290, 240}, {150, 150}};
    for (const auto& a : points)
        for (const auto& b : points)
            if (std::hypot(a[0] - b[0], a[1] - b[1]) < 130) back.line(a[0], a[1], b[0], b[1], {60, 90, 150});
    for (const auto& a : points) back.disc(a[0], a[1], 3, {250, 200, 80});
    globe(back, 155, 145, 70);
    const std::string name = "CORVANEWORLD";
    back.text((310 - Image::text_width(name, 3)) / 2, 232, name, 3, {255, 225, 140});
    const std::string line = "ON THE WORLD WIDE WEB";
    back.text((310 - Image::text_width(line, 1)) / 2, 262, line, 1, {200, 215, 240});
    write_file(program / "internet.jpg", encode_jpeg(back, 90));

    Image icon(32, 32, {0, 0, 0});
    globe(icon, 15.5, 15.5, 14);
    write_file(program / "lintaro.ico",
               encode_icon(icon, [](int x, int y) { return std::hypot(x - 15.5, y - 15.5) <= 16.0; }));

    // The viewer's: a dark cover under two cream pages with lines of text, a globe on the
    // right page.
    Image book(32, 32, {0, 0, 0});
    book.fill_rect(2, 6, 28, 22, {28, 42, 94});
    book.fill_rect(4, 7, 11, 19, {244, 239, 226});
    book.fill_rect(17, 7, 11, 19, {244, 239, 226});
    for (int y = 10; y <= 22; y += 4) book.line(6, y, 13, y + 1, {138, 130, 114});
    globe(book, 22.5, 16.5, 4.5);
    write_file(program / "tolvar99.ico",
               encode_icon(book, [](int x, int y) { return x >= 2 && x < 30 && y >= 6 && y < 28; }));
}

}  // namespace bookc
