#include "title_screen.h"

#include <cmath>
#include <string>

#include "files.h"
#include "generators.h"
#include "image.h"

namespace fs = std::filesystem;

namespace bookc {

namespace {

struct Area {
    int left, top, width, height;
    const char* label;
};

// A button drawn where the title screen's hot area lies.
void hot_area(Image& img, const Area& a) {
    img.fill_rect(a.left, a.top, a.width, a.height, {30, 50, 110});
    img.bevel(a.left, a.top, a.width, a.height, true);
    const int scale = Image::text_width(a.label, 2) + 8 <= a.width && a.height >= 20 ? 2 : 1;
    img.text(a.left + (a.width - Image::text_width(a.label, scale)) / 2, a.top + (a.height - 7 * scale) / 2,
             a.label, scale, {250, 200, 80});
}

// The title picture: a starry sky, the title, the globe's frame and the three buttons.
Image title_picture(int w, int h, int globe_x, int globe_y, int globe, const Area (&areas)[3]) {
    Image img = render_picture("galaxy " + std::to_string(w) + "x" + std::to_string(h) + " seed=17");
    const std::string title = "TOLVAR ENCYCLOPEDIA 99";
    const int scale = w > 640 ? 4 : 3;
    img.text((w - Image::text_width(title, scale)) / 2, h / 8, title, scale, {255, 230, 150});
    img.fill_rect(globe_x, globe_y, globe, globe, {0, 0, 12});
    img.frame_rect(globe_x - 2, globe_y - 2, globe + 4, globe + 4, {200, 170, 90});
    for (const Area& a : areas) hot_area(img, a);
    return img;
}

// Frame n of the globe: a blue sphere whose green lands move round a step each frame.
Image globe_frame(int size, int n) {
    Image img(size, size, {0, 0, 12});
    const double r = size * 0.45, c = size / 2.0;
    img.shaded_disc(c, c, r, {40, 90, 200});
    for (int land = 0; land < 3; ++land) {
        const double a = (n / 10.0 + land / 3.0) * 2 * M_PI;
        const double x = c + r * 0.75 * std::sin(a);
        if (std::cos(a) < 0) continue;  // on the far side
        img.disc(x, c + (land - 1) * r * 0.45, r * 0.22 * std::cos(a) + 1, {60, 150, 60});
    }
    return img;
}

}  // namespace

void render_title_screen(const fs::path& program, const fs::path& data) {
    // Hot areas in pixels of each layout (the title screen's design places / 15).
    const Area wide[3] = {{574, 468, 225, 60, "WATCH THE FILM"},
                          {615, 530, 158, 32, "FIRST PAGE"},
                          {600, 564, 194, 32, "ENTER"}};
    const Area narrow[3] = {{416, 305, 198, 53, "WATCH THE FILM"},
                            {450, 364, 139, 29, "FIRST PAGE"},
                            {448, 404, 169, 29, "ENTER"}};
    write_file(program / "256fron8.bmp",
               encode_bmp8(to_indexed(title_picture(800, 600, 232, 131, 48, wide))));
    write_file(program / "256front.bmp",
               encode_bmp8(to_indexed(title_picture(640, 480, 180, 106, 40, narrow))));
    for (int n = 0; n < 10; ++n) {
        const std::string k = std::to_string(n);
        write_file(data / "pics" / ("globe0" + k + ".bmp"), encode_bmp8(to_indexed(globe_frame(48, n))));
        write_file(data / "pics" / ("aglobe0" + k + ".bmp"), encode_bmp8(to_indexed(globe_frame(40, n))));
    }
}

}  // namespace bookc
