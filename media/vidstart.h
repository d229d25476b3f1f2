// The start video window: the start video played on its background picture, with a
// button that skips it. Shown modally at start-up.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/services/media_window.h"
#include "shell/image_control.h"

namespace media {

class vidstart_form : public forms::Form {
  public:
    vidstart_form() : forms::Form("vidstart") {}
    services::MediaWindow picture7{this, "picture7"};
    forms::Timer Timer1{this, "Timer1"};
    forms::Timer Timer2{this, "Timer2"};
    forms::SSCommand OK{this, "OK"};
    shell::PicbufControl Picbuf1{this, "Picbuf1"};

    void Form_Load() override;
    void Timer1_Timer();
    void picture7_ModeChange(const std::string& mode);
    void Timer2_Timer();
    void OK_click();

  protected:
    void design() override;
};

inline vidstart_form& vidstart() {
    return forms::form<vidstart_form>();
}

// The longest the start waits for the video to reach its first position (a second).
inline constexpr uint32_t kStartVideoWaitMs = 1000;

}  // namespace media
