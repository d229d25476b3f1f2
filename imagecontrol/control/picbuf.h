// The image control Picbuf (class ZCntrl32): a control of the form run time that holds
// one image (a ZImage with its palette), shows it in its window at a zoom or stretched,
// draws rectangles and text into it, processes it through the engine, prints and copies
// it, and contains other controls like any container.
//
// A form declares it like any control and sets its members as properties:
//
//     class chapter_form : public forms::Form {
//         qz::Picbuf aheading{this, "aheading"};
//         ...
//         aheading.FileName = AppPath + "\\heading.bmp";
//         aheading.Load();
//         aheading.Text = "Contents"; aheading.TextDraw();
//     };
//
// Members can also be reached by name, without regard to case (picbuf_dispatch.h).
//
// Errors: every member that fails stores its message number in ErrorNumber and raises
// the run time's error (rt::Error) with that number and its text. A refused property
// keeps its old value; a refused method leaves the image as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagecontrol/control/control_message.h"
#include "imagecontrol/control/disp_value.h"
#include "imagecontrol/engine/dib.h"
#include "platform/forms/control.h"

namespace qz {

class ZCntrl32 : public forms::Control {
  public:
    ZCntrl32(forms::Form* form, std::string name, int16_t index = -1);
    ~ZCntrl32() override;

    // ---- The image and its file ------------------------------------------------------
    FORMS_PROPERTY(ZCntrl32, std::string, FileName);
    FORMS_PROPERTY(ZCntrl32, int16_t, ImageFormat);  // 0 by extension, 1 TIFF; 0 to 10
    // Reads FileName; the image is replaced only when the read succeeds.
    void Load();
    // Writes the image to FileName in the ImageFormat's format, replacing the file.
    void Store();
    // Discards the image and palette.
    void Clear();
    FORMS_READONLY(ZCntrl32, int16_t, Contents);  // 0 nothing, 1 image, 2 palette only
    FORMS_READONLY(ZCntrl32, int16_t, Xresolution);
    FORMS_READONLY(ZCntrl32, int16_t, Yresolution);
    FORMS_READONLY(ZCntrl32, int16_t, ColorDepth);
    // Reading gives the image as a picture object (a bitmap) that lives on after Clear
    // and after later changes of the image; writing replaces the image by the picture.
    FORMS_PROPERTY(ZCntrl32, HBITMAP, Picture);

    // ---- Selection (image pixels) -------------------------------------------------------
    FORMS_PROPERTY(ZCntrl32, int16_t, SelectLeft);
    FORMS_PROPERTY(ZCntrl32, int16_t, SelectTop);
    FORMS_PROPERTY(ZCntrl32, int16_t, SelectWidth);
    FORMS_PROPERTY(ZCntrl32, int16_t, SelectHeight);

    // ---- Drawing ------------------------------------------------------------------------
    // ForeColor (pen and text), BackColor (background, gaps of styled pens) are the
    // control's own colours.
    FORMS_PROPERTY(ZCntrl32, COLORREF, FillColor);
    FORMS_PROPERTY(ZCntrl32, int16_t, FillStyle);  // 0 solid, 1 transparent, 2-7 hatches
    FORMS_PROPERTY(ZCntrl32, int16_t, DrawStyle);  // pen style 0 to 6
    FORMS_PROPERTY(ZCntrl32, int16_t, DrawWidth);  // pen width in pixels, at least 1
    // Draws the selection rectangle with pen and fill: 0 into the image, 1 onto the window.
    void Rect(int16_t destination = 0);
    // A rounded rectangle filling the selection, corners of the given ellipse.
    void RoundRect(int16_t ellipse_width, int16_t ellipse_height);

    // ---- Text ---------------------------------------------------------------------------
    // "&" underlines the next character, "&&" is one ampersand.
    FORMS_PROPERTY(ZCntrl32, std::string, Text);
    FORMS_PROPERTY(ZCntrl32, bool, FontTransparent);
    FORMS_PROPERTY(ZCntrl32, int16_t, TextAlignment);  // 0 left, 1 right, 2 centre, 3 centre both ways
    FORMS_PROPERTY(ZCntrl32, bool, TextMultiLine);
    FORMS_PROPERTY(ZCntrl32, bool, TextAutoSize);
    // Writes Text into the selection from its top: 0 into the image, 1 onto the window.
    void TextDraw(int16_t destination = 0);
    // Width and height in pixels that TextDraw gives Text with the present settings.
    FORMS_READONLY(ZCntrl32, int16_t, TextWide);
    FORMS_READONLY(ZCntrl32, int16_t, TextHigh);

    // ---- View ---------------------------------------------------------------------------
    FORMS_PROPERTY(ZCntrl32, int16_t, ScaleImage);
    FORMS_PROPERTY(ZCntrl32, int16_t, ScaleScreen);
    FORMS_PROPERTY(ZCntrl32, bool, AutoScale);
    FORMS_PROPERTY(ZCntrl32, bool, AutoSize);
    FORMS_PROPERTY(ZCntrl32, int16_t, ScrollBars);  // 0 none, 1 horizontal, 2 vertical, 3 both
    FORMS_PROPERTY(ZCntrl32, bool, ScreenPalette);
    // Scrolls so that image point (x, y) shows at view point (vx, vy).
    void RePos(int16_t x, int16_t y, int16_t vx, int16_t vy);
    // 1: the whole image to the clipboard as CF_DIB; 0: the part shown.
    void CopyClipboard(int16_t whole);

    // ---- Printing -----------------------------------------------------------------------
    FORMS_PROPERTY(ZCntrl32, int16_t, PrintLeft);
    FORMS_PROPERTY(ZCntrl32, int16_t, PrintTop);
    FORMS_PROPERTY(ZCntrl32, int16_t, PrintWidth);
    FORMS_PROPERTY(ZCntrl32, int16_t, PrintHeight);
    // Write-only: writing a DC prints the image into the print box of that DC.
    FORMS_PROPERTY(ZCntrl32, HDC, PrinterhDC);

    FORMS_PROPERTY(ZCntrl32, int32_t, ErrorNumber);

    // ---- Processing ---------------------------------------------------------------------
    void Init(int16_t bits, int16_t width, int16_t height, COLORREF color);
    FORMS_PROPERTY(ZCntrl32, int16_t, AssignMode);  // 0 copy, 1 and, 2 place as it is, 3 xor
    void Assign(bool paste, ZCntrl32* source, bool from_selection);
    void Rotate(double degrees, COLORREF color);
    void ReduceColors(int16_t colors, int16_t optimize, int16_t dither, int16_t no_bleed);
    void IncreaseColors(int16_t bits);
    void RemapPal(ZCntrl32* other);
    void DitherPal(ZCntrl32* other);
    void CreatePalette(int16_t count, std::span<const int32_t> colors, bool keep_static);
    // Fills `out` from its first element with the colour table (red + 256 green + 65536 blue).
    void GetPalette(std::span<int32_t> out);
    COLORREF GetPalColor(int16_t index);
    void SetScreenPal();
    COLORREF GetColor(int16_t x, int16_t y);

    // ---- By name, without regard to case ("FILENAME", "Font.Size") ---------------------
    // Unknown names raise 438, a wrong count of arguments 450. Invoking a property
    // without arguments reads it.
    DispValue GetProperty(std::string_view name);
    void SetProperty(std::string_view name, const DispValue& value);
    DispValue Invoke(std::string_view name, std::vector<DispValue> args = {});

    // ---- Events (besides Click, DblClick, mouse and key events of every control) ------
    forms::Event<> Change;  // the image was replaced or changed
    forms::Event<> Paint;   // the control has painted its image

    // ---- For the engine side and tests ------------------------------------------------
    const ZImage& image() const { return image_; }
    // The palette the control holds: its own (CreatePalette), else the image's colour
    // table; empty when there is none.
    ZPalette palette() const;
    // The part of the image shown now, in image pixels.
    ZImageRect shown_rect() const;
    // The image was drawn on: repaint and raise Change.
    void image_drawn() { image_changed(); }
    // A rectangle of image pixels in pixels of the view (the client area).
    RECT image_to_view(RECT r) const;
    // Scroll position (image pixels at the view's top-left).
    POINT scroll_position() const { return POINT{scroll_x_, scroll_y_}; }

    // forms::Control
    bool is_container() const override { return true; }
    void paint(HDC hdc) override;
    const forms::Widget& mouse_scale() const override { return *this; }
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    // While a scroll bar's thumb is dragged the view follows it; the drag is not the
    // control's MouseMove or MouseUp.
    void mouse_move(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    // The wheel moves the view as presses on its scroll bar's arrows do, three a notch.
    bool mouse_wheel(int delta) override;
    void reset() override;
    void copy_design_from(const forms::Control& other) override;

    // Runs a member body: a failure stores its number in ErrorNumber and leaves as the
    // run time's error.
    template <class F>
    auto guarded(F&& body) -> decltype(body());

  private:
    friend class PicbufDrawing;
    void require_image() const;
    void replace_image(ZImage img, bool reset_selection);
    void image_changed();
    void fit_to_image();
    void clamp_scroll();
    SIZE view_pixels() const;  // the client area less scroll bars
    SIZE zoomed_size() const;  // image size at the zoom
    int scroll_bar_pixels() const { return 16; }
    bool shows_hbar() const;
    bool shows_vbar() const;
    // How far a press on an arrow of the horizontal or vertical bar moves the view: a tenth of
    // the view, in image pixels.
    int32_t arrow_step(bool horizontal) const;
    // A scroll bar along the view: its length, its arrow buttons' length and its thumb, in
    // pixels from the bar's start.
    struct BarLayout {
        int length = 0, arrow = 0, thumb_start = 0, thumb_length = 0;
    };
    BarLayout bar_layout(bool horizontal, SIZE view) const;
    // The farthest the view scrolls along one bar, in image pixels.
    int32_t scroll_limit(bool horizontal) const;
    void paint_scroll_bars(HDC hdc, SIZE view);
    [[noreturn]] void fail_number(int32_t number);
    ZImageRect selection() const {
        return ZImageRect::from_size(sel_left_, sel_top_, sel_width_, sel_height_);
    }

    ZImage image_;
    ZPalette own_palette_;
    std::vector<HBITMAP> pictures_;  // picture objects handed out, freed with the control
    HBITMAP picture_ = nullptr;      // the picture of the present image (null: none made)

    std::string file_name_;
    int16_t image_format_ = 0;
    int16_t sel_left_ = 0, sel_top_ = 0, sel_width_ = 0, sel_height_ = 0;
    COLORREF fill_color_ = 0;
    int16_t fill_style_ = 0, draw_style_ = 0, draw_width_ = 1;
    std::string text_;
    bool font_transparent_ = true, multi_line_ = false, text_auto_size_ = false;
    int16_t text_alignment_ = 0;
    int16_t scale_image_ = 1, scale_screen_ = 1;
    bool auto_scale_ = false, auto_size_ = false, screen_palette_ = false;
    int16_t scroll_bars_ = 0;
    int16_t assign_mode_ = 0;
    int16_t print_left_ = 0, print_top_ = 0, print_width_ = 0, print_height_ = 0;
    int32_t error_number_ = 0;
    int32_t scroll_x_ = 0, scroll_y_ = 0;
    // The thumb being dragged: on which bar, and where on the thumb it was taken (pixels).
    struct ThumbDrag {
        bool horizontal = false;
        int offset = 0;
    };
    std::optional<ThumbDrag> thumb_drag_;
};

// The name the forms use for the control.
using Picbuf = ZCntrl32;

template <class F>
auto ZCntrl32::guarded(F&& body) -> decltype(body()) {
    int32_t number = 0;
    try {
        return body();
    } catch (const ZQzException& e) {
        number = e.number();
    } catch (const ZEngineError& e) {
        number = message_number(e.code());
    } catch (const std::bad_alloc&) {
        number = message_number(EngineCode::OutOfMemory);
    } catch (const rt::Error& e) {
        error_number_ = e.number();  // a run-time error from below passes on as it is
        throw;
    }
    fail_number(number);
}

// Starts decoding picture files in turn on a thread of their own, for the Loads of those
// files with that ImageFormat to take (unless the file has changed since), until
// drop_pictures_read_ahead. A file named n times serves n Loads (the last one takes the
// decoded picture itself, the others a copy); a Load beyond those reads the file. A name
// that maps to no file is left out.
void read_pictures_ahead(const std::vector<std::string>& file_names, int16_t image_format);
void drop_pictures_read_ahead();
// Loads since the read-ahead started: taken from it, or read from the file.
struct ReadAheadCount {
    int served = 0, not_served = 0;
};
ReadAheadCount pictures_read_ahead_count();

}  // namespace qz
