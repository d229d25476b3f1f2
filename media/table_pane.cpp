// The table pane inside the picture pane: a click steps a presented project or opens the
// table menu, and its scroll bar draws the table again from the row it names.
#include "charts/charts.h"
#include "chrome/chapter_form.h"
#include "chrome/tooltip.h"
#include "media/project_step.h"
#include "menus/menu_tree.h"
#include "platform/runtime/error.h"
#include "projects/projects_state.h"
#include "search/search_state.h"
#include "shell/shell_state.h"

void chapter_form::Picture1_MouseDown(int16_t, int16_t, float X, float Y) {
    if (ProjectMode == -1) {
        media::step_project(media::ProjectClick::TablePane);
        return;
    }
    ChapterMenuForSearch = 0;
    float x = X, y = Y;
    RT_SKIP(x = picbuf1.Left + X);
    RT_SKIP(y = picbuf1.Top + Y);
    RT_SKIP(ShowMenu(menus::menu_key(14), x, y));
}

void chapter_form::Picture1_MouseMove(int16_t, int16_t, float, float) {
    HIDE_TOOLTIP();
}

// Not while a command or render runs: the rows then stay as drawn until the bar moves again.
void chapter_form::VScroll1_Scroll() {
    if (BusyFlag != 0) return;
    int16_t first = 0;
    if (!RT_SKIP(first = VScroll1.Value)) return;
    DRAW_TABLE(first);
}

void chapter_form::VScroll1_Change() {
    if (BusyFlag != 0) return;
    VScroll1_Scroll();
    RT_SKIP(Picture1.SetFocus());
}
