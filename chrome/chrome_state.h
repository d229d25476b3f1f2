// Stand-in for the main window chrome's state that the shell reads and resets. The
// chrome's own code replaces this header with its definitions.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

// The action word of the bar button held or last pressed.
inline std::string PressedButton;
// Tick count (ms) when the mouse last moved over the contents screen.
inline rt::Long ContentsIdleTick;
