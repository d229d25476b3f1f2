#include "shell/open_work.h"

#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "media/vidstart.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "projects/project_folders.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/file_faults.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "usertools/user_files.h"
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

// A changed project whose save failed (its folder cannot be written, or is full) is kept
// under its own name in a folder of the reader's own, and the reader is told where.
void keep_unsaved_project() {
    std::string name = ProjectFile.substr(ProjectFile.find_last_of("\\/") + 1);
    if (name.empty()) name = "Untitled.KVQ";
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string kept_as;
    const bool kept = !usertools::keep_where_possible([&](const std::string& folder) {
                           kept_as = projects::unused_file_name(folder, stem, ext);
                           return !kept_as.empty() && WRITE_PROJECT_FILE(kept_as, ProjectFile);
                       }).empty();
    // Only a file that was written is named: the last folder tried may have refused it.
    const std::string place = kept ? file_place(kept_as) : std::string();
    MESSAGE_OK(place.empty() ? "The project's changes could not be kept anywhere else either."
                             : "The project's changes have been kept in " + place + ".",
               48, ProgramTitle);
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

bool edit_may_close() {
    if (TextEditing != 1) return true;
    if (authoring::ask_save_edit() != authoring::EditOutcome::kept_open) return true;
    return authoring::keep_unsaved_edit(authoring::Unkept::stays_open);
}

void close_from_desktop() {
    chapter_form* main = forms::form_instance<chapter_form>();
    if (!main || !main->loaded() || forms::loaded_form<media::vidstart_form>()) {
        // Still starting (the start film plays over the main window): nothing is open to
        // ask about; the program ends as on a signal.
        user::request_termination();
        return;
    }
    // A dialog waits for its answer first, as the program's own close button waits.
    if (user::modal_depth() > 0) return;
    RT_SKIP(main->max_Click());
}

void keep_project_at_end() {
    // A changed project: its question answers "save"; one never saved gets a file of its own,
    // one shipped with a book the reader may not write is saved as the reader's copy. One
    // whose save fails is kept in a file of the reader's own.
    if (ProjectChanged != -1) return;
    const std::string before = ProjectFile;
    if (ProjectFile.empty())
        ProjectFile = projects::unused_file_name(projects::own_folder("projects") + "\\", "Untitled", ".KVQ");
    if (!ProjectFile.empty()) RT_SKIP(projects::project_may_close());
    if (ProjectChanged == -1)
        keep_unsaved_project();
    else if (ProjectFile != before)  // a new file, or the reader's copy of a shipped project
        user::report_unshown_message(ProgramTitle,
                                     "The project has been saved as " + file_place(ProjectFile) + ".");
}

void keep_open_work() {
    // Each form answers for what it holds; the last opened first, so that a dialog's work
    // (a page title for the project) is in the window below it before that window keeps its
    // own. A form's keeping may close others: those still loaded are asked.
    const std::vector<forms::Form*> open = forms::loaded_forms();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        forms::Form* f = *it;
        if (f->loaded() && f->work_at_end() == forms::Form::WorkAtEnd::kept) RT_SKIP(f->keep_at_end());
    }
}

}  // namespace shell
