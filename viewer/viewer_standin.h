// Stand-in until the page viewer is built: the page state that the shell reads and the
// least of the page display (the page's title read from its header line).
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

#include "viewer/viewer_state.h"

// Refreshes the text window when it is visible.
void REFRESH_TEXT_WINDOW();
