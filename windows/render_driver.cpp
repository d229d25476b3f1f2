// REFLOW_ARTICLE: the one entry that asks for the article to be laid out again, with
// the restart protocol of the render state.
#include <optional>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/loop_post.h"
#include "textengine/textengine_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace textengine {

namespace {
// A layout stopped for a parked topic whose caller does not take the topic up (a resize
// command, a font change, the print command) would leave RenderState at 4, and every
// later navigation would be parked. Once the program is back in its message loop, a
// request still parked is taken up here, as the article window's resize handler does.
// A parked "contents" or project file left in PendingTopic would stop every later layout
// at its first measured line, so here they are taken up whole, as the topic opener does.
void take_up_if_left() {
    facts().parked_check_posted = false;
    if (RenderState != 4 || facts().layouts_running > 0) return;
    RenderState = 0;
    take_up_parked_request();
}
}  // namespace

void take_up_parked_request() {
    // Nobody else is left to clear the busy flag of the layout that gave way.
    if (PendingTopic == "contents") BusyFlag = 0;
    if (std::optional<std::string> topic = shell::replay_parked_request()) GOTO_TOPIC(*topic, 0);
}

}  // namespace textengine

void REFLOW_ARTICLE() {
    TextViewState.RepaintLock = -1;
    if (PageButtonMask == "caption") return;
    rt::Integer busy = BusyFlag;
    textarea_form& w = textarea();
    if (!w.Visible && TextVisible == 1) {
        if (LayoutCode != "e" && PrintRunning != 1) RT_SKIP(w.Visible = true);
        REFRESH_TEXT_WINDOW();
    }
    rt::Integer suspended = LayoutSuspended;
    while (RenderState == 0 || RenderState == -1) {
        LayoutSuspended = (BusyFlag == 0 && RenderState == -1) ? rt::Integer(-1) : suspended;
        RENDER_ARTICLE_TEXT();
    }
    if (RenderState == 3) RenderState = 0;
    TextViewState.RepaintLock = 0;
    BusyFlag = busy;
    if (RenderState == 4 && textengine::facts().layouts_running == 0 &&
        !textengine::facts().parked_check_posted) {
        textengine::facts().parked_check_posted = true;
        textengine::post_to_loop(textengine::take_up_if_left);
    }
}
