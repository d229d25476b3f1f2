// The screen's mouse pointer, set by the commands around their work.
#pragma once

#include <cstdint>

namespace shell {

// Screen.MousePointer = shape (a refused value is skipped).
void set_pointer(int16_t shape);

}  // namespace shell
