// Shared state of the main window chrome. Code uses the design names; each is bound to its
// member of the one State.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

namespace chrome {

// One link button's rectangle on the info strip, in pixels of the strip's image; -1 while
// the button is not drawn.
struct LinkRect {
    rt::Long Left = -1, Top = -1, Width = -1, Height = -1;
};

struct State {
    rt::Integer TextVisible;            // 1 while the text window belongs beside the picture
    std::string PressedButton;          // the action word of the bar button held or last pressed
    rt::Long ContentsIdleTick;          // tick count (ms) when the mouse last moved over the contents screen
    rt::Integer BarButtonDown;          // -1 while a button is held on a bar or a bar step runs
    rt::Integer ContentsHighlight{-1};  // the highlight rectangle copied into the contents picture, or -1
    rt::Integer ContentsTopOffset;      // rows cut off the top of the contents images (small layout)
    rt::Long ContentsMouseX{-1};        // last mouse position over the contents picture, twips
    rt::Long ContentsMouseY{-1};
    LinkRect GoBack, Related, Atlas, Update, Timeline;  // the info strip's link buttons
};

// Back to the state the program starts with.
void reset_state();

}  // namespace chrome

extern rt::Integer& TextVisible;
extern std::string& PressedButton;
extern rt::Long& ContentsIdleTick;
extern rt::Integer& BarButtonDown;
extern rt::Integer& ContentsHighlight;
extern rt::Integer& ContentsTopOffset;
extern rt::Long& ContentsMouseX;
extern rt::Long& ContentsMouseY;
extern rt::Long& GoBackButtonLeft;
extern rt::Long& GoBackButtonTop;
extern rt::Long& GoBackButtonWidth;
extern rt::Long& GoBackButtonHeight;
extern rt::Long& RelatedButtonLeft;
extern rt::Long& RelatedButtonTop;
extern rt::Long& RelatedButtonWidth;
extern rt::Long& RelatedButtonHeight;
extern rt::Long& AtlasButtonLeft;
extern rt::Long& AtlasButtonTop;
extern rt::Long& AtlasButtonWidth;
extern rt::Long& AtlasButtonHeight;
extern rt::Long& UpdateButtonLeft;
extern rt::Long& UpdateButtonTop;
extern rt::Long& UpdateButtonWidth;
extern rt::Long& UpdateButtonHeight;
extern rt::Long& TimelineButtonLeft;
extern rt::Long& TimelineButtonTop;
extern rt::Long& TimelineButtonWidth;
extern rt::Long& TimelineButtonHeight;
