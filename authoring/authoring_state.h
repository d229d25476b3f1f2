// Shared state of the authoring kit. Code uses the design names; each is bound to its member
// of the one State.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

namespace authoring {

struct State {
    rt::Integer TextEditing;     // 1 while the page text is open for editing
    std::string EditOpenedText;  // the edit box's text when the edit opened
    rt::Integer PageSaveFailed;  // the last SAVE_PAGE_TEXT wrote nothing
    std::string HotSpotName;     // the hot spot whose popup text the popup editor edits
    rt::Integer BatchRunning;    // 1 while Pic, Web Section or Check lets events run
};

// Back to the state the program starts with.
void reset_state();

}  // namespace authoring

extern rt::Integer& TextEditing;
extern std::string& EditOpenedText;
extern rt::Integer& PageSaveFailed;
extern std::string& HotSpotName;
extern rt::Integer& BatchRunning;
