// The batch commands of the editing toolbar: Web Section gives the later pages of chapter 5,
// section 1 single-table element lists, Pic writes one-element lists of a chapter's table
// pages into a developer folder, and Check lists the titles of headword lists that the title
// index does not hold. Each lets events run between pages; meanwhile no other batch or
// authoring command starts.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/batch_commands.h"
#include "authoring/chapter_file.h"
#include "authoring/file_store.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/command_channel.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

// The developer folders: settings keys, by default below the per-user Windows folder.
std::string developer_folder(const char* key, const char* fallback) {
    std::string folder = shell::read_setting(key);
    if (folder.empty()) folder = WindowsDir + fallback;
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

std::string real(const std::string& path) {
    try {
        return rt::map_path(path);
    } catch (...) {
        return {};
    }
}

std::string element_text(const authoring::ElementLine& e, const std::vector<std::string>& topics) {
    std::string text = "1\r\n" + e.file + "," + e.type + ",\"" + e.caption + "\"\r\n";
    for (const std::string& t : topics) text += "#" + t + "\r\n";
    return text;
}

// Marks a batch command as running for its lifetime.
class Running {
  public:
    Running() { BatchRunning = 1; }
    ~Running() { BatchRunning = 0; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

void let_events_run() {
    RT_SKIP(user::do_events());
}

// Whether a page header line (a quoted title other than "!") stands at the 1-based offset.
bool page_header_at(const std::string& chapter_text, int32_t offset) {
    if (offset < 1 || static_cast<size_t>(offset) > chapter_text.size()) return false;
    return chapter_text[static_cast<size_t>(offset) - 1] == '"' &&
           chapter_text.compare(static_cast<size_t>(offset) - 1, 4, "\"!\",") != 0;
}

}  // namespace

namespace authoring {

// Whether the title index holds the title exactly (folded, trimmed and lower-cased).
bool title_indexed(const std::string& title) {
    shell::TitleIndex& index = shell::TitleIndex::program_index();
    const std::string key = shell::title_key(title);
    const int32_t n = index.find_title(key);
    return n >= 0 && n < index.count() && shell::title_key(index.title_bytes(n)) == key;
}

}  // namespace authoring

// Web Section: every page from the second on of chapter 5, section 1 becomes a page whose one
// element is the table of its own topic.
void chapter_form::Command22_Click() {
    if (BatchRunning == 1 || TextEditing == 1) return;
    Running running;
    const std::string list = AppPath + "\\c5s1n.idx";
    const int32_t pages = shell::page_list_count(list).value_or(0);
    if (pages <= 0) {
        RT_SKIP(forms::MsgBox("The page list " + list + " could not be read.",
                              forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }
    for (int32_t i = 0; i < pages; ++i) {
        std::string entry = shell::page_list_entry(list, i);
        if (rt::Trim(entry).empty()) continue;
        RT_SKIP(GOTO_TOPIC(entry, 0));
        let_events_run();
        if (CurrentPage < 2 || ElementFileName.empty()) continue;
        RT_SKIP(authoring::write_element_file(ElementFileName, authoring::CountLine::Always,
                                              {{PageTitle + ".tbl", "0", PageTitle}},
                                              authoring::related_topics()));
    }
}

// Pic: walks on through the chapter file page by page (at most 401 pages, and no further than
// its end) and writes a one-element list for each table page into the developer folder.
void chapter_form::command3_click() {
    if (BatchRunning == 1 || TextEditing == 1) return;
    Running running;
    const std::string folder = developer_folder("PICLISTS", "piclists");
    const std::string chapter_text =
        rt::read_file_contents(DataDir + "\\chap" + std::to_string(CurrentChapter) + ".inf").value_or("");
    for (int pass = 0; pass < 401; ++pass) {
        const int32_t before = ArticleOffset;
        // The next pass would show no page: the section's end marker or the end of the file.
        if (!page_header_at(chapter_text, before)) break;
        RT_SKIP(shell::send_command(shell::Command::show_page));
        let_events_run();
        // A pass that shows no new page is the end of the chapter file.
        if (ArticleOffset <= before) break;
        if (PageText.find("[TABLE]") == std::string::npos || ElementFileName.empty()) continue;
        authoring::ElementLine e;
        RT_SKIP(e = authoring::ElementLine{MediaItems(0, 0), "0", MediaItems(0, 2)});
        const std::string path = folder + ElementFileName;
        // A missing letter folder skips the page.
        RT_SKIP(rt::replace_file_contents(path, element_text(e, authoring::related_topics())));
    }
}

// Check: the titles of the developer folder's headword lists (*.hw) that the title index does
// not hold go into an error list beside each (*.er).
void chapter_form::Command24_Click() {
    if (BatchRunning == 1 || TextEditing == 1) return;
    Running running;
    std::error_code ec;
    const std::string errors = real(AppPath + "\\errors.dat");
    if (!errors.empty()) fs::remove(errors, ec);
    const std::string folder = developer_folder("HEADWORDLISTS", "headwords");
    std::vector<std::string> lists;
    const std::string real_folder = real(folder);
    if (!real_folder.empty() && fs::is_directory(real_folder, ec))
        for (const auto& entry : fs::directory_iterator(real_folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 3 && rt::LCase(name.substr(name.size() - 3)) == ".hw") lists.push_back(name);
        }
    std::sort(lists.begin(), lists.end());
    for (const std::string& name : lists) {
        std::string missing;
        for (std::string line : authoring::split_lines(rt::read_file_contents(folder + name).value_or(""))) {
            if (!line.empty() && line.front() == '"') line.erase(0, 1);
            if (!line.empty() && line.back() == '"') line.pop_back();
            if (line.empty()) continue;
            if (!authoring::title_indexed(line)) missing += line + "\r\n";
            let_events_run();
        }
        const std::string error_list = folder + name.substr(0, name.size() - 2) + "er";
        if (!rt::replace_file_contents(error_list, missing))
            RT_SKIP(forms::MsgBox("Error saving file - file not saved.", forms::vbOKOnly | forms::vbCritical,
                                  ProgramTitle));
    }
    RT_SKIP(forms::MsgBox("Done"));
}
