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
    // Sound and video.
    rt::Integer MovieSize;       // the movie-size choice: 0 normal, 1 smaller, 2 larger
    rt::Integer IntroChoice;     // the title screen's outcome: 10 shown, 0 enter, 3 first page
    rt::Integer IntroClosed;     // 1 once the title screen has unloaded, 0 after a failed load
    rt::Integer GlobeFrame{-1};  // the globe frame last shown on the title screen
};

// Back to the state the program starts with.
void reset_state();

}  // namespace media

extern float& MouseDownX;
extern float& MouseDownY;
extern rt::Integer& SlideShowRunning;
extern rt::Integer& MovieSize;
extern rt::Integer& IntroChoice;
extern rt::Integer& IntroClosed;
extern rt::Integer& GlobeFrame;
