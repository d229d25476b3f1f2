// The marked-up text engine's procedures that need no window of the program: the
// plain-text conversion (the layout itself is run_markup_layout, markup_layout.h).
#pragma once

#include "textengine/textengine_state.h"

// Leaves the plain text of PageText in TextBuffer(0).
void MAKE_PLAIN_TEXT();
