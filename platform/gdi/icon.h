// Icons and cursors: an AND mask and a colour (XOR) image, drawn with DrawIcon.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gdi/gdi.h"

namespace gdi {

// An icon or cursor from the bytes of a .ico or .cur file, choosing the image whose
// size is nearest `size` pixels (most colours first). Null when the data is damaged.
HICON icon_from_file_data(const void* data, size_t size, int want_size = 32);
// The same from a file (a Linux path); null when it cannot be read.
HICON load_icon_file(const std::string& path);

SIZE icon_size(HICON icon);
POINT icon_hotspot(HICON icon);  // (0, 0) for icons; the cursor's hot spot
bool is_cursor(HICON icon);

}  // namespace gdi
