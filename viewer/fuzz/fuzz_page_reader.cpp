// Fuzz target of the page reader: the input is a chapter file read from its start. The
// header, the lines with their field codes, the corrections, the heading marks and the
// "See Also" block end, and the reading never moves backwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    viewer::StringLineSource src(bytes);
    std::string line;
    if (!src.next(line)) return 0;
    viewer::PageHeader h = viewer::parse_header(line);
    for (int32_t chapter : {1, 2}) {
        src.seek(int64_t(line.size()) + 1);
        viewer::TextReadContext ctx;
        ctx.chapter = chapter;
        ctx.title = h.title;
        const int64_t before = src.tell();
        viewer::PageLines lines =
            viewer::read_page_lines(src, ctx, "Tolvar", viewer::header_page_number(h.page));
        if (src.tell() < before) std::abort();
        std::string text = viewer::correct_text(lines.text, chapter, h.title);
        text = "\\H" + h.title + "\\h\\b\\p" + text;
        text = viewer::highlight_text(text, h.title.size(), {"the", "a", h.picture}, chapter == 2);
        text += viewer::see_also_block({h.layout, h.media});
        (void)viewer::atlas_mask(h.title);
    }
    return 0;
}
