// The window's headings, its layout, the text pane and the page navigation: the helpers
// that the main window's procedures share and that other folders call.
#pragma once

#include <string>

namespace viewer {
// The title strip's caption for a chapter and section name (the names as the heading uses
// them), the page title and the product title.
std::string window_caption(const std::string& chapter_name, const std::string& section_name,
                           const std::string& page_title, const std::string& product, int32_t chapter);
// A page title as the info strip shows it: "&" as " and ", double blanks single.
std::string info_strip_title(std::string title);
// Empties the cache cells of the strips' headings, so the next heading update draws them.
void forget_strip_headings();
// Draws a caption afresh into the main window's title strip: its picture loaded again (framed
// on screens wider than 800 pixels), the caption at 13 points and 2 pixels from the top, or at
// 11 points and `narrow_top` pixels on screens of 640 pixels or less. The cache cell of the
// title strip takes the caption once it is drawn.
void draw_title_strip(const std::string& caption, int narrow_top);
// Puts a left edge (twips) one pixel before a multiple of 4 pixels.
float on_four_pixel_grid(float left, int twips_per_pixel);
}  // namespace viewer

// Takes the contents screen down for a page: the contents picture and its timer go, the
// background player holds the menu sound, and the navigation buttons are enabled again.
void LEAVE_CONTENTS_SCREEN();
// Hides the text window so that the picture pane (laid out again through "pup2"), a
// "spr.wpf" picture or the video window has the page area; does nothing while BusyFlag is -1.
void HIDE_TEXT_PANE();
// Starts the page's movie through the movie channel chapter.Label4.
void START_PAGE_VIDEO();
// Repaints the text window when it is shown.
void REFRESH_TEXT_WINDOW();
