// The main window's command channel: the words that chapter.Text1 carries, and sending one.
// The receiver, chapter_form::Text1_Change, is in shell/command_channel.cpp.
#pragma once

#include <optional>
#include <string_view>

namespace shell {

// The channel's words, in the receiver's order of testing; command_word gives each one's text.
enum class Command {
    text_menu_1,            // "textmenu1": the article window's word menu
    text_menu_2,            // "textmenu2": the article window's second menu
    search_menu,            // "searchmenu1": the search window's chapter picker
    disable_menu_commands,  // "dmc"
    enable_menu_commands,   // "emc"
    add_note,               // "Add Note": nothing further
    play_it,                // "playit": sends next_page
    fix_edit_menu,          // "fem"
    load_picture,           // "loadpic": shows media element MediaIndex
    layout_panes,           // "pup2"
    set_headings,           // "us"
    determine_buttons,      // "DETERMINE_BUTS"
    redraw_text,            // "dt": the text window and its page heading
    search_click,           // "search_click"
    toggle_note,            // "an"
    escape,                 // "esc": the Escape key, stop everything
    quit,                   // "quit"
    draw_buttons,           // "db"
    pause_media,            // "pvc": pause or resume the media around a dialog
    go_to_target_page,      // "gopg"
    save_note,              // "sut": save the user's note
    resize,                 // "fr"
    show_page,              // "nso": show the current page (chapter.SHOW_PAGE)
    contents,               // "rtc": the contents screen
    back,                   // "bc": the previous page
    maximize,               // "maxi": hide or show the text window
    maximize_mc,            // "mc": the same
    next_page,              // "trig": no action of its own, so the next page opens
};

// The word's text as it stands in chapter.Text1.
std::string_view command_word(Command command);
// The command whose text is `word`, compared whole and with letter case; none for any other text.
std::optional<Command> command_named(std::string_view word);

// chapter.Text1 = the command's word: the channel's change event runs it.
void send_command(Command command);

}  // namespace shell
