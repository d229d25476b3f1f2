#include "shell/open_work.h"

#include <filesystem>
#include <string>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/develop2.h"
#include "authoring/popup_editor.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "usertools/bookmarks.h"
#include "usertools/options.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace shell {

namespace {

// The reader is put back on the page of the edit that stays open: nothing of the page asked
// for has been shown yet.
void return_to_edited_page() {
    const authoring::EditPlace place = authoring::edit_target();
    CurrentChapter = place.chapter;
    CurrentSection = place.section;
    CurrentPage = place.page;
    PageCount = place.page_count;
    ArticleOffset = place.article_offset;
    BusyFlag = 0;
    set_pointer(forms::vbDefault);
}

// A project file name in the projects folder that no file has yet.
std::string unused_project_file() {
    const std::string folder = AppPath + "\\projects\\";
    for (int n = 1;; ++n) {
        const std::string name =
            folder + "Untitled" + (n == 1 ? std::string() : " " + std::to_string(n)) + ".KVQ";
        std::error_code ec;
        if (!std::filesystem::exists(rt::map_path(name), ec) && !ec) return name;
    }
}

}  // namespace

PageChange settle_edit_before_page_change() {
    if (TextEditing != 1) return PageChange::go_on;
    std::string box;
    RT_SKIP(box = textarea().Text3.Text.get());
    if (EditSavedText && *EditSavedText == box) {
        // A step command has written it into its page already: there is nothing to ask.
        authoring::close_edit_box();
        return PageChange::go_on;
    }
    switch (authoring::ask_save_edit()) {
        case authoring::EditOutcome::saved:
            return PageChange::shown;
        case authoring::EditOutcome::kept_open:
            return_to_edited_page();
            return PageChange::stay;
        case authoring::EditOutcome::dropped:
            break;
    }
    return PageChange::go_on;
}

void close_from_desktop() {
    chapter_form* main = forms::form_instance<chapter_form>();
    if (!main || !main->loaded()) {
        // Still starting: nothing is open to ask about; the program ends as on a signal.
        user::request_termination();
        return;
    }
    // A dialog waits for its answer first, as the program's own close button waits.
    if (user::modal_depth() > 0) return;
    RT_SKIP(main->max_Click());
}

void keep_open_work() {
    // A dialog's OK keeps what it holds; the reader typed it to keep it.
    if (auto* d = forms::loaded_form<Bookmark_form>()) {
        bool named = false;
        RT_SKIP(named = !d->Text1.Text.get().empty());
        if (named) RT_SKIP(d->Command1_Click());
    }
    if (auto* d = forms::loaded_form<Options_form>()) {
        RT_SKIP(d->OK_click());
        // Settings its OK refuses (a colour clash) go back to what the dialog opened with.
        if (forms::loaded_form<Options_form>()) RT_SKIP(d->cancel_Click());
    }
    if (auto* d = forms::loaded_form<popup_editor_form>()) RT_SKIP(d->Command1_Click());
    if (auto* d = forms::loaded_form<Develop2_form>()) {
        const std::string old_title = PageTitle;
        RT_SKIP(d->OK_click());
        if (PageTitle != old_title) RT_SKIP(authoring::apply_heading(old_title));
    }
    if (auto* d = forms::loaded_form<namepage_form>()) RT_SKIP(d->Command1_Click());

    // A changed project: its question answers "save"; one never saved gets a file of its own.
    bool named_here = false;
    if (ProjectChanged == -1 && ProjectFile.empty() && forms::loaded_form<slide_show_form>()) {
        ProjectFile = unused_project_file();
        named_here = true;
    }
    RT_SKIP(projects::project_may_close());
    if (named_here && ProjectChanged != -1)
        user::report_unshown_message(ProgramTitle, "The project has been saved as " + ProjectFile + ".");
}

}  // namespace shell
