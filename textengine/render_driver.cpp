// REFLOW_ARTICLE: the one entry that asks for the article to be laid out again, with
// the restart protocol of the render state.
#include "shell/textengine_needs.h"
#include "platform/user/user.h"
#include "textengine/loop_post.h"
#include "textengine/textengine.h"
#include "windows/textarea.h"

namespace textengine {

void take_up_parked_topic() {
    if (PendingTopic.empty()) return;
    RenderState = 0;
    RT_SKIP(CurrentPage = rt::Long(ParkedPage));
    CurrentChapter = ParkedChapter;
    CurrentSection = ParkedSection;
    PageShowMode = ParkedShowMode;
    if (PendingTopic[0] == '-') {
        std::string request = PendingTopic.substr(1);
        PendingTopic.clear();
        GOTO_TOPIC(request, 0);
    } else if (PendingTopic == "contents") {
        BusyFlag = 0;
    }
}

namespace {
// A layout stopped for a parked topic whose caller does not take the topic up (a resize
// command, a font change, the print command) would leave RenderState at 4, and every
// later navigation would be parked. Once the program is back in its message loop, a
// request still parked is taken up here, as the article window's resize handler does.
bool parked_check_posted = false;
void take_up_if_left() {
    parked_check_posted = false;
    if (RenderState != 4 || facts().layouts_running > 0) return;
    if (PendingTopic.empty()) RenderState = 0;
    else take_up_parked_topic();
}
}  // namespace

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
    if (RenderState == 4 && textengine::facts().layouts_running == 0 && !textengine::parked_check_posted) {
        textengine::parked_check_posted = true;
        textengine::post_to_loop(textengine::take_up_if_left);
    }
}
