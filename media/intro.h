// The title screen: the title picture with its music, a globe turning once a second, and
// three hot areas: the start video over the whole screen, enter, enter at the first page.
// Nothing in the program opens it; OPEN_TITLE_SCREEN is the opener it expects.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/services/media_window.h"
#include "shell/image_control.h"

class intro_form : public forms::Form {
  public:
    intro_form() : forms::Form("intro") {}
    shell::PicbufControl Picbuf1{this, "Picbuf1"};
    services::MediaWindow player{this, "player"};
    forms::ControlArray<forms::Label> ontop{this, "ontop", {0, 1, 2, 3, 4}};
    shell::PicbufControl PicBuf2{this, "PicBuf2"};
    forms::Timer Timer1{this, "Timer1"};
    forms::Timer Timer2{this, "Timer2"};

    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_Unload(int16_t& Cancel) override;
    void ontop_click(int16_t Index);
    void PicBuf1_Click();
    void Timer1_Timer();
    void Timer2_Timer();

  protected:
    void design() override;
};

intro_form& intro();

// Shows the title screen over the main window (disabled while it shows). Once the screen
// has gone, IntroClosed is 1 and IntroChoice tells what the reader chose (0 the usual
// start, 3 the first page of the book); a screen that could not load leaves IntroClosed 0
// and the main window enabled, shown and focused, the splash unloaded.
void OPEN_TITLE_SCREEN();
