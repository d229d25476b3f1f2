// Shared state of the article and navigation windows. Code uses the design names; each is
// bound to its member of the one State.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

namespace windows {

struct State {
    rt::Integer CaptionWindowOpen;  // -1 from the caption window's load to its unload, else 0
    rt::Long TextAreaWidth;         // twips: the article window's outer width at its docked place
    rt::Long TextAreaHeight;        // twips: its outer height there
    // Article window (text window frame and clicks).
    rt::Long TextAreaLeft;            // twips: the article window's outer left at its docked place
    rt::Long TextAreaTop;             // twips: its outer top there
    rt::Integer WebAddressesAllowed;  // -1 once the reader may follow web-address links
};

// Back to the state the program starts with.
void reset_state();

}  // namespace windows

extern rt::Integer& CaptionWindowOpen;
extern rt::Long& TextAreaWidth;
extern rt::Long& TextAreaHeight;
extern rt::Long& TextAreaLeft;
extern rt::Long& TextAreaTop;
extern rt::Integer& WebAddressesAllowed;
