// Stand-in until the page viewer is built: the page state that the shell reads and the
// least of the page display (the page's title read from its header line).
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace viewer {
// The current page's title as the stand-in page display read it.
inline std::string PageTitleStandin;
// Pages shown so far by the stand-in page display (tests read it).
inline int pages_shown = 0;
// The current page's media elements (file, type, caption) and the one on display.
inline rt::Array2<std::string> MediaItems;
inline rt::Integer MediaIndex;
}  // namespace viewer
