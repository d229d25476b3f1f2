// Fuzz target of the icon and cursor file reader (.ico and .cur: a directory of DIB or
// PNG images). Reading never goes outside the input, and an icon read has a sane size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/fuzz/fuzz_check.h"
#include "platform/gdi/icon.h"

using gdi_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> input(data, data + size);
    for (int want : {16, 32}) {
        HICON icon = gdi::icon_from_file_data(input.data(), input.size(), want);
        if (!icon) continue;
        SIZE s = gdi::icon_size(icon);
        check(s.cx > 0 && s.cy > 0 && s.cx <= 1024 && s.cy <= 1024);
        POINT hot = gdi::icon_hotspot(icon);
        if (!gdi::is_cursor(icon)) check(hot.x == 0 && hot.y == 0);
        check(DestroyIcon(icon) != 0);
    }
    return 0;
}
