// Stand-in until bookmarks and notes are built: the bookmark names read at start and the
// note's changed flag.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace usertools {
inline rt::Array<std::string> BookmarkNames;  // 0 to 250, created by the main window's load
inline rt::Integer NoteChanged;               // 1 when the current page's note changed
}  // namespace usertools

// Reads the bookmark descriptions of <WindowsDir><base>.bok into BookmarkNames.
void LOAD_BOOKMARKS();
