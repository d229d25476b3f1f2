// Shared state of the article and navigation windows. Code uses the design names; each is
// bound to its member of the one State.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

namespace windows {

struct State {
    rt::Integer CaptionWindowOpen;  // non-zero while the caption window is open; its unload handler sets 0
    rt::Long TextAreaWidth;         // twips: the article window's outer width at its docked place
    rt::Long TextAreaHeight;        // twips: its outer height there
};

// Back to the state the program starts with.
void reset_state();

}  // namespace windows

extern rt::Integer& CaptionWindowOpen;
extern rt::Long& TextAreaWidth;
extern rt::Long& TextAreaHeight;
