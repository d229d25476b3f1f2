// Shared state of pictures and media. Code uses the design names; each is bound to its
// member of the one State.
#pragma once

#include <string>

namespace media {

struct State {
    float MouseDownX = 0;  // x of the last mouse press that asked for a popup menu
    float MouseDownY = 0;  // y of that press
};

// Back to the state the program starts with.
void reset_state();

}  // namespace media

extern float& MouseDownX;
extern float& MouseDownY;
