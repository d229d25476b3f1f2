// The main window's start size and place, and the contents screen's hot-spot frames laid
// out from the layout template, the form austcont.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace shell {

// The layout template: sixteen frames (twips at 15 twips per pixel); the tag of frame 0
// holds the number of hot spots.
class austcont_form : public forms::Form {
  public:
    austcont_form() : forms::Form("austcont") {}
    forms::ControlArray<forms::Shape> cborder{
        this, "cborder", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};

  protected:
    void design() override;
};

inline austcont_form& austcont() {
    return forms::form<austcont_form>();
}

}  // namespace shell

// The first steps of chapter.LOAD_SETTINGS: the hot-spot frames of the contents screen
// (ContentsAreaCount of them in chapter.cborder) and the main window's size and place:
// 800 x 600 pixels centred, or the whole screen when it is less than 601 pixels high.
void PLACE_MAIN_WINDOW();
