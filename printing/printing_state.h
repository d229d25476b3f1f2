// Shared state of printing. Code uses the design names; each is bound to its member of the
// one State.
#pragma once

#include "platform/runtime/numbers.h"

namespace printing {

struct State {
    rt::Integer PrintRunning;          // 1 while pages are printed
    rt::Integer PrintHighlightMode;    // 2: coloured runs print underlined
    rt::Integer PrintHighlightedOnly;  // the print dialog's "Print Only Highlighted Text" as last chosen
};

// Back to the state the program starts with.
void reset_state();

}  // namespace printing

extern rt::Integer& PrintRunning;
extern rt::Integer& PrintHighlightMode;
extern rt::Integer& PrintHighlightedOnly;
