// The picture pane picbuf1 and the table pane inside it: what they do with the mouse.
#pragma once

#include <cstdint>

namespace media {

// Authoring mode: the main window's authoring bar is shown.
bool authoring_mode();
// The current page shows the world map picture ("maplwmap.jpg", any folder, any case).
bool map_picture_shown();
// The whole number nearest to v, halves to even, as a 16-bit value; 0 when it does not fit
// or v is no number.
int16_t nearest16(double v);

// The map-position editor on the world map: the press starts the red rectangle at the
// pointer (pane twips), a left drag stretches it, the release stores the press point for the
// current page in the program folder's "mapdata.dat"; a store that fails is said.
void map_editor_start(float X, float Y);
void map_editor_drag(float X, float Y);
void map_editor_store();

}  // namespace media
