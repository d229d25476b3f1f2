// The main window's command channel: chapter.Text1 carries a command word, and its change
// handler runs the matching action and puts the idle text "text1" back. Words compare
// whole and with letter case; an unknown word opens the next page of the section and is
// reported through the run time's error reporter, so that tests see it.
#include "shell/command_channel.h"

#include "chrome/chapter_form.h"
#include "chrome/toolbar.h"
#include "media/media_state.h"
#include "menus/menu_tree.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

using menus::menu_key;
using shell::Command;

namespace {

// The channel's idle text, put back after every command.
constexpr std::string_view idle_text = "text1";

}  // namespace

void chapter_form::Text1_Change() {
    const std::string word = Text1.Text;
    if (word == idle_text) return;

    const std::optional<Command> named = shell::command_named(word);
    if (!named)
        user::report_unshown_message("chapter.Text1",
                                     "unknown command word \"" + word + "\"; the next page opens");
    switch (named.value_or(Command::next_page)) {
        case Command::text_menu_1:
            ChapterMenuForSearch = 0;
            RT_SKIP(ShowMenu(menu_key(16), MouseDownX, MouseDownY));
            break;
        case Command::text_menu_2:
            ChapterMenuForSearch = 0;
            RT_SKIP(ShowMenu(menu_key(15), MouseDownX, MouseDownY));
            break;
        case Command::search_menu:
            RT_SKIP(ShowMenu(menu_key(3), MouseDownX, MouseDownY));
            break;
        case Command::disable_menu_commands:
            RT_SKIP(DISABLE_MENU_COMMANDS());
            break;
        case Command::enable_menu_commands:
            RT_SKIP(ENABLE_MENU_COMMANDS());
            break;
        case Command::add_note:
            break;  // nothing further
        case Command::play_it:
            // "trig" has no action of its own: the nested run opens the next page.
            RT_SKIP(shell::send_command(Command::next_page));
            break;
        case Command::fix_edit_menu:
            RT_SKIP(FIX_EDIT_MENU());
            break;
        case Command::load_picture:
            RT_SKIP({
                std::string file = MediaItems(MediaIndex, 0);
                SHOW_MEDIA_ITEM(file);
            });
            break;
        case Command::layout_panes:
            RT_SKIP(LAYOUT_PANES());
            break;
        case Command::set_headings:
            RT_SKIP(SET_HEADINGS());
            break;
        case Command::determine_buttons:
            RT_SKIP(DRAW_PICTURE_BUTTONS());
            break;
        case Command::redraw_text:
            RT_SKIP(REDRAW_TEXT_WINDOW());
            RT_SKIP(DRAW_TEXT_HEADING("Page " + std::to_string(CurrentPage.value()) + " of " +
                                      std::to_string(PageCount.value())));
            break;
        case Command::search_click:
            RT_SKIP({
                if (itemsearch_form* f = forms::form_instance<itemsearch_form>(); f && f->loaded())
                    f->unload();
            });
            RT_SKIP(search_mousedown(1, 0, 0, 0));
            break;
        case Command::toggle_note:
            RT_SKIP(TOGGLE_NOTE_OR_EDIT());
            break;
        case Command::escape: {
            int16_t key = 27;
            RT_SKIP(Form_KeyPress(key));
            break;
        }
        case Command::quit:
            QUIT_PROGRAM();
            break;
        case Command::draw_buttons:
            RT_SKIP(DRAW_PICTURE_BUTTONS());
            break;
        case Command::pause_media: {
            rt::Integer kept = BusyFlag;
            BusyFlag = 0;
            RT_SKIP(PLAY_OR_PAUSE_MEDIA());
            RT_SKIP(Text1.Text = std::string(idle_text));
            BusyFlag = kept;
            break;
        }
        case Command::go_to_target_page:
            if (TargetPage != 0) RT_SKIP(GOTO_TOPIC("", 0));
            break;
        case Command::save_note:
            RT_SKIP(SAVE_NOTE());
            break;
        case Command::resize:
            RT_SKIP(Form_Resize());
            break;
        case Command::show_page:
            BusyFlag = 0;
            RT_SKIP(SHOW_PAGE());
            break;
        case Command::contents:
            RT_SKIP(return_to_mousedown(1, 0, 0, 0));
            break;
        case Command::back:
            RT_SKIP(back_mousedown(1, 0, 0, 0));
            break;
        case Command::maximize:
        case Command::maximize_mc:
            RT_SKIP(maximize_mousedown(1, 0, 0, 0));
            break;
        case Command::next_page:
            RT_SKIP(GOTO_TOPIC("", 0));
            break;
    }
    RT_SKIP(Text1.Text = std::string(idle_text));
}

namespace shell {

// The words in the receiver's order of testing (the order of Command).
SHELL_NAMED_WORDS(Command, next_page, {Command::text_menu_1, "textmenu1"},
                  {Command::text_menu_2, "textmenu2"}, {Command::search_menu, "searchmenu1"},
                  {Command::disable_menu_commands, "dmc"}, {Command::enable_menu_commands, "emc"},
                  {Command::add_note, "Add Note"}, {Command::play_it, "playit"},
                  {Command::fix_edit_menu, "fem"}, {Command::load_picture, "loadpic"},
                  {Command::layout_panes, "pup2"}, {Command::set_headings, "us"},
                  {Command::determine_buttons, "DETERMINE_BUTS"}, {Command::redraw_text, "dt"},
                  {Command::search_click, "search_click"}, {Command::toggle_note, "an"},
                  {Command::escape, "esc"}, {Command::quit, "quit"}, {Command::draw_buttons, "db"},
                  {Command::pause_media, "pvc"}, {Command::go_to_target_page, "gopg"},
                  {Command::save_note, "sut"}, {Command::resize, "fr"}, {Command::show_page, "nso"},
                  {Command::contents, "rtc"}, {Command::back, "bc"}, {Command::maximize, "maxi"},
                  {Command::maximize_mc, "mc"}, {Command::next_page, "trig"})

std::string_view command_word(Command command) {
    return word_text(command);
}

std::optional<Command> command_named(std::string_view word) {
    return named<Command>(word);
}

void send_command(Command command) {
    const std::string word(command_word(command));
    chapter_form& c = chapter();
    // Setting the text raises its change event; a word equal to the text still there (the
    // same word running further up) raises it as the sender's direct call would.
    if (c.Text1.Text.get() == word)
        c.Text1.Change();
    else
        c.Text1.Text = word;
}

}  // namespace shell
