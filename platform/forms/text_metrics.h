// The form run time's fonts and text measures, and the program's icon, for program code
// that sizes and places its own controls to their texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/widget.h"
#include "platform/gdi/types.h"

namespace forms {

// The shared font handle of a FontSpec (never deleted by the caller).
HFONT font_handle(const FontSpec& font);
// Pixel size of a text in a font (several lines: the widest line, the sum of heights).
SIZE measure_text(const FontSpec& font, std::string_view text);
// The desktop shows this icon for the program's windows.
void set_program_icon(HICON icon);
// The text with a line break put into each word wider than `width` pixels, after the
// longest head that fits (ending before a / or \\ when one does), as a box that wraps its
// words breaks a long file name.
std::string break_long_words(const FontSpec& font, std::string_view text, int width);

}  // namespace forms
