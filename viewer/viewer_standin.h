// STAND-IN until the second half of the page viewer is built (replaced by the pane layout
// code): the text window's refresh. The page state itself lives in viewer_state.h.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

#include "viewer/media_display.h"
#include "viewer/viewer_state.h"

// Refreshes the text window when it is visible.
void REFRESH_TEXT_WINDOW();

// Hides the text pane (the article window, and the caption window while it is open) and
// lays out the panes again; does nothing while BusyFlag is -1.
void HIDE_TEXT_PANE();

// Writes "trig" into the movie channel chapter.Label4.
void START_PAGE_VIDEO();
