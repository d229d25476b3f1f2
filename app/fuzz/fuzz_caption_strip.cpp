// Fuzz target of the caption strip's cutting and the caption highlighting: the input is a
// caption. It is drawn into the picture bar's strip of a picture page as it stands, and
// again after the terms "b", "the" and its own first letters are marked in it. Drawing
// leaves the strip its size, and marking ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/fuzz/book_fuzz.h"
#include "chrome/chapter_form.h"
#include "viewer/media_display.h"
#include "viewer/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& b = book_fuzz::book();
    static const bool opened = b.open_page("Saturn");
    if (!opened) std::abort();
    std::string caption(reinterpret_cast<const char*>(data), size);
    auto& bar = chapter().picbar;
    const int16_t width = bar.Xresolution, height = bar.Yresolution;
    if (!b.run([&] { DRAW_CAPTION_STRIP(caption); })) std::abort();
    viewer::highlight_caption(caption, {"b", "the", caption.substr(0, std::min<size_t>(size, 4))});
    if (!b.run([&] { DRAW_CAPTION_STRIP(caption); })) std::abort();
    if (bar.Xresolution != width || bar.Yresolution != height) std::abort();
    return 0;
}
