// Icons and cursors: an AND mask and a colour (XOR) image, drawn with DrawIcon.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi {

// An icon or cursor from the bytes of a .ico or .cur file, choosing the image whose
// size is nearest `size` pixels (most colours first). Null when the data is damaged.
HICON icon_from_file_data(const void* data, size_t size, int want_size = 32);
// The same from a file (a Linux path); null when it cannot be read.
HICON load_icon_file(const std::string& path);

// An icon from a drawing: a cairo ARGB32 image of premultiplied colours, blended by its
// alpha where it is drawn. Null when the image is not of that kind.
HICON icon_from_drawing(cairo_surface_t* image);

// The pictures a message box shows beside its text, 32 x 32 pixels: made once and kept
// for the program's life (never destroyed by the caller).
enum class MessageIcon { Stop, Question, Exclamation, Information };
HICON message_icon(MessageIcon which);

// The icon's pixels, 0xAARRGGBB with straight alpha, row by row from the top (what its mask
// leaves showing is transparent); empty for a cursor or no icon.
std::vector<uint32_t> icon_pixels(HICON icon);
SIZE icon_size(HICON icon);
POINT icon_hotspot(HICON icon);  // (0, 0) for icons; the cursor's hot spot
bool is_cursor(HICON icon);

}  // namespace gdi
