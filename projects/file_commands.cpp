// The project window's file commands New, Open, Save and Save As, the save prompt, and
// its command channel Label1.
#include "menus/menus_state.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "projects/project_folders.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/file_faults.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "viewer/viewer_state.h"

namespace {

const char* const kSaveQuestion =
    "You have made changes to the current project. Would you like to save them?";
const char* const kNotSaved =
    "The project could not be saved. Please check that the disk is not full or write-protected and try "
    "again.";

std::string file_name_of(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const kNameTooLong =
    "The project could not be saved, because its file name is too long for the disk. Please save it under a "
    "shorter name.";

// The message of a save that failed says why when the name was the cause, and names the folder
// it tried.
void tell_not_saved(const std::string& file) {
    const size_t slash = file.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    bool too_long = false;
    RT_SKIP(too_long = rt::name_too_long(file));
    MESSAGE_OK(
        std::string(too_long ? kNameTooLong : kNotSaved) + "\r\n\r\nFolder: " + shell::file_place(folder), 48,
        ProgramTitle);
}

}  // namespace

std::string slide_show_form::ask_file(bool save, const std::string& title, const std::string& filter,
                                      const std::string& initial) {
    CMDialog1.CancelError = true;
    CMDialog1.DialogTitle = title;
    CMDialog1.Filter = filter;
    CMDialog1.FileName = initial;
    CMDialog1.DefaultExt = "kvq";
    // The folder new projects go to; the others where projects and tours lie are offered
    // beside it.
    CMDialog1.InitDir = projects::own_folder("projects");
    CMDialog1.Places.clear();
    for (const char* kind : {"projects", "tours"}) {
        const std::string book = AppPath + "\\" + kind;
        for (const std::string& folder : projects::listed_folders(kind))
            CMDialog1.Places.push_back(
                {std::string(folder == book ? "The book's " : "Your ") + kind, folder});
    }
    CMDialog1.Flags = save ? 526342 : 4;
    try {
        if (save)
            CMDialog1.ShowSave();
        else
            CMDialog1.ShowOpen();
    } catch (const rt::Error&) {
        return {};  // Cancel (32755) or a dialog that could not be shown
    }
    return CMDialog1.FileName;
}

bool slide_show_form::save_changes_first() {
    if (ProjectChanged != -1) return true;
    rt::Integer answer = 0;
    RT_SKIP(answer = ASK_USER(kSaveQuestion, 35, ProgramTitle));
    if (answer == 2) return false;
    if (answer != 6) return true;
    msave_click();
    return ProjectChanged != -1;  // a cancelled or failed save keeps the project
}

void slide_show_form::mnew_Click() {
    if (!save_changes_first()) return;
    const std::string remembered = ProjectFile;
    ProjectFile.clear();
    const std::string chosen = ask_file(true, "Create Project File", "Projects (*.KVQ)|*.KVQ", "*.KVQ");
    if (chosen.empty()) {
        ProjectFile = remembered;
        return;
    }
    found_list.Clear();
    Text1.Text = std::string();
    Text2.Text = std::string();
    Text3.Text = std::string();
    set_heading("Project Details:");
    Text4.Text = std::string();
    for (int32_t i = ProjectPages.LBound(); i <= ProjectPages.UBound(); ++i) ProjectPages(i).clear();
    ProjectFile = chosen;
    usertools::note_follows_project();
    bool written = false;
    RT_SKIP(written = CREATE_PROJECT_FILE(ProjectFile));
    set_heading("Project Details - " + file_name_of(ProjectFile));
    if (!written) {
        tell_not_saved(ProjectFile);
        ProjectChanged = -1;
        msave.Enabled = true;
        return;
    }
    msave.Enabled = false;
    ProjectChanged = 0;
}

void slide_show_form::mload_click() {
    const bool pending = !PendingProjectFile.empty();
    if (pending) {
        ProjectFile = PendingProjectFile;
        if (NavigationMode != "projects" && RenderState != 0) {
            std::string title = PageTitle;
            RT_SKIP(GOTO_TOPIC(title, 0));
            return;
        }
    } else {
        if (!save_changes_first()) return;
        const std::string chosen =
            ask_file(false, "Open Project File", "Project Files (*.KVQ)|*.KVQ", "*.KVQ");
        if (chosen.empty()) return;
        ProjectFile = chosen;
    }
    bool read = false;
    int32_t page_lines = 0;
    RT_SKIP(read = READ_PROJECT_FILE(ProjectFile, &page_lines));
    if (!read) {
        // A file waiting for Open that cannot be opened waits no longer: the next Open asks.
        if (pending) PendingProjectFile.clear();
        MESSAGE_OK("This project is incompatible with this program.", 0, ProgramTitle);
        set_heading("Project Details:");
        ProjectFile.clear();
        usertools::note_follows_project();
        Text1.Text = std::string();
        Text2.Text = std::string();
        Text3.Text = std::string();
        found_list.Clear();
        return;
    }
    set_heading(found_list.ListCount > 0 ? "Project Details - " + file_name_of(ProjectFile)
                                         : std::string("Project Details:"));
    usertools::note_follows_project();
    msave.Enabled = false;
    ProjectChanged = 0;
    if (page_lines > found_list.ListCount) {
        const std::string most = std::to_string(found_list.ListCount.get());
        MESSAGE_OK("This project holds " + std::to_string(page_lines) + " pages, more than the " + most +
                       " a project can hold. Only its first " + most +
                       " pages have been loaded, and saving the project keeps only these.",
                   48, ProgramTitle);
    }
}

void slide_show_form::msave_click() {
    if (ProjectFile.empty()) {
        command3d5_click();
        return;
    }
    // A project the reader may not write where it lies (one shipped with the book) is saved
    // as the reader's own copy, which is the open project from then on.
    const std::string file = projects::writable_file(ProjectFile);
    bool written = false;
    if (!file.empty()) RT_SKIP(written = WRITE_PROJECT_FILE(file, file));
    if (!written) {
        ProjectChanged = -1;
        const std::string tried = file.empty() ? projects::writable_place(ProjectFile) : file;
        tell_not_saved(tried.empty() ? ProjectFile : tried);
        return;
    }
    ProjectChanged = 0;
    msave.Enabled = false;
}

void slide_show_form::command3d5_click() {
    const std::string heading = frame_header(0).Caption;
    const std::string initial =
        heading == "Project Details:" || heading.size() <= 18 ? "*.KVQ" : heading.substr(18);
    const std::string chosen = ask_file(true, "Save Project File", "Projects (*.KVQ)|*.KVQ", initial);
    if (chosen.empty()) return;
    // The copy takes the note on screen too.
    usertools::settle_note();
    bool written = false;
    RT_SKIP(written = WRITE_PROJECT_FILE(chosen, ProjectFile));
    if (!written) {
        ProjectChanged = -1;
        tell_not_saved(chosen);
        return;
    }
    ProjectFile = chosen;
    usertools::note_follows_project();
    set_heading("Project Details - " + rt::Right(file_name_of(chosen), 100));
    ProjectChanged = 0;
}

void slide_show_form::request(ProjectRequest r) {
    Label1.Caption = shell::word(r);
}

void slide_show_form::Label1_Change() {
    const std::optional<ProjectRequest> r = shell::named<ProjectRequest>(Label1.Caption.get());
    if (!r) return;
    switch (*r) {
        case ProjectRequest::load:
            mload_click();
            break;
        case ProjectRequest::collapse:
            min_click();
            break;
    }
    Label1.Caption = std::string();
}
