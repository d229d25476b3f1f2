// STAND-IN until the main window chrome is built (replaced by the bars, the layout and
// the window procedures of the chrome): BUILD_TOOLBAR only has the main window laid out,
// the text heading is drawn nowhere, and the others do nothing beyond what is noted.
#include "chrome/chrome_standin.h"

#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "search/itemsearch.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

void BUILD_TOOLBAR(const std::string&) {
    shell::send_command("fr");
}

std::string DRAW_TEXT_HEADING(const std::string& text) {
    return text;
}

void chapter_form::Form_Resize() {}
void chapter_form::csform1_move() {}

// Shows the search window, expanded, above the main window; loads it when it is not.
void chapter_form::search_mousedown(int16_t, int16_t, float, float) {
    if (BusyFlag == -1) return;
    itemsearch_form* s = forms::form_instance<itemsearch_form>();
    if (s && s->loaded()) {
        if (!s->Visible) RT_SKIP(s->Show());
        RT_SKIP(s->ZOrder(0));
        if (!s->search(0).Visible) {
            RT_SKIP(s->Height = float(rt::CDbl(s->min.Tag.get())));
            RT_SKIP(s->Timer1.Enabled = true);
        }
    } else {
        itemsearch();
    }
    RT_SKIP(itemsearch().Text1.SelStart = 0);
    RT_SKIP(itemsearch().Text1.SelLength = rt::Len(itemsearch().Text1.Text.get()));
    RT_SKIP(itemsearch().Text1.SetFocus());
}

void HIDE_TOOLTIP() {}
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
