// The full-screen picture view: the page's picture, or the table shown in its place, alone
// on a black borderless window over the whole screen, enlarged until it fills it; Shift and
// other-modifier clicks zoom it, dragging draws red strokes on it, Esc or the right or
// middle button closes it.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"

class fullscreen_form : public forms::Form {
  public:
    fullscreen_form() : forms::Form("fullscreen") {}

    forms::Image picture1{this, "picture1"};      // the picture shown, disabled: clicks reach the form
    shell::PicbufControl image1{this, "image1"};  // unused, disabled at load

    void Form_Load() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_Unload(int16_t& Cancel) override;

    // Places picture1 in the middle of the form at its present size.
    void CENTRE_PICTURE();

  protected:
    void design() override;

  private:
    HPEN pen_ = nullptr;  // the dashed red drawing pen, owned by the form while it is loaded
    POINT pen_at_{0, 0};  // where the pen stands, in pixels
    void close_view();
    void zoom_step(float delta);
};

fullscreen_form& fullscreen();

// Shows the current page's picture, or the table shown in its place, full screen; returns
// when the view has been closed.
void SHOW_PICTURE_FULL_SCREEN();
