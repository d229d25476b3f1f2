// The topic opener: every navigation ends in GOTO_TOPIC.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/numbers.h"

// Opens a topic by title, by title-index number (a request that reads as the number of a
// record of the index) or, for the empty request, the page after CurrentPage in the current
// section. Mode 0
// makes it the current page and sends "nso" on the main window's command channel; mode 1
// reads the topic's table or chart block into ChartBlock and keeps the position. The
// request comes back right-trimmed and, once the topic is found, as its number. While a
// render runs (RenderState not 0) the request is parked in PendingTopic and replayed
// when the running request returns here.
void GOTO_TOPIC(std::string& request, rt::Integer mode);
// The same for callers that hand over a constant.
inline void GOTO_TOPIC(const char* request, rt::Integer mode) {
    std::string r(request);
    GOTO_TOPIC(r, mode);
}

// Opens page 1 of the first section whose name ends with `name` (letter case ignored).
void GOTO_SECTION(const std::string& name);

namespace shell {
// Takes up a request parked while a render ran: RenderState back to 0 and the position of
// the request that was running back, PendingTopic emptied, then a parked "contents" opens
// the contents screen and a parked project or tour file starts. A parked title is handed
// back for the caller to open. With nothing parked nothing changes.
std::optional<std::string> replay_parked_request();
// Whether a page of the book has been opened: the current position lies in the table.
bool page_opened();
}  // namespace shell
