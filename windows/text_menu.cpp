#include "windows/text_menu.h"

#include "chrome/chapter_form.h"
#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "menus/menus_state.h"
#include "platform/runtime/error.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/pointer.h"
#include "textengine/textengine_state.h"
#include "usertools/copy_commands.h"
#include "usertools/options.h"

namespace {

// The framed words searched for in the encyclopedia, through the search window's channel.
void word_search(SearchRequest word) {
    shell::set_pointer(forms::vbHourglass);
    SearchPhrase1 = HitWord1;
    SearchPhrase2 = HitWidth2 != 0 ? HitWord2 : std::string();
    SearchPhrase3 = HitWidth3 != 0 ? HitWord3 : std::string();
    NavigationMode = "sneaky";
    RT_SKIP(itemsearch().request(word));
    NavigationMode.clear();
}

// The clicked word looked up in a dictionary.
void look_up(const char* dictionary) {
    shell::set_pointer(forms::vbHourglass);
    DictionaryWord = HitWord1;
    DictionaryName = dictionary;
    RT_SKIP(Dictionary().Show(forms::vbModal));
    forms::release<Dictionary_form>();
}

}  // namespace

void textarea_MENUSELECT(const std::string& menselection) {
    const std::string& c = menselection;
    if (c == "Copy Text to Clipboard...") {
        RT_SKIP(COPY_TEXT_TO_CLIPBOARD());
    } else if (c == "Hide This Text Box") {
        shell::send_command(shell::Command::maximize);
        RT_SKIP(chapter().SetFocus());
    } else if (c == "Change Text Font...") {
        RT_SKIP(CHANGE_TEXT_FONT());
    } else if (c == "Change Text Colour...") {
        RT_SKIP(CHANGE_TEXT_COLOR());
    } else if (c == "Change Text Background Colour...") {
        RT_SKIP(CHANGE_TEXT_BACK_COLOR());
    } else if (c == "Search for Word in Encyclopedia...") {
        word_search(SearchRequest::quick_search);
    } else if (c == "Search Natural History Dictionary...") {
        look_up("nat_hist");
    } else if (c == "Search Main Dictionary...") {
        look_up("maindict");
    } else if (c == "Customize Search Options...") {
        word_search(SearchRequest::word_search);
    }
    shell::set_pointer(forms::vbDefault);
}
