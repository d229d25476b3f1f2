#include "platform/forms/controls/file_list_box.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace forms {

using namespace face;

namespace {
bool wild_match(std::string_view name, std::string_view pat) {
    // '*' any run, '?' one character; compared without regard to case.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || rt::lower_char(pat[p]) == rt::lower_char(name[n]))) {
            ++n, ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // "*.*" also matches a name without an extension.
    if (p + 2 == pat.size() && pat.substr(p) == ".*") return true;
    return p == pat.size();
}
}  // namespace

bool file_pattern_match(std::string_view name, std::string_view patterns) {
    for (const std::string& p : rt::Split(patterns, ";")) {
        std::string t = rt::Trim(p);
        if (!t.empty() && wild_match(name, t)) return true;
    }
    return false;
}

FileListBox::FileListBox(Form* f, std::string n, int16_t i) : ListBox(f, std::move(n), i) {
    FileListBox::reset();
}
void FileListBox::reset() {
    ListBox::reset();
    path_.clear();
    pattern_ = "*.*";
}
std::string FileListBox::get_Path() const {
    return path_;
}
void FileListBox::set_Path(std::string v) {
    // A path that does not lead to a folder is refused with 76 "Path not found".
    std::string linux_path;
    try {
        linux_path = rt::map_path(v.empty() ? "." : v);
    } catch (const rt::Error&) {
        rt::raise(rt::errnum::PathNotFound);
    }
    if (!rt::is_linux_folder(linux_path)) rt::raise(rt::errnum::PathNotFound);
    while (v.size() > 3 && (v.back() == '\\' || v.back() == '/')) v.pop_back();
    bool changed = v != path_;
    path_ = std::move(v);
    reload();
    if (changed) PathChange();
}
std::string FileListBox::get_Pattern() const {
    return pattern_;
}
void FileListBox::set_Pattern(std::string v) {
    bool changed = v != pattern_;
    pattern_ = std::move(v);
    reload();
    if (changed) PatternChange();
}
std::string FileListBox::get_FileName() const {
    return item(list_index_);
}
void FileListBox::set_FileName(std::string v) {
    // A name with a folder sets Path; a name with wildcards sets Pattern.
    size_t slash = v.find_last_of("\\/");
    if (slash != std::string::npos) {
        Path = v.substr(0, slash == 0 ? 1 : slash);
        v = v.substr(slash + 1);
    }
    if (v.find_first_of("*?") != std::string::npos) {
        Pattern = v;
        return;
    }
    for (int32_t i = 0; i < count(); ++i)
        if (rt::equals_text(items_[i].text, v)) {
            select(i);
            return;
        }
}
void FileListBox::Refresh() {
    reload();
    Control::Refresh();
}
void FileListBox::reload() {
    reset_items();
    std::vector<std::string> names;
    std::string folder;
    try {
        folder = rt::map_path(path_.empty() ? "." : path_);
    } catch (const rt::Error&) {
        items_changed();
        return;
    }
    // The files, hidden ones left out; one of the user's own folders listed as it was opened.
    for (rt::FolderEntry& e : rt::folder_entries(folder))
        if (file_pattern_match(e.name, pattern_)) names.push_back(std::move(e.name));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = rt::StrComp(a, b, rt::vbTextCompare);
        return c != 0 ? c < 0 : a < b;
    });
    for (auto& n : names) items_.push_back(Entry{n, 0, false});
    items_changed();
}
void FileListBox::copy_design_from(const Control& other) {
    ListBox::copy_design_from(other);
    if (auto* o = dynamic_cast<const FileListBox*>(&other)) {
        pattern_ = o->pattern_;
        path_ = o->path_;
    }
}

}  // namespace forms
