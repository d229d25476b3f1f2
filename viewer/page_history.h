// Stand-in for the page viewer's state that the shell and the topic opener use: the
// history of shown pages and the page display's modes. The page viewer's own code
// replaces this header with its definitions.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

// Keys of the pages shown, in the order shown (0 to 2000), and the next free index.
inline rt::Array<std::string> VisitedPages;
inline rt::Integer VisitedCount;
// The back-navigation list (0 to 2000) and the position in it.
inline rt::Array<std::string> BackPages;
inline rt::Integer BackIndex;
// How the next page display runs (0 an ordinary new page).
inline rt::Integer PageShowMode;
// 0: the next page display does not add the page to the recently shown pages.
inline rt::Integer HistoryMode;
