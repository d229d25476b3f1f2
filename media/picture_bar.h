// The picture bar under the picture pane: seven buttons of equal width from the left edge
// and the caption strip to their right.
#pragma once

#include <cstdint>
#include <string>

namespace media {

// The width in image pixels of one button: 31 on screens wider than 640 pixels, else 25.
int16_t picbar_button_width();
// The button under a point of the bar (twips): 0 to 6, 7 in the last half pixel of the
// button area, -1 outside the buttons.
int16_t picbar_hit(float X, float Y);
// A running picture slide show stops: its timer off, the bar reloaded and the caption strip
// drawn again without its " in Slide Show".
void stop_slide_show();
// The text window's docked height back at its full height, and the text window, when it
// shows, moved there, as the caption window leaves it room when it closes: the height it had
// under that window is no longer the one the pages dock it at.
void give_text_window_its_room();
// The caption window, when it is loaded, unloaded, and the text window given its room back.
void close_caption_window();
// The wallpaper file name for a picture file ("" when none can be made safely).
std::string wallpaper_file_name(const std::string& picture_file);

}  // namespace media

// Loads the normal strip ("\pbar8.bmp" on screens wider than 640 pixels, else "\pbar.bmp")
// into chapter.picbar and its clean copy clipboard_options, each (image height + 2) pixels
// high.
void LOAD_PICTURE_BAR_STRIPS();
// Loads chapter.picbar again from its file, wiping whatever was drawn on it.
void RELOAD_PICTURE_BAR();

// The picture menus' commands on the picture pane: one tenth larger per use; small and
// large picture display swapped.
void ZOOM_IN_PICTURE();
// After the copyright confirmation, the shown picture with a copyright line stored as
// "<name>.bmp" in the Windows folder and made the desktop background.
void SET_PICTURE_AS_WALLPAPER();
void TOGGLE_PICTURE_SIZE();
