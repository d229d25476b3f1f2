// The step commands of the main window: Add Step, Delete Step, MovePage, Heading and Edit Cap.
// Each rewrites the current section of the chapter file in one pass (through the .tmp, the old
// file kept as .bak) and shows a page again through the topic opener.
#include <optional>
#include <string>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/develop2.h"
#include "authoring/file_store.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/profile.h"
#include "shell/element_file.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace {

// The title of a page that Add Step inserts.
constexpr const char* kNewStepTitle = "New Step";

std::string field_or_zero(const std::string& s) {
    return s.empty() ? "0" : s;
}

// Runs a pass over the current chapter file and writes the result. When nothing could be
// written (the file cannot be read, the page's header is missing or the file cannot be
// replaced), the message that says so; empty when written.
std::string try_rewrite(const authoring::StepPass& pass, long& new_count) {
    const std::string path = authoring::current_chapter_path();
    auto lines = authoring::read_current_chapter();
    if (!lines) return authoring::saving_error(path);
    authoring::StepResult r = authoring::step_pass(std::move(*lines), pass);
    if (!r.header_found) return authoring::kPageNotFound;
    if (!authoring::write_chapter(path, std::move(r.lines))) return authoring::saving_error(path);
    new_count = r.page_count;
    return {};
}

// The same, the failure told; false when nothing was written.
bool rewrite(const authoring::StepPass& pass, long& new_count) {
    const std::string failure = try_rewrite(pass, new_count);
    if (failure.empty()) return true;
    authoring::tell_not_saved(failure);
    return false;
}

// The page element file copied under a new title's name, and how to take the copy back.
struct ElementCopy {
    std::string failure;                 // the message when the copy could not be made
    std::string target;                  // the copy made; empty when none was needed
    bool replaced = false;               // a file of that name was there before
    std::optional<std::string> earlier;  // what it held
    void undo() const {
        if (target.empty()) return;
        if (!replaced)
            authoring::remove_file(target);
        else if (earlier)
            rt::replace_file_contents(target, *earlier);
    }
};

// The current page's element file, copied to the name that `title` gives (its letter folder
// made). Nothing is copied when the page has no element file or the name stays the same.
ElementCopy copy_element_file(const std::string& title) {
    ElementCopy copy;
    std::string new_name;
    RT_SKIP(new_name = MAKE_ELEMENT_FILE_NAME(title));
    const std::string folder = DataDir + "\\data\\";
    if (new_name.empty() || new_name == ElementFileName || !authoring::file_present(folder + ElementFileName))
        return copy;
    const std::string target = folder + new_name;
    copy.replaced = authoring::file_present(target);
    if (copy.replaced) copy.earlier = rt::read_file_contents(target);
    if (!RT_SKIP(rt::FileCopy(folder + ElementFileName, target))) {
        // The folder that refused: the letter folder, or the data folder where that could
        // not be made.
        const std::string letter_folder = target.substr(0, target.find_last_of('\\'));
        copy.failure =
            authoring::saving_error(authoring::folder_present(letter_folder) ? target : letter_folder);
        return copy;
    }
    copy.target = target;
    return copy;
}

void write_sparts(long count) {
    const std::string key = std::to_string(static_cast<int>(CurrentChapter)) + "-" +
                            std::to_string(static_cast<int>(CurrentSection));
    RT_SKIP(WritePrivateProfileStringA("sparts", key.c_str(), std::to_string(count).c_str(),
                                       (AppPath + "\\menu.dat").c_str()));
}

long file_page_count() {
    auto lines = authoring::read_current_chapter();
    if (!lines) return 0;
    const long pages = authoring::pages_in_section(*lines, CurrentSection);
    authoring::give_back(std::move(*lines));
    return pages;
}

// Add Step's and Delete Step's pass on the current page; the new count goes to PageCount and
// to menu.dat's sparts entry.
bool add_or_delete(authoring::StepAction action, const authoring::Lines& page) {
    authoring::StepPass pass;
    pass.section = CurrentSection;
    pass.page = CurrentPage;
    pass.page_count = PageCount;
    pass.action = action;
    pass.lines_before = page;
    long count = 0;
    if (!rewrite(pass, count)) return false;
    PageCount = count;
    write_sparts(count);
    return true;
}

}  // namespace

// Add Step: an empty page goes in before the current page, which moves one up.
void chapter_form::Command6_Click() {
    shell::set_pointer(forms::vbHourglass);
    if (TextEditing == 1) RT_SKIP(SAVE_PAGE_TEXT());
    const long p = CurrentPage;
    const authoring::Lines page = {"\"" + std::string(kNewStepTitle) + "\"," + std::to_string(p) + "," +
                                       field_or_zero(ShownPictureFile) + "," + field_or_zero(LayoutCode) +
                                       ",0",
                                   "#"};
    if (!add_or_delete(authoring::StepAction::Insert, page)) return;
    authoring::show_page(p);
    shell::set_pointer(forms::vbDefault);
}

// Delete Step: the current page goes; the only page of a section stays.
void chapter_form::Command7_Click() {
    int16_t answer = forms::vbCancel;
    RT_SKIP(answer = forms::MsgBox("Are you sure you want to delete a step?",
                                   forms::vbOKCancel | forms::vbCritical, ProgramTitle));
    if (answer != forms::vbOK) return;
    const long pages = file_page_count();
    if (pages <= 1) {
        RT_SKIP(forms::MsgBox("You cannot remove the last step in the chapter!",
                              forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }
    shell::set_pointer(forms::vbHourglass);
    if (TextEditing == 1) RT_SKIP(SAVE_PAGE_TEXT());
    const long p = CurrentPage;
    if (!add_or_delete(authoring::StepAction::Remove, {})) return;
    // The page that followed the deleted one now carries its number; after the last page,
    // the new last page.
    authoring::show_page(p < pages ? p : p - 1);
    shell::set_pointer(forms::vbDefault);
}

// MovePage: the current page moves before the page numbered T. Both passes run on the file's
// lines in memory and the file is written once, so the page is never in two places or none.
void chapter_form::Command5_Click() {
    bool strip_shown = false;
    RT_SKIP(strip_shown = panel3d5.Visible);
    if (!strip_shown) return;
    std::string answer;
    RT_SKIP(answer =
                forms::InputBox("What step number would you like to move this step to?", ProgramTitle, ""));
    if (answer.empty()) return;
    auto lines = authoring::read_current_chapter();
    if (!lines) {
        authoring::error_saving(authoring::current_chapter_path());
        return;
    }
    const long pages = authoring::pages_in_section(*lines, CurrentSection);
    long t = 0;
    bool number = answer.size() <= 6 && answer.find_first_not_of("0123456789") == std::string::npos;
    if (number) t = std::stol(answer);
    if (!number || t < 1 || t > pages) {
        RT_SKIP(forms::MsgBox("Please give a step number from 1 to " + std::to_string(pages) + ".",
                              forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }
    const long p = CurrentPage;
    const long b = t < p ? p + 1 : p;
    shell::set_pointer(forms::vbHourglass);
    auto page = authoring::page_lines(*lines, CurrentSection, p);
    if (!page) {
        authoring::page_not_found();
        return;
    }
    (*page)[0] = authoring::renumber_header((*page)[0], p, t);
    authoring::StepPass insert;
    insert.section = CurrentSection;
    insert.page = t;
    insert.page_count = pages;
    insert.action = authoring::StepAction::Insert;
    insert.update_count = false;
    insert.lines_before = *page;
    authoring::StepResult first = authoring::step_pass(std::move(*lines), insert);
    authoring::StepPass remove = insert;
    remove.page = b;
    remove.page_count = first.page_count;
    remove.action = authoring::StepAction::Remove;
    remove.lines_before.clear();
    authoring::StepResult second;
    if (first.header_found) second = authoring::step_pass(std::move(first.lines), remove);
    if (!first.header_found || !second.header_found) {
        authoring::page_not_found();
        return;
    }
    if (!authoring::write_chapter(authoring::current_chapter_path(), std::move(second.lines))) {
        authoring::error_saving(authoring::current_chapter_path());
        return;
    }
    authoring::show_page(t > p ? t - 1 : t);
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(forms::MsgBox("Page has been moved.", forms::vbOKOnly | forms::vbCritical, ProgramTitle));
}

// Edit Cap: no action.
void chapter_form::Command8_Click() {}

// Heading: the page gets a new title in its header line; its picture, layout and media
// fields and its text stay. The element file is copied under the new title's name.
void chapter_form::Command9_Click() {
    if (TextEditing == 1) {
        RT_SKIP(Command4_Click());
        if (TextEditing == 1) RT_SKIP(SAVE_PAGE_TEXT());
    }
    const std::string old_title = PageTitle;
    Develop2_form& d = Develop2();
    RT_SKIP(d.Label1.Caption = "Edit Textbox heading...");
    RT_SKIP(d.Text1.Text = old_title);
    RT_SKIP(d.Text1.SelStart = 0);
    RT_SKIP(d.Text1.SelLength = static_cast<int32_t>(old_title.size()));
    RT_SKIP(d.Show(forms::vbModal));
    forms::release<Develop2_form>();
    authoring::apply_heading(old_title);
}

// The page shown takes the heading now in PageTitle in place of `old_title`.
bool authoring::apply_heading(const std::string& old_title) {
    if (PageTitle == old_title) return true;
    // The header has no escape for a double quote, and an empty title names no page.
    if (PageTitle.empty() || PageTitle.find('"') != std::string::npos) {
        PageTitle = old_title;
        RT_SKIP(forms::MsgBox("A heading cannot be empty or hold a double quote (\"). Nothing was changed.",
                              forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return true;
    }
    shell::set_pointer(forms::vbHourglass);
    if (TextEditing == 1) RT_SKIP(chapter().SAVE_PAGE_TEXT());
    const long p = CurrentPage;
    auto lines = authoring::read_current_chapter();
    std::optional<authoring::PageSpan> span;
    if (lines) span = authoring::find_page(*lines, authoring::classify(*lines), CurrentSection, p);
    std::string header;
    if (span) header = (*lines)[span->header];
    if (lines) authoring::give_back(std::move(*lines));
    authoring::StepPass pass;
    pass.section = CurrentSection;
    pass.page = p;
    pass.page_count = PageCount;
    pass.action = authoring::StepAction::Rename;
    std::string fields = "," + std::to_string(p) + ",0,0,0";
    if (span) {
        const std::string key = "\"," + std::to_string(p) + ",";
        size_t at = header.find(key);
        if (at != std::string::npos) fields = header.substr(at + 1);
    }
    pass.header = "\"" + PageTitle + "\"" + fields;
    // The page takes its heading whole or not at all: its element file (pictures, captions,
    // See Also) is copied under the new title's name first, and the copy undone when the
    // chapter file then refuses the title.
    ElementCopy copy = copy_element_file(PageTitle);
    std::string failure = copy.failure;
    long count = 0;
    if (failure.empty()) {
        failure = try_rewrite(pass, count);
        if (!failure.empty()) copy.undo();
    }
    if (!failure.empty()) {
        // The title typed is not lost with the dialog that took it: it is kept beside the
        // page's title in the reader's own file, and the failure's box says where.
        const std::string heading = PageTitle;
        PageTitle = old_title;
        authoring::keep_unsaved(authoring::UnsavedWork::heading,
                                "\"" + old_title + "\"=\"" + heading + "\"\r\n", failure);
        return false;
    }
    authoring::show_page(p);
    textarea_form& t = textarea();
    RT_SKIP(t.Picture1.Visible = true);
    RT_SKIP(t.Picture1.Refresh());
    shell::set_pointer(forms::vbDefault);
    return true;
}
