// STAND-IN until pictures and media are built (replaced by the media players): the start
// video window.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

#include "media/picture_bar.h"

namespace media {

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

inline vidstart_form& vidstart() {
    return forms::form<vidstart_form>();
}

}  // namespace media

// The playback share: the movie window is never shown; the slide show and the full-screen
// film are calls that are only noted. The picture commands of the menus: calls that are
// only noted.
namespace media {
std::vector<std::string>& standin_calls();
}  // namespace media
void SHOW_MOVIE_SPEED_DIALOG();
void SET_MOVIE_SIZE();

bool movie_window_visible();
float movie_window_width();
void RUN_OR_STOP_SLIDE_SHOW();
void PLAY_PAGE_FILM_FULL_SCREEN();
