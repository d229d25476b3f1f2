// The drawing side that forms and picture boxes share: the pen (CurrentX, CurrentY),
// Print, Line, PSet, Cls, TextWidth/TextHeight, DrawMode/DrawWidth/DrawStyle,
// FillStyle/FillColor, the scale (ScaleMode, ScaleWidth, ...), AutoRedraw with a
// persistent image of its own, the background Picture and hDC.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/widget.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"

namespace forms {

// Draw modes (DrawMode, the binary raster operations).
inline constexpr int16_t vbBlackness = 1, vbInvert = 6, vbXorPen = 7, vbNop = 11, vbCopyPen = 13,
                         vbWhiteness = 16;
// Fill styles.
inline constexpr int16_t vbFSSolid = 0, vbFSTransparent = 1;

// One piece of a Print statement: text followed by ";" (the pen stays after it),
// "," (the pen goes to the next print zone) or nothing (a new line).
struct PrintItem {
    std::string text;
    char sep = 0;  // ';', ',' or 0
};

class Canvas {
  public:
    explicit Canvas(Widget* owner) : owner_(owner) {}
    Canvas(const Canvas&) = delete;
    virtual ~Canvas();

    FORMS_PROPERTY(Canvas, float, CurrentX);
    FORMS_PROPERTY(Canvas, float, CurrentY);
    FORMS_PROPERTY(Canvas, int16_t, DrawMode);
    FORMS_PROPERTY(Canvas, int16_t, DrawWidth);
    FORMS_PROPERTY(Canvas, int16_t, DrawStyle);
    FORMS_PROPERTY(Canvas, int16_t, FillStyle);
    FORMS_PROPERTY(Canvas, COLORREF, FillColor);
    FORMS_PROPERTY(Canvas, bool, FontTransparent);
    FORMS_PROPERTY(Canvas, bool, AutoRedraw);
    FORMS_PROPERTY(Canvas, int16_t, ScaleMode);
    FORMS_PROPERTY(Canvas, float, ScaleWidth);
    FORMS_PROPERTY(Canvas, float, ScaleHeight);
    FORMS_PROPERTY(Canvas, float, ScaleLeft);
    FORMS_PROPERTY(Canvas, float, ScaleTop);
    // The background picture (a bitmap of the drawing layer; null = none).
    FORMS_PROPERTY(Canvas, HBITMAP, Picture);
    // The persistent image as a picture (AutoRedraw), else the background picture.
    FORMS_READONLY(Canvas, HBITMAP, Image);
    FORMS_READONLY(Canvas, HDC, hDC);

    // Print "a"; "b", "c": items as the statement lists them.
    void Print(std::initializer_list<PrintItem> items);
    void Print(std::string_view text = {});  // text and a new line
    void PrintOn(std::string_view text);     // text followed by ";"
    // Line (x1, y1)-(x2, y2), color, B / BF. color < 0 = ForeColor. The pen ends at (x2, y2).
    enum class Box { None, B, BF };
    void Line(float x1, float y1, float x2, float y2, int64_t color = -1, Box box = Box::None);
    // Line -(x2, y2): from the pen.
    void LineTo(float x2, float y2, int64_t color = -1, Box box = Box::None);
    void PSet(float x, float y, int64_t color = -1);
    // Clears the drawing to BackColor (and the background picture); pen to the origin.
    void Cls();
    // Width and height of a text in the current font, in the scale (a text of several
    // lines: the widest line, the sum of the line heights).
    float TextWidth(std::string_view text) const;
    float TextHeight(std::string_view text) const;

    // ---- For the run time ----------------------------------------------------------
    // The persistent surface (AutoRedraw) or null.
    gdi::Surface* persistent_surface() const { return image_; }
    // Paints the canvas background, background picture and persistent image into a DC
    // whose origin is the client area's top-left pixel.
    void paint_canvas(HDC hdc, int width, int height);
    // The client area changed size: the persistent image follows.
    void canvas_resized();
    // Setting BackColor erases the drawing.
    void canvas_back_color_changed();
    void reset_canvas();
    // The DC that drawing methods use now (persistent memory DC or window DC); the
    // caller releases it with end_drawing().
    HDC begin_drawing();
    void end_drawing(HDC hdc);

  protected:
    virtual void canvas_changed() = 0;  // the shown picture must be repainted
    // Only `area` of the persistent image (its pixels) changed: the window outside it
    // still shows the image.
    virtual void canvas_part_changed(const RECT& area) {
        (void)area;
        canvas_changed();
    }
    // True when the window may differ from the persistent image outside the areas marked
    // changed (an image just made, or one drawn on through hDC): the next mark must be
    // whole. Asking counts as that mark.
    bool take_whole_change();
    // A DC on the window for one drawing call (given back with release_window_dc).
    virtual HDC window_dc() { return nullptr; }
    virtual void release_window_dc(HDC) {}
    // The object's own window DC, handed out as hDC: kept by the run time while the
    // window lives, never released by the caller.
    virtual HDC own_window_dc() { return nullptr; }

  private:
    void ensure_image();
    // Gives up the persistent image and its DC.
    void drop_image();
    // Fills the whole image with the back colour and draws the picture over it.
    void erase_image_whole();
    // Erases the image as Cls does and marks the change; without an image, marks it whole.
    void erase_image();
    // The DC of the image starts with nothing of its drawing known.
    void track_image_dc();
    void select_font(HDC hdc) const;
    // Puts the object's font, text colour and pen into a DC handed out as hDC.
    void prepare_dc(HDC hdc);
    // A pen of ForeColor, DrawWidth and DrawStyle, made again when one of them changed.
    HPEN current_pen();
    // One item of a Print statement: its lines, then the pen moved as `sep` says.
    void print_item(std::string_view text, char sep);
    void text_out(std::string_view text);
    void new_line();
    // The owner's font as text is drawn in it: its handle and line height in pixels.
    struct FontFacts {
        uint64_t serial = 0;  // the owner's font serial they were found for
        int tpp = 0;          // and the twips per pixel (0: not found yet)
        HFONT font = nullptr;
        int line_height = 0;
    };
    const FontFacts& font_facts() const;

    Widget* owner_;
    // The persistent image is a bitmap object, so that Image hands out the drawing itself;
    // image_ is its surface.
    gdi::OwnedBitmap image_bitmap_;
    gdi::Surface* image_ = nullptr;
    HDC image_dc_ = nullptr;
    HBITMAP picture_ = nullptr;
    HPEN pen_ = nullptr;
    COLORREF pen_color_ = 0;
    int pen_style_ = 0, pen_width_ = 0;
    double current_x_ = 0, current_y_ = 0;  // in the scale
    int16_t draw_mode_ = vbCopyPen;
    int16_t draw_width_ = 1;
    int16_t draw_style_ = 0;
    int16_t fill_style_ = vbFSTransparent;
    COLORREF fill_color_ = 0;
    bool font_transparent_ = true;
    bool auto_redraw_ = false;
    // What the persistent image holds: the back colour `filled_` everywhere but in `drawn_`
    // (image pixels drawn on since the last whole erase), when `drawn_known_`: never with a
    // picture, nor once hDC has been handed out.
    RECT drawn_{0, 0, 0, 0};
    bool drawn_known_ = false;
    COLORREF filled_ = 0;
    bool whole_change_ = true;  // the next change mark covers the whole image
    bool dc_out_ = false;       // the image's DC was handed out as hDC: its drawing goes unseen
    mutable FontFacts font_facts_;
    // What text_out last set in the image's DC, while `text_state_known_`: forgotten when the
    // DC is made anew or handed out as hDC; the canvas's other drawing restores what it sets.
    struct TextState {
        HFONT font = nullptr;
        COLORREF fore = 0, back = 0;
        bool transparent = false;
        bool operator==(const TextState&) const = default;
    };
    TextState text_state_;
    bool text_state_known_ = false;
};

}  // namespace forms
