// Fuzz target: random marked-up text through the print preparation and the character loop
// on a recording printer, in every highlight mode, beside a small picture or not. Inputs are
// cut to 8 KB, so each run is bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "printing/page_print.h"
#include "printing/printing_state.h"
#include "printing/tests/recording_surface.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        program::reset();
        ready = true;
    }
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 8192));
    print_test::RecordingSurface surface;
    printing::use_surface(&surface);
    PrinterFontName = "Times New Roman";
    PrintHighlightMode = flags % 3;
    PageHeading = "Fuzz";
    PageFooter = (flags & 8) ? "\\IHint\\i" : "";
    PageText = "\\HFuzz\\h\\b\\p" + body;
    PREPARE_PRINT_TEXT();
    printing::prepare_print_characters();
    PictureBottom = (flags & 16) ? 3000 : 0;
    surface.FontSize(12);
    const int16_t mode = (flags & 4) ? 2 : 0;
    printing::print_text(mode, mode == 2 ? 3120 : -1);
    // The printer's size is back at the text's size after every run.
    if (surface.FontSize() != 12) std::abort();
    printing::use_surface(nullptr);
    return 0;
}
