// Helpers shared by the parts of the image control: the image as a drawing surface,
// fonts and text measuring. Internal to imagecontrol/control.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "imagecontrol/engine/dib.h"
#include "platform/forms/widget.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace qz {

class ZCntrl32;

// A 32-bit copy of the image with a DC drawing into it; commit() writes the changed
// pixels back (nearest palette entries for images of 8 bits or fewer).
class ImageCanvas {
  public:
    // The copy holds only `areas` (image pixels) when given, else the whole image; what is
    // drawn outside them is not written back.
    explicit ImageCanvas(ZImage& img, std::vector<RECT> areas = {});
    ~ImageCanvas();
    ImageCanvas(const ImageCanvas&) = delete;
    HDC dc() const { return dc_; }
    void commit();

  private:
    ZImage& img_;
    std::vector<RECT> areas_;
    gdi::Surface surface_;
    HDC dc_ = nullptr;
};

// A font of the run time's kind at a pixel height (0: the font's own point size).
HFONT create_font(const forms::FontSpec& f, int pixel_height);

// Measures texts as TextDraw lays them out: one line, or (multi-line) the widest word
// and the height wrapped to a width. "&" prefixes count as DrawText counts them.
class TextMeasure {
  public:
    TextMeasure(const forms::FontSpec& font, bool multi_line);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    // Selects the font at a pixel height (0: its point size).
    void use(int pixel_height);
    SIZE measure(const std::string& text, int wrap_width) const;
    // All that DrawTextA of the text in `box` with `format` can change, within the box.
    RECT reach(const std::string& text, const RECT& box, UINT format) const;

  private:
    SIZE line(const std::string& text) const;
    forms::FontSpec font_;
    bool multi_;
    HDC dc_ = nullptr;
    HFONT font_handle_ = nullptr;
    HGDIOBJ old_font_ = nullptr;
};

// Selects in `m` the font height TextDraw uses now (TextAutoSize fits the selection)
// and returns it (0: the font's size).
int text_height_px(const ZCntrl32& c, TextMeasure& m);

// Runs `draw` with the selection on the DC of the destination: 0 the image (written
// back and repainted), 1 the control's window. `areas` (image pixels) bound what the
// drawing touches in the image; empty: anywhere.
void draw_to(ZCntrl32& c, int16_t destination, const std::function<void(HDC, RECT)>& draw,
             std::vector<RECT> areas = {});

}  // namespace qz
