// Stand-in until the main window chrome is built: the bar, layout and window procedures of
// the main window do the least that the shell relies on. The contents screen loads its
// picture into tcontents, plays its sound and starts the idle timer; the others do nothing
// beyond what is noted.
#include "chrome/chrome_standin.h"

#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/text_state.h"
#include "viewer/viewer_standin.h"
#include "viewer/viewer_state.h"

void BUILD_TOOLBAR(const std::string&) {
    shell::send_command("fr");
}

std::string DRAW_TEXT_HEADING(const std::string& text) {
    return text;
}

void chapter_form::Form_Resize() {}
void chapter_form::csform1_move() {}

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

void chapter_form::search_mousedown(int16_t, int16_t, float, float) {}
void chapter_form::maximize_mousedown(int16_t, int16_t, float, float) {}
void chapter_form::REDRAW_TEXT_WINDOW() {}
void chapter_form::TOGGLE_NOTE_OR_EDIT() {}
void chapter_form::DRAW_PICTURE_BUTTONS() {}

// The stand-in has no page text being edited, so Yes has nothing to save; the question is
// still asked so that leaving an edit never passes silently.
void chapter_form::ASK_SAVE_EDIT() {
    RT_SKIP(forms::MsgBox("Would you like to save the changes you have made to this page?",
                          forms::vbYesNo + forms::vbQuestion, "Editing"));
    TextEditing = 0;
}
