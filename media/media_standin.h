// STAND-IN until pictures and media are built (replaced by the media players): the start
// video window.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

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

// The picture commands of the menus: calls that are only noted.
namespace media {
std::vector<std::string>& standin_calls();
}  // namespace media
void TOGGLE_PICTURE_SIZE();
void ZOOM_IN_PICTURE();
void SET_PICTURE_AS_WALLPAPER();
void SHOW_MOVIE_SPEED_DIALOG();
void SET_MOVIE_SIZE();

// Loads the picture toolbar's strip image (\pbar.bmp of the program folder) into chapter.picbar.
void RELOAD_PICTURE_BAR();
