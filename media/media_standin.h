// STAND-IN until the table pane's mouse input is built (replaced by its scrolling code): the
// table box's scroll bar only redraws the table (chapter.VScroll1_Change, see
// media_standin.cpp). The media procedures that callers reach through this header are
// built in players.h and vidstart.h.
#pragma once

#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
