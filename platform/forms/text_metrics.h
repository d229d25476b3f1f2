// The form run time's fonts and text measures, and the program's icon, for program code
// that sizes and places its own controls to their texts.
#pragma once

#include "platform/forms/window_binding.h"

namespace forms {

// The shared font handle of a FontSpec (never deleted by the caller).
using detail::font_handle;
// Pixel size of a text in a font (several lines: the widest line, the sum of heights).
using detail::measure_text;
// The desktop shows this icon for the program's windows.
using detail::set_program_icon;
// The text with a line break put into each word wider than the width, as a box that wraps
// its words breaks a long file name.
using detail::break_long_words;

}  // namespace forms
