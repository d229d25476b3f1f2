// Page text editing: the "Edit Text" button opens the page's text in the article window's edit
// box and writes it back; chapter.SAVE_PAGE_TEXT replaces the page's text in its chapter file
// and shows the page again. Also the shared writers and helpers of the kit.
#include <algorithm>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/file_store.h"
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "shell/command_channel.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "usertools/user_files.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"

namespace authoring {

namespace {

std::string trimmed_lower(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    size_t b = s.find_last_not_of(' ');
    std::string t = a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

// The related topics that the page display leaves out of its list.
bool hidden_topic(std::string_view topic) {
    return trimmed_lower(topic) == "football";
}

}  // namespace

std::string element_file_text(CountLine form, const std::vector<ElementLine>& elements,
                              const std::vector<std::string>& topics, const std::string& old_text) {
    Lines out;
    if (!elements.empty() || form == CountLine::Always) out.push_back(std::to_string(elements.size()));
    for (const ElementLine& e : elements) out.push_back(e.file + "," + e.type + ",\"" + e.caption + "\"");
    for (const std::string& t : topics) out.push_back("#" + t);
    // A topic the display hides is not in the list the writers get: it comes from the old file.
    for (const std::string& l : split_lines(old_text)) {
        if (l.empty() || l[0] != '#' || !hidden_topic(l.substr(1))) continue;
        if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    }
    return join_lines(out);
}

bool write_element_file(const std::string& element_file_name, CountLine form,
                        const std::vector<ElementLine>& elements, const std::vector<std::string>& topics) {
    const std::string path = DataDir + "\\data\\" + element_file_name;
    const std::string old_text = rt::read_file_contents(path).value_or("");
    return rt::replace_file_contents(path, element_file_text(form, elements, topics, old_text));
}

std::vector<std::string> related_topics() {
    std::vector<std::string> out;
    chapter_form& m = chapter();
    for (int i = 0; i < RelatedCount; ++i) RT_SKIP(out.push_back(m.related_list.List(i)));
    return out;
}

std::string chapter_path(int chapter) {
    return DataDir + "\\chap" + std::to_string(chapter) + ".inf";
}

Lines chapter_lines(int chapter, std::string_view text) {
    // The lines, in the memory of those given back before (ChapterMemory), then their places.
    Lines lines = chapter_memory().lines.split(text);
    const std::vector<long> starts = line_offsets(text);
    const viewer::IndexedPageStarts indexed = shell::indexed_page_starts(chapter);
    const size_t closed = close_pages(lines, [&](size_t i, bool after_text) {
        const long to = i + 1 < starts.size() ? starts[i + 1] : static_cast<long>(text.size()) + 1;
        std::optional<viewer::PageLine> previous;
        if (after_text) previous = viewer::PageLine{lines[i - 1], starts[i - 1]};
        return viewer::ends_page_early(lines[i], starts[i], to, previous, indexed);
    });
    if (closed > 0)
        shell::report_file_fault("chapter file", chapter_path(chapter), shell::FileFault::Damaged);
    return lines;
}

std::optional<Lines> read_chapter(int chapter) {
    std::string& text = chapter_memory().text;
    if (!read_whole(chapter_path(chapter), text) || text.empty()) return std::nullopt;
    return chapter_lines(chapter, text);
}

std::string current_chapter_path() {
    return chapter_path(CurrentChapter);
}

std::optional<Lines> read_current_chapter() {
    return read_chapter(CurrentChapter);
}

void give_back(Lines&& lines) {
    chapter_memory().lines.give_back(std::move(lines));
}

bool write_chapter(const std::string& path, Lines&& lines) {
    std::string& joined = chapter_memory().joined;
    join_lines(lines, joined);
    give_back(std::move(lines));
    return replace_with_backup(path, joined);
}

std::string saving_error(const std::string& file) {
    std::string text = "Error saving file - file not saved.";
    if (!file.empty()) {
        const size_t slash = file.find_last_of("\\/");
        text +=
            "\r\n\r\nFolder: " + shell::file_place(slash == std::string::npos ? "." : file.substr(0, slash));
    }
    return text;
}

void tell_not_saved(const std::string& message) {
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(forms::MsgBox(message, forms::vbOKOnly | forms::vbCritical, ProgramTitle));
}

void error_saving(const std::string& file) {
    tell_not_saved(saving_error(file));
}

const char* const kPageNotFound = "This step was not found in its chapter file - file not saved.";

void page_not_found() {
    tell_not_saved(kPageNotFound);
}

namespace {

// Each kind of unsaved work: its file's name after the program's base name, and what the
// reader is told when it was kept and when no folder took it.
struct UnsavedKind {
    const char* file;
    const char* kept;
    const char* lost;
};
constexpr UnsavedKind kUnsavedKinds[] = {
    {" unsaved page edits.txt", "Your changes to this page have been kept in ",
     "Your changes to this page could not be kept anywhere else either."},
    {" unsaved headings.txt", "Your new heading for this page has been kept in ",
     "Your new heading for this page could not be kept anywhere else either."},
    {" unsaved captions.txt", "Your caption for this picture has been kept in ",
     "Your caption for this picture could not be kept anywhere else either."},
    {" unsaved hypertext references.txt", "Your hypertext references for this page have been kept in ",
     "Your hypertext references for this page could not be kept anywhere else either."},
};

}  // namespace

std::string keep_in_unsaved_file(UnsavedWork kind, const std::string& entry) {
    const UnsavedKind& k = kUnsavedKinds[static_cast<size_t>(kind)];
    return usertools::keep_in_own_file(usertools::base_name() + k.file, rt::to_utf8(entry));
}

void tell_where_kept(UnsavedWork kind, const std::string& file, const std::string& failure) {
    const UnsavedKind& k = kUnsavedKinds[static_cast<size_t>(kind)];
    const std::string said = file.empty() ? std::string(k.lost) : k.kept + rt::from_utf8(file) + ".";
    if (failure.empty())
        MESSAGE_OK(said, 48, ProgramTitle);
    else
        tell_not_saved(failure + "\r\n\r\n" + said);
}

void keep_unsaved(UnsavedWork kind, const std::string& entry, const std::string& failure) {
    tell_where_kept(kind, keep_in_unsaved_file(kind, entry), failure);
}

// The page is opened at its header's place in the rewritten file: the title index still
// holds the offsets from before the edit, which may now point into another page's text.
void show_page(long page) {
    long offset = 0;
    ChapterMemory& memory = chapter_memory();
    if (read_whole(current_chapter_path(), memory.text)) {
        // The places after the lines, as chapter_lines finds them.
        Lines lines = memory.lines.split(memory.text);
        if (auto span = find_page(lines, classify(lines), CurrentSection, page))
            offset = line_offsets(memory.text)[span->header];
        give_back(std::move(lines));
    }
    TargetPage = static_cast<int16_t>(page);
    if (offset == 0) {
        CurrentPage = page - 1;
        RT_SKIP(GOTO_TOPIC("", 0));
        return;
    }
    CurrentPage = page;
    ArticleOffset = offset;
    NavigationMode = "";
    shell::send_command(shell::Command::show_page);
}

EditPlace current_place() {
    return {CurrentChapter, CurrentSection, CurrentPage, PageCount, ArticleOffset};
}

EditPlace edit_target() {
    return EditedPage.value_or(current_place());
}

void close_edit_box() {
    TextEditing = 0;
    EditedPage.reset();
    EditSavedText.reset();
    textarea_form& t = textarea();
    RT_SKIP(t.Text3.Visible = false);
    // The article takes its own place again, below the window's heading strip, which it
    // would otherwise cover until the next page.
    t.place_article_picture();
    RT_SKIP(t.Picture1.Visible = true);
}

bool keep_unsaved_edit(Unkept unkept) {
    std::string text;
    RT_SKIP(text = textarea().Text3.Text.get());
    const std::string file =
        keep_in_unsaved_file(UnsavedWork::page_edit, "\"" + PageTitle + "\"\r\n" + text + "\r\n\r\n");
    // Settled before the box: an end that comes while it waits finds no edit open to keep a
    // second time, nor to ask about again.
    if (!file.empty() || unkept == Unkept::closes) close_edit_box();
    tell_where_kept(UnsavedWork::page_edit, file);
    return !file.empty();
}

namespace {

// A save that wrote nothing leaves the edit open with its text, so no typing is lost.
void keep_edit_open() {
    TextEditing = 1;
    textarea_form& t = textarea();
    RT_SKIP(t.Picture1.Visible = false);
    RT_SKIP(t.Text3.Visible = true);
}

}  // namespace

EditOutcome ask_save_edit() {
    int16_t answer = forms::vbNo;
    RT_SKIP(answer = forms::MsgBox("Would you like to save the changes you have made to this page?",
                                   forms::vbYesNo + forms::vbQuestion, "Editing"));
    if (answer == forms::vbYes) {
        TextEditing = 0;
        PageSaveFailed = -1;
        RT_SKIP(chapter().SAVE_PAGE_TEXT());
        if (PageSaveFailed != 0) {
            keep_edit_open();
            return EditOutcome::kept_open;
        }
    }
    close_edit_box();
    return answer == forms::vbYes ? EditOutcome::saved : EditOutcome::dropped;
}

// The page's text as the chapter file holds it; the display's derivation from PageText when
// the file has no header for the page.
std::string text_for_editing() {
    if (auto lines = read_current_chapter()) {
        const std::vector<LineInfo> info = classify(*lines);
        const auto span = find_page(*lines, info, CurrentSection, CurrentPage);
        std::string text;
        if (span) text = page_text(*lines, *span);
        give_back(std::move(*lines));
        if (span) return text;
    }
    std::string work = REPLACE_ALL(PageText, "\\U\\B\\C0000FF", "");
    work = REPLACE_ALL(work, "\\c\\u\\b", "");
    work = REPLACE_ALL(work, "\\p", "\r\n");
    work = rt::Left(work, std::max(0, rt::Len(work) - (rt::Len(PageFooter) + 2)));
    return rt::Mid(work, rt::Len(PageHeading) + 9);
}

}  // namespace authoring

// "Edit Text": opens an edit of the current page's text, or finishes the open one.
void chapter_form::Command4_Click() {
    if (CurrentChapter == 2) return;
    textarea_form& t = textarea();
    if (TextEditing != 1) {
        TextEditing = 1;
        RT_SKIP(t.Text3.MultiLine = true);  // the page's lines, not its first line only
        RT_SKIP(t.Text3.ScrollBars = 2);
        RT_SKIP(t.Text3.BorderStyle = 0);
        RT_SKIP(t.Text3.ForeColor = 0x000000FF);  // red on white
        RT_SKIP(t.Text3.BackColor = 0x00FFFFFF);
        RT_SKIP(t.Text3.Text = "");
        const std::string text = authoring::text_for_editing();
        RT_SKIP(t.Text3.Text = text);
        RT_SKIP(EditOpenedText = t.Text3.Text.get());
        EditedPage = authoring::current_place();
        EditSavedText.reset();
        RT_SKIP(t.Text3.Move(t.Picture1.Left, t.Picture1.Top, t.Picture1.Width, t.Picture1.Height));
        RT_SKIP(t.Picture1.Visible = false);
        RT_SKIP(t.Text3.FontName = t.Picture1.FontName.get());
        RT_SKIP(t.Text3.FontSize = t.Picture1.FontSize.get());
        RT_SKIP(t.Text3.FontBold = t.Picture1.FontBold.get());
        RT_SKIP(t.Text3.FontItalic = t.Picture1.FontItalic.get());
        RT_SKIP(t.Text3.Visible = true);
        RT_SKIP(t.SetFocus());
        BusyFlag = 0;
        return;
    }
    // An edit that changed nothing takes the save question instead of a rewrite.
    std::string edited;
    RT_SKIP(edited = t.Text3.Text.get());
    if (edited == EditOpenedText) {
        RT_SKIP(ASK_SAVE_EDIT());
        BusyFlag = 0;
        return;
    }
    TextEditing = 0;
    RT_SKIP(t.Text3.Visible = false);
    // A table or chart page lists its first element alone, with its related topics.
    if (edited.find("[TABLE]") != std::string::npos || edited.find("[CHART]") != std::string::npos) {
        std::vector<authoring::ElementLine> first;
        RT_SKIP(first.push_back({MediaItems(0, 0), "0", MediaItems(0, 2)}));
        std::vector<std::string> topics;
        for (int i = 0; i < RelatedCount; ++i) RT_SKIP(topics.push_back(related_list.List(i)));
        authoring::write_element_file(ElementFileName, authoring::CountLine::Always, first, topics);
    }
    RT_SKIP(REFLOW_ARTICLE());
    PageSaveFailed = -1;
    RT_SKIP(SAVE_PAGE_TEXT());
    if (PageSaveFailed != 0) {
        authoring::keep_edit_open();
        BusyFlag = 0;
        return;
    }
    EditedPage.reset();
    EditSavedText.reset();
    RT_SKIP(LAYOUT_PANES());
    RT_SKIP(t.SetFocus());
    BusyFlag = 0;
}

// Replaces the text of the page the edit belongs to in its chapter file by the edit box's
// text (through the .tmp, keeping the old file as .bak) and shows the current page again.
// The edit's page is the one it was opened on, whatever page the reader has asked for since:
// the text is never written into another page.
void chapter_form::SAVE_PAGE_TEXT() {
    PageSaveFailed = -1;
    shell::set_pointer(forms::vbHourglass);
    std::string text;
    RT_SKIP(text = textarea().Text3.Text.get());
    const authoring::EditPlace place = authoring::edit_target();
    const std::string path = authoring::chapter_path(place.chapter);
    auto lines = authoring::read_chapter(place.chapter);
    if (!lines) {
        authoring::error_saving(path);
        return;
    }
    // A page whose header is not in its section is not written anywhere.
    auto edited = authoring::replace_page_text(std::move(*lines), place.section, place.page, text);
    if (!edited) {
        authoring::page_not_found();
        return;
    }
    if (!authoring::write_chapter(path, std::move(*edited))) {
        authoring::error_saving(path);
        return;
    }
    PageSaveFailed = 0;
    EditSavedText = text;
    ShownPictureFile.clear();
    PictureFile.clear();
    RT_SKIP(textarea().Picture1.Visible = false);
    authoring::show_page(CurrentPage);
    shell::set_pointer(forms::vbDefault);
}

// The same replacement in the chapter's step file in the program folder; no page is shown.
void chapter_form::SAVE_TABLE() {
    shell::set_pointer(forms::vbHourglass);
    const std::string path = AppPath + "\\chap" + std::to_string(static_cast<int>(CurrentChapter)) + ".tab";
    std::string text;
    RT_SKIP(text = textarea().Text3.Text.get());
    auto old_text = rt::read_file_contents(path);
    std::optional<authoring::Lines> edited;
    if (old_text && !old_text->empty())
        edited = authoring::replace_page_text(authoring::split_lines(*old_text), CurrentSection, CurrentPage,
                                              text);
    if (!edited || !authoring::replace_with_backup(path, authoring::join_lines(*edited))) {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("Error saving file - file not saved.", 0, ProgramTitle);
        return;
    }
    shell::set_pointer(forms::vbDefault);
}
