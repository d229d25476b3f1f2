// Shared state of pictures and media. Code uses the design names; each is bound to its
// member of the one State.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

namespace media {

struct State {
    float MouseDownX = 0;          // x of the last mouse press that asked for a popup menu
    float MouseDownY = 0;          // y of that press
    rt::Integer SlideShowRunning;  // 1 while the documentary stepper runs a page's slide show
};

// Back to the state the program starts with.
void reset_state();

}  // namespace media

extern float& MouseDownX;
extern float& MouseDownY;
extern rt::Integer& SlideShowRunning;
