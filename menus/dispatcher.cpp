// chapter.ItemClicked: runs the command that a popup menu item's caption names. Chapter
// names are tested first, then the fixed captions in order, then the captions of ext.dat.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "media/media_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "menus/menu_state_procs.h"
#include "menus/menus_state.h"
#include "menus/outside_programs.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/services/process.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/bookmarks.h"
#include "usertools/copy_commands.h"
#include "usertools/gotobook.h"
#include "usertools/internet_linker.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/picker.h"
#include "windows/text_menu.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

using forms::Screen;

void hourglass() {
    shell::set_pointer(forms::vbHourglass);
}
void default_pointer() {
    shell::set_pointer(forms::vbDefault);
}
void focus_main() {
    RT_SKIP(chapter().SetFocus());
}

bool on_contents_screen() {
    bool shown = false;
    RT_SKIP(shown = chapter().tcontents.Visible);
    return shown;
}

// A command that the contents screen refuses: true when it did.
bool refused_on_contents(const char* message) {
    if (!on_contents_screen()) return false;
    RT_SKIP(MESSAGE_OK(message, 0, ProgramTitle));
    return true;
}

void web_link(const std::string& key) {
    hourglass();
    focus_main();
    LinkServiceKey = key;
    RT_SKIP(internet_linker().Show(forms::vbModal));
    RT_SKIP(forms::release<internet_linker_form>());
}

// The search window offered the page title as a keyword search.
void search_for_title() {
    hourglass();
    SearchPhrase1 = PageTitle;
    auto comma = SearchPhrase1.find(',');
    if (comma != std::string::npos) SearchPhrase1.erase(comma);
    auto paren = SearchPhrase1.find('(');
    if (paren != std::string::npos) SearchPhrase1.erase(paren);
    SearchPhrase2.clear();
    SearchPhrase3.clear();
    NavigationMode = "sneaky";
    RT_SKIP(itemsearch().request(SearchRequest::word_search));
    NavigationMode.clear();
}

void on_this_day(const char* year) {
    std::string title;
    RT_SKIP({
        const double today = rt::Date();
        title = rt::MonthName(rt::Month(today)) + " " + std::to_string(rt::Day(today)) + ", " + year;
    });
    if (!title.empty()) RT_SKIP(GOTO_TOPIC(title, 0));
}

// The picker hgoto shown modally for a navigation mode, then released.
void show_picker(const char* mode) {
    NavigationMode = mode;
    RT_SKIP(hgoto().Show(forms::vbModal));
    NavigationMode.clear();
    RT_SKIP(forms::release<hgoto_form>());
}

void related_topics() {
    if (RelatedCount >= 1) {
        hourglass();
        focus_main();
        show_picker("related");
        focus_main();
        if (!DialogChoice.empty()) {
            user::do_events();
            hourglass();
            HistoryMode = -1;
            std::string choice = DialogChoice;
            RT_SKIP(GOTO_TOPIC(choice, 0));
        }
        return;
    }
    rt::Integer answer = 0;
    RT_SKIP(answer = ASK_USER("No specific related topic was found. Would you like to refine the search?", 36,
                              ProgramTitle));
    if (answer == 6) search_for_title();
}

// The project window unloaded, loaded afresh and given PendingProjectFile; false when the
// reader kept a changed project open.
bool reload_project_window(bool as_project) {
    hourglass();
    if (!projects::project_may_close()) {
        PendingProjectFile.clear();
        default_pointer();
        return false;
    }
    // The window's own Tag (ProjectTag::play_it handed over by the topic opener) outlives the reload.
    std::string tag;
    RT_SKIP({
        if (auto* w = forms::form_instance<slide_show_form>(); w && w->loaded()) {
            tag = w->Tag;
            w->unload();
        }
    });
    RT_SKIP(slide_show().Tag = tag);
    if (as_project) NavigationMode = "projects";
    RT_SKIP(slide_show().request(ProjectRequest::load));
    if (as_project) NavigationMode.clear();
    return true;
}

void run_tour() {
    hourglass();
    focus_main();
    NavigationMode = "tours";
    if (PendingProjectFile.empty()) {
        show_picker("tours");
        if (PendingProjectFile.empty()) {
            default_pointer();
            return;
        }
    }
    if (!reload_project_window(false)) return;
    RT_SKIP(slide_show().Command3D1.Tag = std::to_string(slide_show().found_list.ListIndex.get()));
    if (RenderState != 0) return;
    // A tour file the project window refused (it said so) leaves nothing to play, and the
    // window, loaded hidden for the tour, goes as it does when a tour ends.
    if (ProjectFile.empty()) {
        RT_SKIP(slide_show().unload());
        NavigationMode.clear();
        default_pointer();
        return;
    }
    RT_SKIP({
        auto& list = slide_show().found_list;
        int32_t i = list.ListIndex < 0 ? 0 : list.ListIndex.get();
        RequestedMediaIndex = static_cast<int16_t>(static_cast<int32_t>(list.ItemData(i)));
        list.ListIndex = i;
    });
    ProjectMode = -1;
    RT_SKIP(slide_show().Command3D1.Tag = std::to_string(slide_show().found_list.ListIndex.get()));
    if (StepDuration < 1000) StepDuration = 4000;
    RT_SKIP(chapter().maximize.Tag = shell::word(TextButtonTip::show_text));
    TextVisible = 0;
    RT_SKIP(textarea().Visible = false);
    RT_SKIP(START_SHOW_TITLE());
    StepStartTick = static_cast<int32_t>(GetTickCount());
    LastTick = StepStartTick;
    RT_SKIP(chapter().Timer3.Interval = 40);
    TourRunning = 1;
    RT_SKIP(chapter().Timer3.Enabled = true);
    RT_SKIP(chapter().ZOrder(0));
    focus_main();
}

void load_project() {
    hourglass();
    focus_main();
    show_picker("projects");
    if (!PendingProjectFile.empty() && reload_project_window(true)) {
        PendingProjectFile.clear();
        RT_SKIP(slide_show().Visible = true);
    }
    default_pointer();
}

void open_dictionary(const char* name) {
    DictionaryName = name;
    show_dictionary();
}

// An outside program started from its path and argument list; a failure is told plainly.
void start_outside(const std::string& path, const std::vector<std::string>& args) {
    hourglass();
    user::do_events();
    hourglass();
    services::StartResult r;
    RT_SKIP(r = services::start_program(path, args, services::WindowStyle::Normal));
    if (!r.ok) {
        default_pointer();
        std::string text = r.message.empty() ? rt::error_text(r.error ? r.error : 53) : r.message;
        RT_SKIP(MESSAGE_OK(text, 0, ProgramTitle));
    }
    user::do_events();
    default_pointer();
}

}  // namespace

void chapter_form::ItemClicked(const std::string& caption) {
    std::string ItemText = caption;
    // A missing ext.dat caption, or an empty section name, dispatches nothing.
    if (ItemText.empty()) return;

    for (int c = 0; c <= ChapterCount; ++c) {
        std::string name;
        if (!RT_SKIP(name = ContentsNames(c, 0)) || name != ItemText) continue;
        if (ChapterMenuForSearch != 0) {
            RT_SKIP(itemsearch().DISPLAY_CHAPTER(static_cast<int16_t>(c)));
            ChapterMenuForSearch = 0;
        } else {
            RT_SKIP(GOTO_SECTION(name));
        }
        return;
    }

    using Command = std::pair<std::vector<const char*>, std::function<void()>>;
    static const std::vector<Command> fixed = {
        {{"Copy Movie Frame to Clipboard..."}, [] { COPY_MEDIA_TO_CLIPBOARD(); }},
        {{"Help..."}, [] { SHOW_HELP(0); }},
        {{"Edit Graph..."},
         [] {
             if (PictureFile.size() < 3 || PictureFile.substr(PictureFile.size() - 3) != "cht")
                 MESSAGE_OK("No chart is currently displayed.", 0, ProgramTitle);
         }},
        {{"Related Internet sites..."}, [] { web_link(menus::related_sites_address(false)); }},
        {{"Search for related Internet sites..."}, [] { web_link(menus::related_sites_address(true)); }},
        {{"Copy Text to Clipboard..."},
         [] {
             if (!refused_on_contents(
                     "You cannot copy text to the clipboard when viewing the contents screen."))
                 COPY_TEXT_TO_CLIPBOARD();
         }},
        {{"Hide This Text Box", "Search Natural History Dictionary...", "Search Main Dictionary...",
          "Change Text Font...", "Change Text Colour...", "Change Text Background Colour...",
          "Search for Word in Encyclopedia...", "Search for Word in Dictionary...",
          "Customize Search Options..."},
         nullptr},  // handed to the article window with the caption
        {{"Entire CD-ROM"}, [] { itemsearch().DISPLAY_CHAPTER(0); }},
        {{"Display Pictures at Full Size...", "Display Pictures at Smaller Size..."},
         [] { chapter().mdisplay2_click(); }},
        {{"Zoom In..."}, [] { ZOOM_IN_PICTURE(); }},
        {{"Restore Picture..."},
         [] {
             PageShowMode = 5;
             std::string file = PictureFile;
             RT_SKIP(chapter().SHOW_MEDIA_ITEM(file));
             PageShowMode = 0;
             default_pointer();
         }},
        {{"Set as Windows Background Bitmap..."}, [] { SET_PICTURE_AS_WALLPAPER(); }},
        {{"Set Movie Speed..."}, [] { SHOW_MOVIE_SPEED_DIALOG(); }},
        {{"Set Movie Size..."}, [] { SET_MOVIE_SIZE(); }},
        {{"Tutorial..."}, [] { START_TUTORIAL(); }},
        {{"Creating a Presentation/Project..."}, [] { GOTO_TOPIC("Creating a Presentation/Project", 0); }},
        {{"Preview of this Product..."}, [] { GOTO_TOPIC("Product Preview", 0); }},
        {{"Acknowledgements..."}, [] { GOTO_TOPIC("Production Acknowledgements", 0); }},
        {{"About..."}, [] { SHOW_ABOUT_SCREEN(); }},
        {{"Run in Documentary Mode..."},
         [] {
             PendingProjectFile.clear();
             if (ProjectWindowOpen == -1) RT_SKIP(slide_show().Tag = "");
             RT_SKIP(START_DOCUMENTARY());
         }},
        {{"Go To Bookmark..."}, [] { GOTO_BOOKMARK(); }},
        {{"Go To User Note..."}, [] { GOTO_USER_NOTE(); }},
        {{"Create Bookmark..."},
         [] {
             if (!refused_on_contents("You cannot create a bookmark when viewing the contents screen."))
                 CREATE_BOOKMARK();
         }},
        {{"History..."}, [] { SHOW_HISTORY(); }},
        {{"Open Application..."}, [] {}},
        {{"Copy Picture to Clipboard...", "Copy Table to Clipboard..."},
         [] {
             if (!refused_on_contents(
                     "You cannot copy a picture to the clipboard when viewing the contents screen."))
                 COPY_MEDIA_TO_CLIPBOARD();
         }},
        {{"Copy User Note to Clipboard..."},
         [] {
             if (!refused_on_contents(
                     "You cannot copy a user note to the clipboard when viewing the contents screen."))
                 COPY_NOTE_TO_CLIPBOARD();
         }},
        {{"On this day in 1996..."}, [] { on_this_day("1996"); }},
        {{"On this day in 1997..."}, [] { on_this_day("1997"); }},
        {{"On this day in 1998..."}, [] { on_this_day("1998"); }},
        {{"Search for related Encyclopedia topics..."}, [] { search_for_title(); }},
        {{"Run a Tour..."}, [] { run_tour(); }},
        {{"Load a Project..."}, [] { load_project(); }},
        {{"Related Encyclopedia topics..."}, [] { related_topics(); }},
    };
    for (const auto& [captions, fixed_action] : fixed) {
        for (const char* c : captions) {
            if (ItemText != c) continue;
            const auto& action = fixed_action;  // a plain name: lambdas capture no structured binding
            if (action)
                RT_SKIP(action());
            else
                RT_SKIP(textarea_MENUSELECT(ItemText));
            return;
        }
    }

    // The captions of ext.dat, in the order Dict1, Dict2, Prog1 .. Prog9.
    const std::vector<std::pair<const std::string*, std::function<void()>>> entries = {
        {&Dict1Caption, [] { open_dictionary("maindict"); }},
        {&Dict2Caption, [] { open_dictionary("nat_hist"); }},
        {&Prog1Caption, [] { start_outside(menus::activity_program_path(1), {}); }},
        {&Prog2Caption,
         [] { start_outside(menus::update_program_path(), menus::update_program_arguments()); }},
        {&Prog3Caption, [] { web_link("links"); }},
        {&Prog4Caption, [] { start_outside(menus::activity_program_path(2), {}); }},
        {&Prog5Caption, [] { start_outside(menus::activity_program_path(3), {}); }},
        {&Prog6Caption, [] { start_outside(menus::activity_program_path(4), {}); }},
        {&Prog7Caption, [] { start_outside(menus::activity_program_path(5), {}); }},
        {&Prog8Caption, [] { web_link("corvaneworld"); }},
        {&Prog9Caption, [] { start_outside(menus::activity_program_path(6), {}); }},
    };
    for (const auto& entry : entries) {
        if (*entry.first != ItemText) continue;
        const auto& action = entry.second;
        RT_SKIP(action());
        return;
    }
}
