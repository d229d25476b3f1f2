// The parts the go-to dialogs and the picker share: the owner-painted list box with its
// scroll bar, the tip panel under the list, the two buttons, their pictures, and the
// reveal of the tip panel.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

namespace windows {

// A fixed dialog of the shared frame with its list panel: `frame_header(0)` titled
// `title`, the frames of `panel_width` x `panel_height`.
void design_list_dialog(shell::DialogFrameForm& f, float width, float height, const std::string& title,
                        float panel_width, float panel_height);
// The owner-painted list: a white box with a border that keeps its drawing, in Arial,
// with its vertical scroll bar inside at the right edge.
void design_list_box(forms::PictureBox& box, forms::VScrollBar& bar, float left, float top, float width,
                     float height, float font_size);
// The tip panel's title "Tip:" at (165, title_top) and its text, wrapped, below it.
void design_tip(forms::Label& title, forms::Label& tip, const std::string& text, float title_top,
                float tip_top, float tip_width, float tip_height);
// "Go To Selection" and "Cancel" side by side.
void design_buttons(forms::SSCommand& ok, forms::SSCommand& cancel, float left, float top);
// Every control but the heading, the timer and `keep` hidden until the timer reveals.
void hide_until_revealed(shell::DialogFrameForm& f, forms::Timer& timer, forms::Control* keep);

// The dialog's background picture, `ok`'s button face, and the same face on `others`.
void load_dialog_pictures(forms::Form& f, forms::SSCommand& ok,
                          std::initializer_list<forms::SSCommand*> others);
// The tip panel's frames, loaded as the second element of each frame array.
void load_tip_frames(shell::DialogFrameForm& f, float top, float width, float height);
// The tip's title, its frames and its text, in this order.
void reveal_tip(shell::DialogFrameForm& f, forms::Label& title, forms::Label& tip);

}  // namespace windows
