// The project file: INI text whose line order is part of the format. Line 1 the section of
// the product title, lines 2 to 4 the author, the title and the summary, then one line per
// page "<page title><NN>=<heading>", then the section "Notes".
#include <sstream>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "viewer/page_text.h"

namespace {

// A detail as written: line breaks as "##" (the summary), an empty value as a single space.
std::string detail_value(const std::string& text) {
    // At any position: a summary of more than 32,766 characters is kept as a short one is.
    std::string v = viewer::replace_every(text, "\r\n", "##");
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v.empty() ? std::string(" ") : v;
}

// One line of the file: no line break may split it.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// The raw note lines of a file's "Notes" section, as they stand.
std::vector<std::string> note_lines(const std::string& file) {
    std::vector<std::string> lines;
    if (file.empty()) return lines;
    const std::optional<std::string> text = rt::read_file_contents(file);
    if (!text) return lines;
    std::istringstream in(*text);
    std::string line;
    bool in_notes = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = rt::Trim(line);
        if (!t.empty() && t.front() == '[') {
            in_notes = rt::LCase(t) == "[notes]";
            continue;
        }
        if (in_notes && t.find('=') != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The key of a page line: the page title and its element number, two digits from 0 to 99
// ("Saturn07"). A number of 100 or more does not fit the two digits, which every reader
// takes off the title: it is written in braces ("Saturn{100}"), a form whose last character
// is no digit, so it never clashes with a line of two digits.
std::string page_key(const std::string& title, int32_t element) {
    if (element >= 100) return title + "{" + std::to_string(element) + "}";
    std::string nn = std::to_string(element);
    if (nn.size() == 1) nn = "0" + nn;
    return title + nn;
}

// The page title and element number of a page line's key (the text before its first "="):
// "<title>{<3 to 9 digits>}", else the title and the number of the key's last two characters
// (0 when they form none). False when the key is shorter than two characters.
bool split_page_key(const std::string& key, std::string& title, int32_t& element) {
    const size_t open = key.rfind('{');
    if (key.size() >= 5 && key.back() == '}' && open != std::string::npos) {
        const std::string digits = key.substr(open + 1, key.size() - open - 2);
        if (digits.size() >= 3 && digits.size() <= 9 &&
            digits.find_first_not_of("0123456789") == std::string::npos) {
            title = key.substr(0, open);
            element = std::stoi(digits);
            return true;
        }
    }
    if (key.size() < 2) return false;
    title = key.substr(0, key.size() - 2);
    element = 0;
    RT_SKIP(element = static_cast<int32_t>(rt::Val(key.substr(key.size() - 2))));
    return true;
}

}  // namespace

bool WRITE_PROJECT_FILE(const std::string& target, const std::string& notes_source) {
    auto& w = slide_show();
    std::ostringstream out;
    out << "[" << ProgramTitle << "]\r\n";
    out << "title=" << detail_value(w.Text1.Text) << "\r\n";
    out << "name=" << detail_value(w.Text2.Text) << "\r\n";
    out << "descript=" << detail_value(w.Text3.Text) << "\r\n";
    const int32_t count = w.found_list.ListCount;
    // An entry without a heading position would be left out: the save fails instead of
    // dropping pages without a word.
    if (count > ProjectPages.UBound() + 1) return false;
    for (int32_t i = 0; i < count; ++i)
        out << page_key(one_line(w.found_list.List(i)), w.found_list.ItemData(i)) << "="
            << one_line(ProjectPages(i)) << "\r\n";
    const std::vector<std::string> notes = note_lines(notes_source);
    if (!notes.empty()) {
        out << "[Notes]\r\n";
        for (const std::string& n : notes) out << n << "\r\n";
    }
    return rt::replace_file_contents(target, out.str());
}

bool CREATE_PROJECT_FILE(const std::string& file) {
    auto& w = slide_show();
    bool ok = true;
    for (auto [key, box] : {std::pair{"title", &w.Text1}, {"name", &w.Text2}, {"descript", &w.Text3}})
        ok = rt::write_profile_string(ProgramTitle, key, detail_value(box->Text), file) && ok;
    return ok;
}

bool READ_PROJECT_FILE(const std::string& file, int32_t* page_lines) {
    auto& w = slide_show();
    if (page_lines) *page_lines = 0;
    int16_t n = 0;
    std::string line;
    try {
        n = rt::FreeFile();
        rt::Open(file, rt::OpenMode::Input, n);
        if (rt::Eof(n)) {
            rt::Close(n);
            return false;
        }
        rt::LineInput(n, line);
    } catch (const rt::Error&) {
        if (n) RT_SKIP(rt::Close(n));
        return false;
    }
    if (ProgramTitle.empty() || line.find(ProgramTitle) == std::string::npos) {
        rt::Close(n);
        return false;
    }
    auto value_of = [](const std::string& l) {
        const size_t eq = l.find('=');
        return eq == std::string::npos ? l : l.substr(eq + 1);
    };
    forms::TextBox* boxes[] = {&w.Text1, &w.Text2, &w.Text3};
    for (int i = 0; i < 3; ++i) {
        line.clear();
        if (!rt::Eof(n)) RT_SKIP(rt::LineInput(n, line));
        std::string v = value_of(line);
        if (i == 2) v = viewer::replace_every(v, "##", "\r\n");
        boxes[i]->Text = v;
    }
    w.found_list.Clear();
    for (int32_t i = ProjectPages.LBound(); i <= ProjectPages.UBound(); ++i) ProjectPages(i).clear();
    int32_t k = 0;
    while (!rt::Eof(n)) {
        line.clear();
        if (!RT_SKIP(rt::LineInput(n, line))) break;
        if (rt::LCase(line) == "[notes]" || line == "#") break;
        const size_t eq = line.find('=');
        std::string title;
        int32_t element = 0;
        if (eq != std::string::npos && split_page_key(line.substr(0, eq), title, element)) {
            if (page_lines) ++*page_lines;
            // A project holds at most as many pages as it has headings; the rest is not
            // loaded (the caller tells the reader).
            if (w.found_list.ListCount <= ProjectPages.UBound()) {
                w.found_list.AddItem(title);
                w.found_list.ItemData(w.found_list.NewIndex) = element;
            }
        }
        if (k <= ProjectPages.UBound()) ProjectPages(k) = value_of(line);
        ++k;
    }
    rt::Close(n);
    return true;
}
