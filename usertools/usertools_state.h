// Shared state of bookmarks, notes, copying and settings. Code uses the design names; each
// is bound to its member of the one State.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace usertools {

struct State {
    rt::Array<std::string>
        BookmarkNames;           // bookmark descriptions, 0 to 250 (created by the main window's load)
    rt::Integer NoteChanged;     // 1 when the current page's note changed
    std::string LinkServiceKey;  // the key or address that the web-link window opens
    rt::Integer NoteShown;       // 1 while the note window is shown
    // Read by the page display.
    rt::Integer DialogResult;  // the copyright dialog's answer: -1 after Cancel, else 0
};

// Back to the state the program starts with.
void reset_state();

}  // namespace usertools

extern rt::Array<std::string>& BookmarkNames;
extern rt::Integer& NoteChanged;
extern std::string& LinkServiceKey;
extern rt::Integer& NoteShown;
extern rt::Integer& DialogResult;
