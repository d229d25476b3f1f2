// The text engine's procedures in the article and caption windows: the article layout
// and its render driver, the caption layout and the word hit test. The scroll repaints
// are the windows' change handlers (textarea.VScroll1_Change, ccaption.VScroll2_Change).
#pragma once

#include <string>

#include "platform/runtime/numbers.h"
#include "textengine/textengine.h"

// Lays out PageText in the article window: paints the first page, shows it, then
// measures the rest while letting window events run once per line.
void RENDER_ARTICLE_TEXT();
// Runs RENDER_ARTICLE_TEXT until the render state settles (restart protocol).
void REFLOW_ARTICLE();
// Lays out MediaCaption in the caption window.
void RENDER_CAPTION_TEXT();
// Finds, highlights and remembers the word under a point of the article picture.
void FIND_WORD_AT_POINT(rt::Integer lineselected, rt::Integer xselected, rt::Integer Shift);

namespace textengine {
// Takes up a request parked while a layout ran, as the article window's resize handler does
// after its layout: a parked title is opened, a parked "contents" opens the contents screen
// and a parked project or tour file starts, and PendingTopic is emptied, so a later layout
// neither takes it up again nor clears BusyFlag.
void take_up_parked_request();
// The caption normalisation (seven replacements).
std::string normalise_caption(const std::string& caption);
}  // namespace textengine
