// The frame every dialog shares: the heading bar drawn into an image control (dragging it
// moves the window), the one-shot reveal of the dialog's frames and controls, and the help
// file opened at a context number.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "shell/image_control.h"

// Draws the heading bar: the bar bitmap by colour count, sized by the screen's width class,
// a black bottom line and the caption in white bold. The right-end control (may be null)
// goes 22 pixels before the bar's right end; span_flag -1 spans the form's client width,
// anything else its outer width. A caption ending in "Timeline" is for a form in pixels.
void DRAW_DIALOG_HEADING(shell::PicbufControl& bar, const std::string& caption, forms::Widget* right_end,
                         forms::Form& form, int16_t span_flag);

// Shows a frame shape at once and gives it a white border.
void REVEAL_FRAME(forms::Shape& shape);

// Shows a control at once; a 3-D button also gets the program's hand cursor once the
// settings have been read (PictureDir not empty).
void REVEAL_CONTROL(forms::Control& control);

// Opens the help file DataDir\HelpFileName at a context number, or at its contents for 0;
// "The Help file could not be located." when it is missing.
void SHOW_HELP(int16_t context);

namespace shell {

// A one-pixel black outline of the rectangle (image pixels) drawn into a control's own image.
void draw_frame(PicbufControl& c, double left, double top, double width, double height);

// The heading drag: the window moves with the mouse as if its caption bar were dragged.
void drag_by_heading(forms::Form& form);

// The text with every word too wide for a line of the label broken into lines that fit:
// before a "/" or "\\" where one serves (a long path), else between letters.
std::string break_long_words(const std::string& text, const forms::Label& label);
// The pixel height of the label's caption laid out as the label draws it (wrapped to its
// width when it wraps).
int caption_pixel_height(const forms::Label& label);
// A label whose caption needs more lines than its designed height holds grows to hold
// them; the controls below it, the panel's frames and the form grow or move down by as
// much, no taller than the screen. A caption that fits changes nothing.
void grow_to_caption(forms::Form& form, forms::Label& label, std::initializer_list<forms::Control*> below,
                     std::initializer_list<forms::Shape*> frames);

// A control placed right of its caption label starts at least `gap_pixels` after the end of
// the label's text (as the label draws it) and keeps its right edge; a control already clear
// of its label stays where it is.
void keep_clear_of_label(const forms::Label& label, forms::Control& control, int gap_pixels = 4);

// The controls standing on the form itself (all but the heading strip and the timers) move
// sideways together so that they stand in the middle of its client area, as much room left
// of them as right.
void centre_controls(forms::Form& form, const forms::Control& heading);

// Centres a form on the screen.
void centre_on_screen(forms::Form& form);

// Loads a picture file as a bitmap for a form's or button's Picture (null when it cannot
// be read).
HBITMAP load_picture(const std::string& path);
// The same without keeping it: a new bitmap that the caller owns.
HBITMAP read_bitmap_file(const std::string& path);
// Starts reading a picture file on a thread of its own, for the next read_bitmap_file of
// that file to take (unless the file has changed since).
void read_bitmap_ahead(const std::string& path);
void drop_bitmap_read_ahead();
// A new bitmap of the picture file with a black one-pixel outline of width x height
// pixels (whole pixels as the run time rounds them) drawn into it from its top left
// corner; the part of the outline beyond the picture is cut off. Null when the file cannot
// be read.
gdi::OwnedBitmap read_outlined_bitmap(const std::string& path, double width, double height);

// The help display: the file's Linux path and the context (0 = contents). Replaced by
// tests; by default (and when given none) the platform's help viewer.
using HelpDisplay = std::function<void(const std::string& help_file, int16_t context)>;
void set_help_display(HelpDisplay display);

// A dialog in the shared frame: the heading strip `aheading` (dragging it moves the dialog)
// and the frame's header labels and outline shapes. Each dialog's design places them.
class DialogFrameForm : public forms::Form {
  public:
    explicit DialogFrameForm(std::string name) : forms::Form(std::move(name)) {
        aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) {
            aheading_MouseDown(b, s, x, y);
        };
    }

    PicbufControl aheading{this, "aheading"};
    forms::ControlArray<forms::Label> frame_header{this, "frame_header", {0}};
    forms::ControlArray<forms::Shape> frame1{this, "frame1", {0}};
    forms::ControlArray<forms::Shape> frame2{this, "frame2", {0}};

    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y) { drag_by_heading(*this); }
};

}  // namespace shell
