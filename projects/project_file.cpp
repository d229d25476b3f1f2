// The project file: INI text whose line order is part of the format. Line 1 the section of
// the product title, lines 2 to 4 the author, the title and the summary, then one line per
// page "<page title><NN>=<heading>", then the section "Notes".
#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

namespace {

namespace fs = std::filesystem;

// A detail as written: line breaks as "##" (the summary), an empty value as a single space.
std::string detail_value(const std::string& text) {
    std::string v = REPLACE_ALL(text, "\r\n", "##");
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
    std::ifstream in(rt::map_path(file), std::ios::binary);
    if (!in) return lines;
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

// Writes the text to a file of a unique name beside the target and renames it over the
// target, so the target is either the old file or the whole new one.
bool replace_file(const std::string& target, const std::string& text) {
    static std::atomic<unsigned> counter{0};
    const fs::path path = rt::map_path(target);
    const fs::path temp =
        path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                              std::to_string(counter++) + ".part");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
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
    for (int32_t i = 0; i < count && i <= ProjectPages.UBound(); ++i) {
        std::string nn = std::to_string(w.found_list.ItemData(i));
        if (nn.size() == 1) nn = "0" + nn;
        out << one_line(w.found_list.List(i)) << nn << "=" << one_line(ProjectPages(i)) << "\r\n";
    }
    const std::vector<std::string> notes = note_lines(notes_source);
    if (!notes.empty()) {
        out << "[Notes]\r\n";
        for (const std::string& n : notes) out << n << "\r\n";
    }
    return replace_file(target, out.str());
}

bool CREATE_PROJECT_FILE(const std::string& file) {
    auto& w = slide_show();
    bool ok = true;
    for (auto [key, box] : {std::pair{"title", &w.Text1}, {"name", &w.Text2}, {"descript", &w.Text3}})
        ok = rt::write_profile_string(ProgramTitle, key, detail_value(box->Text), file) && ok;
    return ok;
}

bool READ_PROJECT_FILE(const std::string& file) {
    auto& w = slide_show();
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
        if (i == 2) v = REPLACE_ALL(v, "##", "\r\n");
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
        if (eq != std::string::npos && eq >= 2) {
            const std::string nn = line.substr(eq - 2, 2);
            int32_t data = 0;
            RT_SKIP(data = static_cast<int32_t>(rt::Val(nn)));
            w.found_list.AddItem(line.substr(0, eq - 2));
            w.found_list.ItemData(w.found_list.NewIndex) = data;
        }
        if (k <= ProjectPages.UBound()) ProjectPages(k) = value_of(line);
        ++k;
    }
    rt::Close(n);
    return true;
}
