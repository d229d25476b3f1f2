// STAND-IN until the main window chrome is built (replaced by the bars' code): the toolbar
// builder and the text window's heading.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

// Loads the bars and has the main window laid out (the stand-in only sends "fr").
void BUILD_TOOLBAR(const std::string& unused);
// Redraws the text window's title strip with a page counter; returns the drawn text.
std::string DRAW_TEXT_HEADING(const std::string& text);
// Hides the main window's tooltip strip (the stand-in has none to hide).
void HIDE_TOOLTIP();
