// Stand-in for the text engine's state that the topic opener reads and resets: the
// render state and the article window's word-hit widths. The text engine's own code
// replaces this header with its definitions (keeping these names and types).
#pragma once

#include "platform/runtime/numbers.h"

// 0 idle, -1 a layout runs, 2 a restart was asked for, 3 finished, 4 stopped because a
// topic request was parked.
inline rt::Integer RenderState;
// Widths of the three word-hit slots of the article window; 0 = slot empty.
inline rt::Long HitWidth1;
inline rt::Long HitWidth2;
inline rt::Long HitWidth3;
