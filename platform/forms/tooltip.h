// Tool tips: a control's ToolTipText shows in a small pale yellow box under the pointer
// once the pointer has rested on the control for half a second. Leaving the control, a
// press or a key hides it; after a press it stays hidden until the pointer leaves the
// control. The box keeps to the screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/types.h"

namespace forms {
class Control;
}

namespace forms::tooltip {

// How long the pointer rests before the tip shows (milliseconds).
inline constexpr uint32_t kRestMs = 500;

// The window binding reports each move of the pointer with the control under it (null:
// no control, or the form itself).
void pointer_over(Control* c);
// A mouse button pressed, or a key: the tip goes.
void pressed();
void key();
// The control's tip text changed: a tip on show takes the new text (an empty one goes).
void text_changed(const Control& c);
// The control goes away or out of sight: its tip goes.
void forget(const Control& c);
// Drops the tip window and what it was waiting for (every form reset).
void reset();

// The tip on show: its window (null while none shows) and its text.
HWND window();
const std::string& text();

}  // namespace forms::tooltip
