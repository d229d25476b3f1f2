// STAND-IN until the rest of the page viewer is built (replaced by the pane layout, the
// headings and the page navigation): the layout does nothing, the headings show the page
// title in the window's caption; Escape and DDE pokes behave as described.
#include "viewer/viewer_standin.h"

#include "windows/textarea.h"

#include "charts/charts.h"
#include "chrome/chapter_form.h"
#include "media/media_standin.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

void chapter_form::LAYOUT_PANES() {}

void chapter_form::SET_HEADINGS() {
    RT_SKIP(Caption = PageTitle + " - " + ProgramTitle);
}

void chapter_form::back_mousedown(int16_t, int16_t, float, float) {
    if (CurrentPage <= 1) return;
    CurrentPage = CurrentPage - 2;
    GOTO_TOPIC("", 0);
}

void chapter_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 27) return;
    RT_SKIP(picture7a.MciCommand = "stop");
    if (ProjectMode == -1) ProjectMode = 0;  // the presented project ends
    if (TourRunning != 0) {
        TourRunning = 0;
        BusyFlag = 0;
        RenderState = 0;
        PendingTopic.clear();
        std::string title = PageTitle;
        GOTO_TOPIC(title, 0);
    }
}

void chapter_form::ddemsg_Change() {
    std::string title = ddemsg.Caption;
    if (title.empty()) return;
    RT_SKIP(WindowState = forms::vbNormal);
    GOTO_TOPIC(title, 0);
}

void REFRESH_TEXT_WINDOW() {
    if (auto* f = forms::form_instance<textarea_form>(); f && f->loaded() && f->Visible)
        RT_SKIP(f->Refresh());
}

void HIDE_TEXT_PANE() {
    if (BusyFlag == -1) return;
    RT_SKIP(textarea().Visible = false);
}

// The whole-window layout runs here once the page viewer has it; the resize is guarded so
// that it never runs inside another command.
void chapter_form::Form_Resize() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    // The least of the layout: the info strip under the chapter bar.
    RT_SKIP(panel3d5.Move(0, sound.Top + sound.Height));
    BusyFlag = 0;
}

void START_PAGE_VIDEO() {
    RT_SKIP(chapter().Label4.Caption = "trig");
}
