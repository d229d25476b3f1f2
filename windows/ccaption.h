// The caption window `ccaption`, owned by the main window: the heading bar `aheading`
// with the close button `max` and the roll-up button `min`, the picture box `HyperText2`
// on which the caption is drawn, its scroll bar `VScroll2` and the command channel
// `Label1`. The caption's layout and scroll repaint `VScroll2_Change` are the text
// engine's.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"
#include "shell/named_words.h"

// The word of the caption window's command channel Label1 (ccaption_form::request).
enum class CaptionRequest {
    unroll,  // "max": the rolled-up window shown whole again
};
SHELL_NAMED_WORDS(CaptionRequest, unroll, {CaptionRequest::unroll, "max"})

class ccaption_form : public forms::Form {
  public:
    ccaption_form() : Form("ccaption") {}

    shell::PicbufControl aheading{this, "aheading"};
    shell::PicbufControl& heading = aheading;
    forms::SSCommand max{this, "max"};  // inside aheading: closes, or unrolls a rolled-up window
    forms::SSCommand min{this, "min"};  // inside aheading; Tag: the full height while rolled up
    forms::PictureBox HyperText2{this, "HyperText2"};
    forms::VScrollBar VScroll2{this, "VScroll2"};  // inside HyperText2
    forms::Label Label1{this, "Label1"};           // command channel: CaptionRequest

    // The window's size in pixels as the last layout with the text shown found it.
    int32_t LastWidthPixels = 0;
    int32_t LastHeightPixels = 0;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_Click() override;

    // Scroll repaint of the caption (text engine).
    void VScroll2_Change();
    void min_Click();
    void max_Click();
    void Label1_Change();
    // Label1 = the request's word: its change event runs it.
    void request(CaptionRequest r);
    void HyperText2_Click();

  protected:
    void design() override;

  private:
    bool in_layout_ = false;
};

inline ccaption_form& ccaption() {
    return forms::form<ccaption_form>();
}

namespace windows {

// The pictures of the caption window's buttons: the roll-up arrow, the roll-down arrow
// and the close cross (bitmaps kept for the run).
HBITMAP caption_button_picture(int which);
enum { kRollUp = 0, kRollDown = 1, kClose = 2 };

// The caption window docked afresh at the main window's new place, when it shows.
void redock_caption_window();

}  // namespace windows
