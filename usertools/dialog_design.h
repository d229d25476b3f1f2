// The design shared by the dialogs of bookmarks, notes and copying.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

namespace usertools {

// A fixed dialog of the shared frame, of this size in twips: no caption or control box,
// key preview, bold MS Sans Serif, the heading strip at the top left.
void design_dialog(shell::DialogFrameForm& f, float width, float height);
// A panel: its bold Arial title at (left, title_top), the white frame at (left, top) and
// the blue fill one pixel off it.
void design_panel(forms::Label& header, forms::Shape& frame1, forms::Shape& frame2, const std::string& title,
                  float title_top, float left, float top, float width, float height);
// A white Arial text on a panel, centred and wrapped.
void design_panel_label(forms::Label& label, float left, float top, float width, float height);
// Every control but the heading and the timer hidden until the timer, armed here for
// 1 ms, reveals them.
void hide_until_revealed(shell::DialogFrameForm& f, forms::Timer& timer);

}  // namespace usertools
