// The four message-box pictures, drawn here with cairo: a red stop disc with a white
// cross, a speech bubble with a question mark, a warning triangle with an exclamation
// mark and a speech bubble with an information "i".
#include <cmath>
#include <cstdint>

#include "platform/gdi/icon.h"

namespace gdi {

namespace {

constexpr int kSize = 32;

void rgb(cairo_t* cr, uint32_t r, uint32_t g, uint32_t b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

// Fills the current path and draws its outline.
void fill_outlined(cairo_t* cr, uint32_t fill, uint32_t line, double width) {
    rgb(cr, fill >> 16, (fill >> 8) & 0xFF, fill & 0xFF);
    cairo_fill_preserve(cr);
    rgb(cr, line >> 16, (line >> 8) & 0xFF, line & 0xFF);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Starts the strokes of a mark drawn on a picture: round ends, this colour and width.
void mark(cairo_t* cr, uint32_t colour, double width) {
    rgb(cr, colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// A white speech bubble with a dark outline, its tail to the lower left.
void bubble(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 16, 13.5);
    cairo_scale(cr, 14.5, 11.5);
    cairo_arc(cr, 0, 0, 1, 2.2, 2.2 + 2 * M_PI - 0.45);
    cairo_restore(cr);
    cairo_line_to(cr, 5.5, 30.5);
    cairo_close_path(cr);
    fill_outlined(cr, 0xFFFFFF, 0x404040, 1.2);
}

void dot(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void draw_stop(cairo_t* cr) {
    cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
    fill_outlined(cr, 0xD81818, 0x780000, 1.2);
    mark(cr, 0xFFFFFF, 3.2);
    cairo_move_to(cr, 10.5, 10.5);
    cairo_line_to(cr, 21.5, 21.5);
    cairo_move_to(cr, 21.5, 10.5);
    cairo_line_to(cr, 10.5, 21.5);
    cairo_stroke(cr);
}

void draw_question(cairo_t* cr) {
    bubble(cr);
    mark(cr, 0x0000C0, 3);
    cairo_arc(cr, 16, 10.5, 4.2, M_PI * 1.05, M_PI * 2.35);
    cairo_line_to(cr, 16, 16);
    cairo_line_to(cr, 16, 17);
    cairo_stroke(cr);
    dot(cr, 16, 21.5, 1.9);
}

void draw_exclamation(cairo_t* cr) {
    cairo_move_to(cr, 16, 2);
    cairo_line_to(cr, 30.5, 28.5);
    cairo_line_to(cr, 1.5, 28.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fill_outlined(cr, 0xFFD400, 0x604000, 1.5);
    mark(cr, 0x000000, 3.2);
    cairo_move_to(cr, 16, 10);
    cairo_line_to(cr, 16, 19);
    cairo_stroke(cr);
    dot(cr, 16, 24, 1.9);
}

void draw_information(cairo_t* cr) {
    bubble(cr);
    mark(cr, 0x0000C0, 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    dot(cr, 16, 6.8, 2.1);
    cairo_move_to(cr, 16, 10.5);
    cairo_line_to(cr, 16, 20.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 12.5, 21.3);
    cairo_line_to(cr, 19.5, 21.3);
    cairo_move_to(cr, 13.5, 11.2);
    cairo_line_to(cr, 16, 11.2);
    cairo_stroke(cr);
}

HICON draw(MessageIcon which) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(image);
    switch (which) {
        case MessageIcon::Stop:
            draw_stop(cr);
            break;
        case MessageIcon::Question:
            draw_question(cr);
            break;
        case MessageIcon::Exclamation:
            draw_exclamation(cr);
            break;
        case MessageIcon::Information:
            draw_information(cr);
            break;
    }
    cairo_destroy(cr);
    HICON icon = icon_from_drawing(image);
    cairo_surface_destroy(image);
    return icon;
}

}  // namespace

HICON message_icon(MessageIcon which) {
    // Kept for the program's life, like the fonts the window layer shares.
    static HICON made[4] = {};
    HICON& icon = made[static_cast<int>(which)];
    if (!icon) icon = draw(which);
    return icon;
}

}  // namespace gdi
