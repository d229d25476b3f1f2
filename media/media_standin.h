// Stand-in until pictures and media are built: the point of the last mouse press that
// asked for a popup menu, and the start video window.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace media {

inline float MouseDownX = 0;
inline float MouseDownY = 0;

// The start video window: shown modally, it closes itself at its first timer tick (the
// stand-in plays nothing).
class vidstart_form : public forms::Form {
  public:
    vidstart_form() : forms::Form("vidstart") {}
    forms::Timer Timer1{this, "Timer1"};

  protected:
    void design() override {
        BorderStyle = forms::vbBSNone;
        Move(0, 0, 4800, 3600);
        Timer1.Interval = 1;
        Timer1.Tick = [this] { unload(); };
    }
};

// Times the stand-in start video has been shown (tests read it).
inline int start_videos_shown = 0;

}  // namespace media
