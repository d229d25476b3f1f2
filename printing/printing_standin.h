// Stand-in until printing is built: how coloured runs print, set at start.
#pragma once

#include "platform/runtime/numbers.h"

namespace printing {
inline rt::Integer PrintHighlightMode;  // 2: coloured runs print underlined
}  // namespace printing
