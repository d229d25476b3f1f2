// STAND-IN until the table pane's mouse input is built (replaced by its scrolling code): the
// table box's scroll bar redraws the stored table from the row it names.
#include "media/media_standin.h"

#include "charts/charts.h"

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "shell/shell_state.h"

// The table box's scroll bar: the stored table drawn again from the row it names (not
// while a command runs).
void chapter_form::VScroll1_Change() {
    if (BusyFlag != 0) return;
    int16_t first = 0;
    RT_SKIP(first = VScroll1.Value);
    DRAW_TABLE(first);
}

void chapter_form::VScroll1_Scroll() {
    VScroll1_Change();
}
