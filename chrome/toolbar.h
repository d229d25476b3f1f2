// The bars of the main window: their bitmaps, the toolbar's place and its button controls,
// and the text window's page counter.
#pragma once

#include <string>

// Loads the bars' bitmaps by screen class and colour count, places the toolbar and its
// button controls, gives the text window its default size and has the window laid out.
void BUILD_TOOLBAR(const std::string& unused);
// Redraws the text window's title strip with its page counter ("" leaves the strip bare);
// returns the caption drawn, or the text unchanged when nothing was drawn.
std::string DRAW_TEXT_HEADING(const std::string& text);
// Draws the info strip's link buttons at its right end and records their rectangles.
void DRAW_INFO_STRIP_BUTTONS();

class chapter_form;

namespace chrome {
// Pauses the page's sound when it plays, as a command that runs (BusyFlag -1) does.
void pause_page_sound(chapter_form& main);
// The toolbar's cell pitch and group gap in pixels for the present screen.
struct BarGeometry {
    int u, g;
};
BarGeometry bar_geometry();
// The chapter-bar button under x (pixels of the bar's image, not rounded): 0 to 13 on the
// bar, 14 right of it, -1 in a gap.
int bar_button_at(double x, BarGeometry geometry);
}  // namespace chrome
