// STAND-IN until the main window chrome is built (replaced by the bars' code): the toolbar
// builder, the text window's heading and the picture toolbar's strip image.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

// Loads the bars and has the main window laid out (the stand-in only sends "fr").
void BUILD_TOOLBAR(const std::string& unused);
// Redraws the text window's title strip with a page counter; returns the drawn text.
std::string DRAW_TEXT_HEADING(const std::string& text);
// Loads the picture toolbar's strip image (\pbar.bmp of the program folder) into chapter.picbar.
void RELOAD_PICTURE_BAR();
