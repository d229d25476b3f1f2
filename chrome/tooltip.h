// The tooltip strip of the main window.
#pragma once

#include <cstdint>
#include <string>

// Takes the tip down; caption, size and place stay.
void HIDE_TOOLTIP();
// The article window's atlas-bar tip: the program shows none.
void SHOW_ATLAS_BAR_TIP(const std::string& text, int16_t x);
