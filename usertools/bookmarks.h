// Bookmarks.
#pragma once

// Reads the bookmark descriptions of <WindowsDir><base>.bok into BookmarkNames.
void LOAD_BOOKMARKS();
