// STAND-IN until the text font and colour commands are built (replaced by the settings
// code of bookmarks, notes, copying and settings): each command is only noted.
#pragma once

#include <string>
#include <vector>

namespace usertools {
std::vector<std::string>& text_style_calls();
}  // namespace usertools

// The article text's font dialog.
void CHANGE_TEXT_FONT();
// The article text's colour dialog.
void CHANGE_TEXT_COLOR();
// The article text's background colour dialog.
void CHANGE_TEXT_BACK_COLOR();
