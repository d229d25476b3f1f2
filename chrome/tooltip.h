// The tooltip strip of the main window.
#pragma once

#include <cstdint>
#include <string>

// Takes the tip down; caption, size and place stay.
void HIDE_TOOLTIP();
class chapter_form;

// The steps that the main window's tips share: false when the strip already shows `tip`
// (it is left alone); otherwise the strip is raised, hidden (when it showed another text,
// repainted if `repaint` and the events let run once), given `tip` and sized to it.
bool PREPARE_TIP(chapter_form& m, const std::string& tip, bool repaint);
// The article window's atlas-bar tip: the program shows none.
void SHOW_ATLAS_BAR_TIP(const std::string& text, int16_t x);
