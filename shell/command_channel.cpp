// The main window's command channel: chapter.Text1 carries a command word, and its change
// handler runs the matching action and puts the idle text "text1" back. Words compare
// whole and with letter case; an unknown word opens the next page of the section.
#include "shell/command_channel.h"

#include "chrome/chapter_form.h"
#include "chrome/toolbar.h"
#include "media/media_state.h"
#include "menus/menu_tree.h"
#include "platform/runtime/error.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

using menus::menu_key;

void chapter_form::Text1_Change() {
    const std::string word = Text1.Text;
    if (word == "text1") return;

    if (word == "textmenu1") {
        ChapterMenuForSearch = 0;
        RT_SKIP(ShowMenu(menu_key(16), MouseDownX, MouseDownY));
    } else if (word == "textmenu2") {
        ChapterMenuForSearch = 0;
        RT_SKIP(ShowMenu(menu_key(15), MouseDownX, MouseDownY));
    } else if (word == "searchmenu1") {
        RT_SKIP(ShowMenu(menu_key(3), MouseDownX, MouseDownY));
    } else if (word == "dmc") {
        RT_SKIP(DISABLE_MENU_COMMANDS());
    } else if (word == "emc") {
        RT_SKIP(ENABLE_MENU_COMMANDS());
    } else if (word == "Add Note") {
        // nothing further
    } else if (word == "playit") {
        // "trig" is an unknown word: the nested run opens the next page.
        RT_SKIP(Text1.Text = "trig");
    } else if (word == "fem") {
        RT_SKIP(FIX_EDIT_MENU());
    } else if (word == "loadpic") {
        RT_SKIP({
            std::string file = MediaItems(MediaIndex, 0);
            SHOW_MEDIA_ITEM(file);
        });
    } else if (word == "pup2") {
        RT_SKIP(LAYOUT_PANES());
    } else if (word == "us") {
        RT_SKIP(SET_HEADINGS());
    } else if (word == "DETERMINE_BUTS") {
        RT_SKIP(DRAW_PICTURE_BUTTONS());
    } else if (word == "dt") {
        RT_SKIP(REDRAW_TEXT_WINDOW());
        RT_SKIP(DRAW_TEXT_HEADING("Page " + std::to_string(CurrentPage.value()) + " of " +
                                  std::to_string(PageCount.value())));
    } else if (word == "search_click") {
        RT_SKIP({
            if (itemsearch_form* f = forms::form_instance<itemsearch_form>(); f && f->loaded()) f->unload();
        });
        RT_SKIP(search_mousedown(1, 0, 0, 0));
    } else if (word == "an") {
        RT_SKIP(TOGGLE_NOTE_OR_EDIT());
    } else if (word == "esc") {
        int16_t key = 27;
        RT_SKIP(Form_KeyPress(key));
    } else if (word == "quit") {
        QUIT_PROGRAM();
    } else if (word == "db") {
        RT_SKIP(DRAW_PICTURE_BUTTONS());
    } else if (word == "pvc") {
        rt::Integer kept = BusyFlag;
        BusyFlag = 0;
        RT_SKIP(PLAY_OR_PAUSE_MEDIA());
        RT_SKIP(Text1.Text = "text1");
        BusyFlag = kept;
    } else if (word == "gopg") {
        if (TargetPage != 0) RT_SKIP(GOTO_TOPIC("", 0));
    } else if (word == "sut") {
        RT_SKIP(SAVE_NOTE());
    } else if (word == "fr") {
        RT_SKIP(Form_Resize());
    } else if (word == "nso") {
        BusyFlag = 0;
        RT_SKIP(SHOW_PAGE());
    } else if (word == "rtc") {
        RT_SKIP(return_to_mousedown(1, 0, 0, 0));
    } else if (word == "bc") {
        RT_SKIP(back_mousedown(1, 0, 0, 0));
    } else if (word == "maxi" || word == "mc") {
        RT_SKIP(maximize_mousedown(1, 0, 0, 0));
    } else {
        RT_SKIP(GOTO_TOPIC("", 0));
    }
    RT_SKIP(Text1.Text = "text1");
}

namespace shell {

void send_command(const std::string& word) {
    chapter_form& c = chapter();
    // Setting the text raises its change event; a word equal to the text still there (the
    // same word running further up) raises it as the sender's direct call would.
    if (c.Text1.Text.get() == word)
        c.Text1.Change();
    else
        c.Text1.Text = word;
}

}  // namespace shell
