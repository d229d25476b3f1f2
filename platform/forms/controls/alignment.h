// Alignment of captions and texts.
#pragma once

#include <cstdint>

namespace forms {

inline constexpr int16_t vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;

}  // namespace forms
