// The web-link window `internet_linker` as the viewer and the launcher both carry it: a
// gateway text in the article mark-up rendered into `Picture1` by the text engine's
// layout (PRINT_STBTEXT, with its scroll repaint VScroll1_Change), a button that opens
// the web service and Cancel. Each program derives its own form: its load handler, its
// OK handler and how a control is revealed.
#pragma once

#include <cstdint>
#include <string>

#include "imagecontrol/control/picbuf.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "textengine/dictionary_layout.h"

namespace weblink {

// The display's colour count: (2 ^ bits) ^ planes, 1000 when that does not fit 32 bits
// or comes to 0.
int32_t colour_count(int bits_per_pixel, int planes);
// The colour count of the screen, as GetDeviceCaps reports BITSPIXEL and PLANES.
int32_t screen_colour_count();

class LinkerForm : public forms::Form {
  public:
    // Picture1 is placed at (4725, picture_top), 3870 wide and picture_height high.
    LinkerForm(float picture_top, float picture_height);

    forms::Timer Timer1{this, "Timer1"};
    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};  // inside Picture1
    qz::ZCntrl32 aheading{this, "aheading"};       // never shown: reduces the window picture
    forms::SSCommand OK{this, "OK"};
    forms::SSCommand cancel{this, "cancel"};

    // The renderer's values, set by the load handler (the pane keeps the line tables).
    textengine::DictionaryPane pane{Picture1, VScroll1};
    std::string& GatewayText = pane.EntryText;

    // Lays GatewayText out into Picture1 from its first line; shows VScroll1 when the
    // text needs more lines than the box holds.
    void PRINT_STBTEXT();
    // Repaints the text from the line the scroll bar selects.
    void VScroll1_Change();
    // The one-shot reveal: Picture1, OK and cancel shown, OK focused, the text rendered.
    void Timer1_Timer();
    void cancel_Click();
    virtual void OK_click() = 0;

  protected:
    void design() override;
    // Shows one control (the viewer's adds its hand cursor to buttons).
    virtual void reveal(forms::Control& control) = 0;

    // The renderer's values: twips per pixel, blue headings, black on white, Picture1's
    // font size, the right limit inside the scroll bar and the margins.
    void set_render_values();
    // Centred, a quarter of the free height from the top.
    void place_on_screen();
    // The window picture from `path`: at exactly 256 colours reduced to 256 through the
    // hidden aheading, otherwise as it is. Left without one when it cannot be read.
    void load_window_picture(const std::string& path, int32_t colours);
    // Both button faces from `path`; none when it cannot be read.
    void load_button_faces(const std::string& path);

  private:
    float picture_top_, picture_height_;
    bool laying_out_ = false;
};

}  // namespace weblink
