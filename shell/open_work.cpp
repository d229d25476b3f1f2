#include "shell/open_work.h"

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "media/vidstart.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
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

// A file name in `folder` that no file has yet: `stem` & ext, else `stem` & " 2" & ext and so
// on; "" when the folder cannot be looked into.
std::string unused_file_name(const std::string& folder, const std::string& stem, const std::string& ext) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = folder + stem + (n == 1 ? std::string() : " " + std::to_string(n)) + ext;
        std::error_code ec;
        std::string linux_path;
        if (!RT_SKIP(linux_path = rt::map_path(name))) return {};
        if (!std::filesystem::exists(linux_path, ec)) return ec ? std::string() : name;
    }
    return {};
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
                           kept_as = unused_file_name(folder, stem, ext);
                           return !kept_as.empty() && WRITE_PROJECT_FILE(kept_as, ProjectFile);
                       }).empty();
    // Only a file that was written is named: the last folder tried may have refused it.
    std::string place;
    if (kept) RT_SKIP(place = rt::from_utf8(rt::map_path(kept_as)));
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
    // A changed project: its question answers "save"; one never saved gets a file of its own.
    // One that cannot be saved where it belongs is kept in the reader's own folder.
    if (ProjectChanged != -1) return;
    bool named_here = false;
    if (ProjectFile.empty()) {
        ProjectFile = unused_file_name(AppPath + "\\projects\\", "Untitled", ".KVQ");
        named_here = !ProjectFile.empty();
    }
    if (!ProjectFile.empty()) RT_SKIP(projects::project_may_close());
    if (ProjectChanged == -1)
        keep_unsaved_project();
    else if (named_here) {
        // The reader is told the file's place on this system, not the book's drive letter.
        std::string place = ProjectFile;
        RT_SKIP(place = rt::from_utf8(rt::map_path(ProjectFile)));
        user::report_unshown_message(ProgramTitle, "The project has been saved as " + place + ".");
    }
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
