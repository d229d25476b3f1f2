// The return to the contents screen (the return_to button and the command word "rtc").
#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "projects/projects_state.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

// Shows the contents screen; while a page render runs, the request is parked and the
// contents screen shows once the render has stopped.
void chapter_form::return_to_mousedown(int16_t, int16_t, float, float) {
    if (tcontents.Visible || BusyFlag == -1) return;
    if (RenderState != 0) {
        PendingProjectFile = "contents";
        std::string title = PageTitle;
        GOTO_TOPIC(title, 0);
        return;
    }
    PendingProjectFile.clear();
    RT_SKIP(picture7a.MciCommand = "stop");
    RT_SKIP(tcontents.ImageFormat = 0);
    RT_SKIP(tcontents.FileName = AppPath + "\\contents.jpg");
    RT_SKIP(tcontents.Load());
    RT_SKIP(tcontents.Visible = true);
    RT_SKIP(tcontents.ZOrder());
    RT_SKIP(Picbuf2.FileName = AppPath + "\\mover.jpg");
    RT_SKIP(Picbuf2.Load());
    RT_SKIP(background.MciFileName = AppPath + "\\rept1.wav");
    RT_SKIP(background.MciCommand = "play");
    RT_SKIP(Timer1.Enabled = true);
}
