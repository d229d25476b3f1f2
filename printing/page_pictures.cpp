// The picture steps of page printing: which element prints which picture, the small layout
// beside or above the text and the large layout after it. The image control prints each
// picture itself into its print rectangle, in printer pixels.
#include <algorithm>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "printing/page_print.h"
#include "printing/print_surface.h"
#include "printing/printing_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"

namespace {

using printing::PrintSurface;

int16_t rounded(double v) {
    return rt::CInt(std::clamp(v, -32768.0, 32767.0));
}

// Loads the picture of one element into chapter.Picbuf2; false when the element is skipped.
bool load_element(int16_t picture_count, int32_t element) {
    std::string file, type;
    RT_SKIP(file = MediaItems(element, 0));
    RT_SKIP(type = MediaItems(element, 1));
    const bool video = type.ends_with("avi") || type.ends_with("mpg");
    const bool printable = file.ends_with("jpg") || file.ends_with("wpf") || video || file.ends_with("tbl") ||
                           file.ends_with("cht");
    if (picture_count > 1 && !printable) return false;
    PictureFile = file;
    if (!file.ends_with("jpg")) {
        if (video) PictureFile = "movie.jpg";
        if (file.ends_with("tbl")) PictureFile = "table.jpg";
    }
    auto& buffer = chapter().Picbuf2;
    if (PictureFile.empty()) {
        // No element row: nothing to load.
        RT_SKIP(buffer.Clear());
    } else if (PictureFile.ends_with("cht")) {
        RT_SKIP(SHOW_CHART());
    } else {
        RT_SKIP(LOAD_PICTURE_FILE());
        // Deeper pictures print through 256 colours, dithered.
        if (buffer.ColorDepth > 8) RT_SKIP(buffer.ReduceColors(256, rt::True, rt::True, rt::True));
    }
    return true;
}

bool holds_picture() {
    int16_t contents = 0;
    RT_SKIP(contents = chapter().Picbuf2.Contents);
    return contents == 1;
}

// The picture's size in screen pixels at the 1:1 zoom it was loaded with (0 when empty).
int32_t picture_width() {
    return holds_picture() ? chapter().Picbuf2.Xresolution.get() : 0;
}
int32_t picture_height() {
    return holds_picture() ? chapter().Picbuf2.Yresolution.get() : 0;
}

void set_print_box(int16_t left, int16_t top, int16_t width, int16_t height) {
    auto& buffer = chapter().Picbuf2;
    RT_SKIP(buffer.PrintLeft = left);
    RT_SKIP(buffer.PrintTop = top);
    RT_SKIP(buffer.PrintWidth = width);
    RT_SKIP(buffer.PrintHeight = height);
}

// An empty line, then the image control prints into its rectangle; an empty control or an
// empty rectangle prints nothing.
void print_picture(PrintSurface& P, int16_t width, int16_t height) {
    RT_SKIP(P.Print());
    if (holds_picture() && width > 0 && height > 0) RT_SKIP(P.PrintPicture(chapter().Picbuf2));
}

}  // namespace

int32_t printing::print_small_pictures(int16_t picture_count) {
    auto& P = printer();
    const float tppx = P.TwipsPerPixelX(), tppy = P.TwipsPerPixelY();
    int32_t row_top = rounded(P.CurrentY() / tppy);
    PictureRowHeight = 0;
    int32_t picture_left = 0, picture_top = 0;
    int16_t print_top = 0, print_height = 0, print_left = 0;
    int32_t saved_x = 0, saved_y = 0;
    float saved_size = 12;
    bool saved = false, any_printed = false;
    for (int16_t index = 1; index <= picture_count; ++index) {
        const int32_t element = picture_count == 1 ? MediaIndex.value() : index - 1;
        if (!load_element(picture_count, element)) continue;
        // The text's position and size, kept from the scale in force before the first picture.
        if (!saved) {
            PictureStartY = rounded(P.CurrentY());
            saved_x = rounded(P.CurrentX());
            saved_y = rounded(P.CurrentY());
            saved_size = float(rounded(P.FontSize()));
            saved = true;
        }
        RT_SKIP(P.ScaleMode(3));
        const float W = P.ScaleWidth(), H = P.ScaleHeight();
        const int32_t w = picture_width(), h = picture_height();
        const int16_t print_width = rounded(W / 4);
        print_height =
            w > 0 && h > 0 ? std::max<int16_t>(1, rounded(float(print_width) * float(h) / float(w))) : 0;
        if (picture_count == 1) {
            print_left = rounded(W - W / 4 - W / 10);
            print_top = rounded(float(PictureStartY.value()) / tppy + tppy);
        } else {
            if (print_height > PictureRowHeight) PictureRowHeight = print_height;
            const int32_t column = index % 3 == 0 ? 3 : index % 3;
            if (column == 1 && index > 1) {
                picture_top = picture_top + PictureRowHeight.value() + rounded(5 * tppx);
                RT_SKIP(P.CurrentY(float(picture_top) + 5 * tppy));
                row_top = picture_top;
                picture_left = rounded(W / 24);
                PictureRowHeight = print_height;
            } else {
                picture_left = rounded(W * float(column - 1) / 3 + W / 24);
                picture_top = row_top;
            }
            if (P.CurrentY() > H * 3 / 4) {
                PRINT_FOOTER();
                RT_SKIP(P.NewPage());
                RT_SKIP(P.Print());
                RT_SKIP(P.ScaleMode(3));
                picture_left = rounded(W / 24);
                picture_top = rounded(P.ScaleTop());
                RT_SKIP(P.CurrentY(0));
                RT_SKIP(P.CurrentX(0));
                PictureRowHeight = print_height;
                row_top = 0;
            }
            print_left = rounded(picture_left);
            print_top = rounded(picture_top);
        }
        set_print_box(print_left, print_top, print_width, print_height);
        const bool has_picture = holds_picture() && print_height > 0;
        print_picture(P, print_width, print_height);
        any_printed = any_printed || has_picture;
    }
    RT_SKIP(P.ScaleMode(1));
    if (!saved) return -1;
    RT_SKIP(P.CurrentX(float(saved_x)));
    RT_SKIP(P.CurrentY(float(saved_y)));
    RT_SKIP(P.FontSize(saved_size));
    PictureBottom = rounded(tppy * float(print_top) + tppy * float(print_height));
    if (picture_count > 1) {
        if (PictureRowHeight == 0) PictureRowHeight = print_height;
        RT_SKIP(P.CurrentY(tppy * float(print_top) + tppy * float(PictureRowHeight.value()) + 10 * tppx));
        return -1;
    }
    // A single picture that could not be loaded leaves the text its full width.
    if (!any_printed) {
        PictureBottom = 0;
        return -1;
    }
    return print_left;
}

void printing::print_large_pictures(int16_t picture_count) {
    auto& P = printer();
    const float tppy = P.TwipsPerPixelY();
    bool first = true;
    for (int16_t index = 1; index <= picture_count; ++index) {
        const int32_t element = picture_count == 1 ? MediaIndex.value() : index - 1;
        if (!load_element(picture_count, element)) continue;
        if (!first) {
            PRINT_FOOTER();
            RT_SKIP(P.NewPage());
            RT_SKIP(P.Print());
        }
        first = false;
        const int32_t w = picture_width(), h = picture_height();
        if (w <= 0 || h <= 0) continue;  // nothing loaded: nothing printed
        RT_SKIP(P.ScaleMode(1));
        if (P.CurrentY() > P.ScaleHeight() / 3 * 2)
            RT_SKIP(P.NewPage());
        else
            RT_SKIP(P.CurrentY(P.CurrentY() + 100 * tppy));
        RT_SKIP(P.Print("\r\n"));
        int16_t top = rounded(P.CurrentY() / tppy);
        RT_SKIP(P.ScaleMode(3));
        // The largest whole multiple, up to 50, of the width within 9/10 of the sheet.
        int32_t scale = 50;
        for (int32_t k = 2; k <= 51; ++k) {
            if (float(w) * float(k) > P.ScaleWidth() / 10 * 9) {
                scale = k - 1;
                break;
            }
        }
        RT_SKIP(P.ScaleMode(1));
        auto room = [&P, tppy] {
            const float bottom_margin = P.Height() - P.ScaleHeight() - P.ScaleTop();
            return P.Height() - P.CurrentY() - 100 * tppy - P.TextHeight("P") - bottom_margin;
        };
        auto fitting = [&](int32_t from) {
            int32_t m = from;
            if (room() < tppy * float(h) * float(m)) {
                m = from - 1;
                while (m > 0 && !(room() > tppy * float(h) * float(m))) --m;
            }
            return m;
        };
        int32_t fitted = fitting(scale);
        if (fitted <= 0) {
            // No room left on this sheet: the picture goes to the top of a new one.
            RT_SKIP(P.NewPage());
            RT_SKIP(P.Print());
            top = rounded(P.CurrentY() / tppy);
            fitted = std::max<int32_t>(1, fitting(scale));
        }
        // A picture wider than 9/10 of the sheet, or taller than the room below, is shrunk to
        // fit rather than printed past the paper's edge.
        double factor = fitted;
        RT_SKIP(P.ScaleMode(3));
        const double widest = P.ScaleWidth() / 10 * 9;
        if (w * factor > widest) factor = widest / w;
        RT_SKIP(P.ScaleMode(1));
        if (tppy * h * factor > room() && room() > 0) factor = room() / (tppy * h);
        RT_SKIP(P.ScaleMode(3));
        const int16_t width = std::max<int16_t>(1, rounded(float(w) * float(factor)));
        const int16_t height = std::max<int16_t>(1, rounded(float(h) * float(factor)));
        set_print_box(rounded((P.ScaleWidth() - 41 - float(width)) / 2), top, width, height);
        print_picture(P, width, height);
    }
}
