// dindex.dat, the media index in the program folder: an item's entry starts at 1-based
// byte MediaOffset - 1 (at the file's start for MediaOffset 1): the element count, then
// one line "file,type,caption" per element. An entry without elements starts with "#" or
// is empty.
#include "search/result_records.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/forms/controls.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "windows/update_articles.h"

namespace search {

namespace {

std::string linux_path(const std::string& windows_path) {
    try {
        return rt::map_path(windows_path);
    } catch (const rt::Error&) {
        return {};
    }
}

bool read_line(std::istream& in, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = in.get()) != EOF) {
        any = true;
        if (c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line += static_cast<char>(c);
        if (line.size() > 65536) break;
    }
    return any;
}

std::string last3(const std::string& s) {
    return rt::LCase(rt::Right(rt::Trim(s), 3));
}

}  // namespace

TitleIndexReader::TitleIndexReader() : index_(shell::TitleIndex::program_index()) {}

std::string TitleIndexReader::line(int32_t t) {
    return std::string(index_.stored_line(t));
}

int32_t media_offset(const std::string& line) {
    std::string field = rt::Trim(rt::Right(line, 7));
    if (field.empty() ||
        !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<int32_t>(std::stol(field));
}

MediaSummary media_summary(const std::string& record_line, bool count_elements) {
    MediaSummary s;
    const int32_t m = media_offset(record_line);
    if (m <= 0) return s;
    std::ifstream in(linux_path(AppPath + "\\dindex.dat"), std::ios::binary);
    if (!in) return s;
    in.seekg(m == 1 ? 0 : m - 2);
    std::string first;
    if (!in || !read_line(in, first)) return s;
    if (first.empty() || first[0] == '#') return s;
    s.has_media = true;
    if (!count_elements) return s;
    const double wanted = rt::Val(first);
    int pictures = 0, tables = 0, movies = 0, sounds = 0;
    std::string l;
    do {
        if (!read_line(in, l)) break;
        std::vector<std::string> f = rt::Split(l, ",");
        const std::string file = f.size() > 0 ? f[0] : "", type = f.size() > 1 ? f[1] : "";
        if (last3(file) == "jpg") ++pictures;
        if (last3(file) == "tbl") ++tables;
        if (last3(type) == "avi") ++movies;
        if (last3(type) == "wav") ++sounds;
        ++s.lines;
    } while (s.lines < wanted && s.lines < 32767);
    auto add = [&](int count, const char* word) {
        if (count <= 0) return;
        s.text += ", " + std::to_string(count) + word + (count > 1 ? "s" : "");
    };
    add(pictures, " picture");
    add(movies, " movie");
    add(sounds, " sound");
    add(tables, " table");
    if (!s.text.empty()) s.text = s.text.substr(2);
    return s;
}

std::string row_text(const std::string& line) {
    return rt::RTrim(rt::Left(line, 99));
}

std::string row_label(const std::string& text) {
    int32_t k = rt::InStr(text, ":(");
    return k > 0 ? rt::RTrim(rt::Left(text, k - 1)) : text;
}

std::vector<std::string> update_article_names() {
    return windows::update_article_names();
}

std::string update_article_title(const std::string& name) {
    return windows::update_article_title(name);
}

}  // namespace search
