// The Print dialog's four preview pictures: miniature sample pages of 140 x 200 pixels in
// 256 colours, one for each way of printing pictures, laid out as the printout is: the text
// with a large picture after it, the picture alone, a small picture at the right of the
// text, and text only.
#include <string>

#include "compile.h"
#include "files.h"
#include "generators.h"
#include "image.h"

namespace bookc {
namespace {

constexpr int kWidth = 140, kHeight = 200;
const Rgb kPaper{255, 255, 255}, kInk{60, 60, 60}, kTitle{20, 40, 110}, kRule{150, 150, 150};

// The header, the title and the footer every sample page has.
Image blank_page() {
    Image page(kWidth, kHeight, kPaper);
    page.frame_rect(0, 0, kWidth, kHeight, kRule);
    page.fill_rect(10, 8, 120, 3, kTitle);
    page.fill_rect(10, 14, 70, 2, kRule);
    page.fill_rect(10, 22, 80, 5, kInk);
    page.fill_rect(45, 190, 50, 2, kRule);
    return page;
}

// Lines of text from `top` to `bottom`, between `left` and `right`; paragraphs end short.
void text_lines(Image& page, int left, int right, int top, int bottom) {
    int n = 0;
    for (int y = top; y + 2 <= bottom; y += 5, ++n) {
        const int width = n % 7 == 6 ? (right - left) * 3 / 5 : right - left;
        page.fill_rect(left, y, width, 2, kInk);
    }
}

void picture(Image& page, int x, int y, int w, int h) {
    Image scene = render_picture("planet " + std::to_string(w) + "x" + std::to_string(h) + " #c09060 rings");
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) page.set(x + col, y + row, scene.at(col, row));
    page.frame_rect(x, y, w, h, kInk);
}

}  // namespace

void render_print_previews(const std::filesystem::path& program) {
    Image large = blank_page();
    text_lines(large, 10, 130, 34, 100);
    picture(large, 10, 106, 120, 78);
    Image alone = blank_page();
    picture(alone, 10, 40, 120, 120);
    Image small = blank_page();
    // One small picture prints at the right of the text.
    picture(small, 74, 34, 56, 44);
    text_lines(small, 10, 68, 34, 80);
    text_lines(small, 10, 130, 84, 182);
    Image text = blank_page();
    text_lines(text, 10, 130, 34, 182);
    const Image* previews[] = {&large, &alone, &small, &text};
    for (int k = 0; k < 4; ++k)
        write_file(program / ("prevw" + std::to_string(k) + ".bmp"), encode_bmp8(to_indexed(*previews[k])));
}

}  // namespace bookc
