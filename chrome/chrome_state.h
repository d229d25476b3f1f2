// Shared state of the main window chrome. Code uses the design names; each is bound to its
// member of the one State.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

namespace chrome {

struct State {
    rt::Integer TextVisible;    // 1 while the text window belongs beside the picture
    std::string PressedButton;  // the action word of the bar button held or last pressed
    rt::Long ContentsIdleTick;  // tick count (ms) when the mouse last moved over the contents screen
};

// Back to the state the program starts with.
void reset_state();

}  // namespace chrome

extern rt::Integer& TextVisible;
extern std::string& PressedButton;
extern rt::Long& ContentsIdleTick;
