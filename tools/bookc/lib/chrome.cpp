// The program folder's pictures and sounds: splash, dialog and button faces, heading
// bars, the window texture, the toolbars and the contents screen. They are drawn
// here rather than listed in media.txt because their names and sizes belong to the
// program, not to the book.
#include <algorithm>
#include <string>
#include <vector>

#include "chart_palette.h"
#include "compile.h"
#include "files.h"
#include "generators.h"
#include "image.h"
#include "media.h"
#include "text1252.h"

namespace bookc {
namespace {

namespace fs = std::filesystem;

using ui::kCream, ui::kNavy, ui::kSky;
const Rgb kWhite{255, 255, 255};

std::string upper_ascii(std::string s) {
    for (char& c : s) {
        unsigned char u = c;
        if (u >= 'a' && u <= 'z')
            c = static_cast<char>(u - 32);
        else if (u >= 0x80)
            c = '?';
    }
    return s;
}

void both_depths(const Image& img, const fs::path& program, const std::string& plain,
                 const std::string& palettised) {
    write_file(program / plain, encode_bmp24(img));
    write_file(program / palettised, encode_bmp8(to_indexed(img)));
}

Image texture(int w, int h, Rgb base, Rgb grain) {
    Image img = render_picture("gradient " + std::to_string(w) + "x" + std::to_string(h));
    img.vertical_gradient(base, mix(base, grain, 0.3));
    for (int y = 0; y < h; y += 2)
        for (int x = (y / 2) % 4; x < w; x += 4) img.blend(x, y, grain, 0.12);
    return img;
}

Image heading_bar(int w, int h) {
    Image img(w, h);
    img.vertical_gradient(kSky, kNavy);
    img.fill_rect(0, h - 1, w, 1, {0, 0, 0});
    return img;
}

// A bar of labelled cells; `lefts` are the cells' left edges, `w` their width.
Image button_bar(int width, int height, const std::vector<int>& lefts, int w,
                 const std::vector<std::string>& labels, bool pressed, bool palettised_look) {
    Image img(width, height);
    img.vertical_gradient(palettised_look ? Rgb{204, 204, 255} : Rgb{225, 232, 250},
                          palettised_look ? Rgb{102, 102, 204} : Rgb{120, 140, 200});
    for (size_t i = 0; i < lefts.size(); ++i) {
        int x = lefts[i] + 1;
        if (pressed) img.fill_rect(x, 1, w - 1, height - 2, {90, 100, 160});
        img.bevel(x, 1, w - 1, height - 2, !pressed);
        std::string label = i < labels.size() ? labels[i] : std::string();
        int lw = Image::text_width(label, 1);
        img.text(x + (w - 1 - lw) / 2 + (pressed ? 1 : 0), height / 2 - 3 + (pressed ? 1 : 0), label, 1,
                 pressed ? kWhite : kNavy);
    }
    return img;
}

void toolbars(const fs::path& program) {
    static const std::vector<std::string> kLabels = {"SETUP", "SEARCH", "PRINT",   "NOTE",  "PROJECT",
                                                     "BACK",  "NEXT",   "CONTENT", "GO TO", "TEXT",
                                                     "EDIT",  "PAGE",   "ITEMS",   "ACTS"};
    struct Size {
        std::string prefix;
        int width, x0, w, g, height;
    };
    for (const Size& s : {Size{"8oolbar", 800, 54, 55, 17, 44}, Size{"toolbar", 640, 43, 44, 13, 36}}) {
        std::vector<int> lefts{0};
        for (int k = 1; k < 14; ++k) lefts.push_back(k * s.w - 1 + (k >= 5 ? s.g : 0) + (k >= 9 ? s.g : 0));
        std::vector<int> cells(lefts);
        cells[0] = 0;
        int cw = s.w;
        write_file(program / (s.prefix + ".bmp"),
                   encode_bmp24(button_bar(s.width, s.height, cells, cw, kLabels, false, false)));
        write_file(program / (s.prefix + "d.bmp"),
                   encode_bmp24(button_bar(s.width, s.height, cells, cw, kLabels, true, false)));
        write_file(program / (s.prefix + "a.bmp"),
                   encode_bmp8(to_indexed(button_bar(s.width, s.height, cells, cw, kLabels, false, true))));
        write_file(program / (s.prefix + "c.bmp"),
                   encode_bmp8(to_indexed(button_bar(s.width, s.height, cells, cw, kLabels, true, true))));
    }
    // The picture toolbar: seven buttons of equal width from the left edge (previous, next,
    // slide show, caption, enlarge, go to image, more options) in a row 22 pixels high, then
    // the caption strip on a dark ground for its white text. The wide strip has a second
    // row under the buttons for the caption; the narrow one writes it beside them. The
    // pressed strip is the button row alone.
    static const std::vector<std::string> kPicture = {"PREV", "NEXT", "SHOW", "CAPT", "ZOOM", "GO", "MORE"};
    for (auto [name, width, w, height] :
         {std::tuple{"pbar8", 800, 31, 44}, std::tuple{"pbar", 640, 25, 22}}) {
        std::vector<int> lefts;
        for (int i = 0; i < 7; ++i) lefts.push_back(i == 0 ? 0 : i * w - 1);
        auto strip = [&, width = width, w = w](int h, bool pressed) {
            Image img(width, h);
            img.vertical_gradient(kSky, kNavy);
            const Image buttons = button_bar(7 * w, 22, lefts, w, kPicture, pressed, false);
            for (int y = 0; y < buttons.height(); ++y)
                for (int x = 0; x < buttons.width(); ++x) img.set(x, y, buttons.at(x, y));
            return img;
        };
        // 8-bit: the charts take the strip's colour table.
        write_file(program / (std::string(name) + ".bmp"),
                   encode_bmp8(to_chart_bar_indexed(strip(height, false))));
        write_file(program / (std::string(name) + "d.bmp"),
                   encode_bmp8(to_chart_bar_indexed(strip(22, true))));
    }
    // The Create Project button face, one toolbar cell. The program also realises its
    // colour table as the screen palette at 256 colours, so it is palettised.
    write_file(program / "indeo.bmp",
               encode_bmp8(to_indexed(button_bar(55, 44, {0}, 55, {"PROJECT"}, false, false))));
}

void contents_screen(const Book& book, const fs::path& program) {
    // The contents picture (640 x 480) shows eight items, each drawn inside its highlight
    // rectangle with its label over its hot area; the rollover picture is the same picture
    // with every item lit. Rectangles are the contents frames' (left, top, width, height).
    struct Item {
        int hot[4], lit[4];
        std::string label;
    };
    auto section_name = [&](size_t chapter) {
        if (chapter < book.chapters.size() && !book.chapters[chapter].sections.empty())
            return upper_ascii(book.chapters[chapter].sections[0].name);
        return std::string("SECTIONS");
    };
    const std::vector<Item> items = {
        {{25, 96, 160, 79}, {37, 65, 123, 151}, "HISTORY"},
        {{452, 95, 160, 79}, {456, 75, 148, 115}, "ACTIVITIES"},
        {{238, 94, 160, 96}, {249, 75, 133, 129}, "WORLD"},
        {{11, 260, 143, 70}, {6, 245, 155, 99}, "DICTIONARY"},
        {{22, 412, 167, 49}, {0, 349, 110, 131}, "SEARCH"},
        {{182, 367, 166, 53}, {184, 330, 182, 115}, section_name(1)},
        {{190, 236, 177, 68}, {200, 206, 130, 126}, "TOPICS"},
        {{389, 202, 212, 53}, {420, 193, 155, 75}, section_name(30)},
    };
    for (bool lit : {false, true}) {
        Image img = render_picture("galaxy 640x480 seed=5");
        img.text(24, 18, upper_ascii(book.product_title), 2, {255, 230, 150});
        for (const Item& it : items) {
            const int* r = it.lit;
            img.fill_rect(r[0] + 2, r[1] + 2, r[2] - 4, r[3] - 4, lit ? Rgb{250, 200, 80} : Rgb{30, 50, 110});
            img.frame_rect(r[0] + 2, r[1] + 2, r[2] - 4, r[3] - 4, lit ? kWhite : kSky);
            const int* h = it.hot;
            // A label too wide for its rectangle goes on two lines, broken between words.
            const int room = r[2] - 8;
            std::vector<std::string> lines{it.label};
            if (Image::text_width(it.label, 1) > room) {
                for (size_t space = it.label.rfind(' '); space != std::string::npos && space > 0;
                     space = it.label.rfind(' ', space - 1)) {
                    if (Image::text_width(it.label.substr(0, space), 1) <= room) {
                        lines = {it.label.substr(0, space), it.label.substr(space + 1)};
                        break;
                    }
                }
            }
            const int line_height = 12;
            int ly = std::max(r[1] + 4,
                              h[1] + h[3] / 2 - 3 - (static_cast<int>(lines.size()) - 1) * line_height / 2);
            for (std::string label : lines) {
                while (!label.empty() && Image::text_width(label, 1) > room) label.pop_back();
                // Centred over the part of the hot area inside the rectangle.
                const int from = std::max(h[0], r[0]), to = std::min(h[0] + h[2], r[0] + r[2]);
                const int lx = std::max(r[0] + 4, from + (to - from - Image::text_width(label, 1)) / 2);
                img.text(lx, ly, label, 1, lit ? kNavy : kWhite);
                ly += line_height;
            }
        }
        write_file(program / (lit ? "mover.jpg" : "contents.jpg"), encode_jpeg(img, 90));
    }
}

}  // namespace

void render_chrome(const Book& book, const fs::path& program) {
    std::string title = upper_ascii(book.product_title);

    Image splash = render_picture("galaxy 480x300 seed=9");
    splash.frame_rect(0, 0, 480, 300, {200, 170, 90});
    int scale = Image::text_width(title, 3) < 440 ? 3 : 2;
    int x = (480 - Image::text_width(title, scale)) / 2;
    splash.text(x + 2, 122, title, scale, {0, 0, 0});
    splash.text(x, 120, title, scale, {255, 225, 140});
    write_file(program / "startup.pcx", encode_pcx(to_indexed(splash)));

    // As large as the main window, so that it lies under the whole of every dialog and of the
    // search window (which is as tall as the main window's page area).
    both_depths(texture(800, 600, ui::kDialog, ui::kStraw), program, "dback.bmp", "dback256.bmp");
    Image button(96, 32);
    button.vertical_gradient(ui::kButtonTop, ui::kButtonFoot);
    button.bevel(0, 0, 96, 32, true);
    both_depths(button, program, "bback.bmp", "bback256.bmp");
    both_depths(heading_bar(800, 21), program, "dbar.bmp", "dbar256.bmp");
    // The dialog heading bar, stretched across each dialog's top (20 or 21 pixels high).
    both_depths(heading_bar(800, 21), program, "dbar2.bmp", "dbar2256.bmp");
    // The reference bitmap whose colour table is the program's palette: 16 x 16 pixels,
    // one of each of the 256 colours every palettised picture of the book uses.
    IndexedImage dc = to_indexed(Image(16, 16));
    for (size_t i = 0; i < dc.index.size(); ++i) dc.index[i] = static_cast<uint8_t>(i);
    write_file(program / "dc.bmp", encode_bmp8(dc));
    both_depths(heading_bar(800, 22), program, "tbar.bmp", "tbar256.bmp");
    write_file(program / "feet.bmp", encode_bmp24(texture(800, 600, kCream, ui::kTan)));

    // The start video's background: 398 x 373, the player's 320 x 240 window at 39, 26
    // inside a frame, the button below it.
    Image vidback = texture(398, 373, {40, 40, 70}, {90, 90, 140});
    vidback.frame_rect(36, 23, 326, 246, {200, 170, 90});
    write_file(program / "vidback.bmp", encode_bmp24(vidback));

    const int rate = 22050;
    write_file(
        program / "message.wav",
        encode_wav(render_tones({{note_frequency("E5"), 120}, {note_frequency("B5"), 240}}, rate), rate));
    write_file(program / "menu.wav", encode_wav(render_tones({{note_frequency("G5"), 60}}, rate), rate));
    write_file(program / "intro.wav", encode_wav(render_tones({{note_frequency("C4"), 300},
                                                               {note_frequency("G4"), 300},
                                                               {note_frequency("C5"), 600}},
                                                              rate),
                                                 rate));
    write_file(program / "rept1.wav", encode_wav(render_tones({{note_frequency("C4"), 500},
                                                               {note_frequency("E4"), 500},
                                                               {note_frequency("G4"), 500},
                                                               {note_frequency("E4"), 500}},
                                                              rate),
                                                 rate));
    toolbars(program);
    contents_screen(book, program);
}

}  // namespace bookc
