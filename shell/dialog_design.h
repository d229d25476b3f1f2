// The design and the reveal that the dialogs share: the fixed frame, the panel with its
// title and frames, the texts on it, the owner-painted list of the go-to dialogs and the
// picker, the tip panel and the buttons, their pictures, and the one-shot reveal.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/dialog_frame.h"

namespace shell {

// The reveal that every dialog's Timer1 runs first: timer off, repaint, then the panel
// title, the white frame and the blue panel, in this order.
void reveal_dialog_panel(forms::Form& form, forms::Timer& timer, forms::Label& frame_header,
                         forms::Shape& frame1, forms::Shape& frame2);
// A panel's white frame shown, then the blue panel with its grey border.
void reveal_frames(forms::Shape& frame1, forms::Shape& frame2);

// The designed panel of a dialog: the hidden panel title at 165, 405 (bold Arial of the
// size given), the white frame at 165, 675 and the blue panel one pixel off it.
void design_dialog_panel(forms::Label& frame_header, forms::Shape& frame1, forms::Shape& frame2,
                         const std::string& title, float title_size, float width, float height);
// A designed text of the panel: white Arial on the panel, hidden until the reveal.
void design_panel_text(forms::Label& label, const std::string& caption, float size, bool wrap);

// A fixed dialog of the shared frame, of this size in twips: no caption or control box,
// key preview, bold MS Sans Serif, the heading strip at the top left.
void design_dialog(DialogFrameForm& f, float width, float height);
// A panel: its bold Arial title at (left, title_top), the white frame at (left, top) and
// the blue fill one pixel off it.
void design_panel(forms::Label& header, forms::Shape& frame1, forms::Shape& frame2, const std::string& title,
                  float title_top, float left, float top, float width, float height);
// A white Arial text on a panel, centred and wrapped.
void design_panel_label(forms::Label& label, float left, float top, float width, float height);
// Every control but the heading, the timer and `keep` hidden until the timer, armed here
// for 1 ms, reveals them.
void hide_until_revealed(DialogFrameForm& f, forms::Timer& timer, forms::Control* keep = nullptr);

// A fixed dialog of the shared frame with its list panel: `frame_header(0)` titled
// `title`, the frames of `panel_width` x `panel_height`.
void design_list_dialog(DialogFrameForm& f, float width, float height, const std::string& title,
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

// The dialog's background picture, `ok`'s button face, and the same face on `others`.
void load_dialog_pictures(forms::Form& f, forms::SSCommand& ok,
                          std::initializer_list<forms::SSCommand*> others);
// The tip panel's frames, loaded as the second element of each frame array.
void load_tip_frames(DialogFrameForm& f, float top, float width, float height);
// The tip's title, its frames and its text, in this order.
void reveal_tip(DialogFrameForm& f, forms::Label& title, forms::Label& tip);

}  // namespace shell
