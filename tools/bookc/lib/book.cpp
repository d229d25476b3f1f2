#include "book.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "files.h"
#include "on_this_day.h"
#include "text1252.h"

namespace bookc {
namespace {

namespace fs = std::filesystem;

struct Lines {
    fs::path file;
    std::vector<std::string> lines;  // Windows-1252
    [[noreturn]] void fail(size_t line, const std::string& what) const {
        throw std::runtime_error(file.string() + ":" + std::to_string(line + 1) + ": " + what);
    }
};

Lines read_lines(const fs::path& file) {
    Lines out{file, {}};
    std::string text = read_file(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::istringstream in(text);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.lines.push_back(utf8_to_1252(line, file.string() + ":" + std::to_string(++n)));
    }
    return out;
}

bool split_key(const std::string& line, std::string& key, std::string& value) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    key = trim(line.substr(0, colon));
    value = trim(line.substr(colon + 1));
    return key.find(' ') == std::string::npos;
}

std::vector<std::string> split_bars(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = value.find('|', start);
        parts.push_back(
            trim(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

int to_int(const Lines& l, size_t at, const std::string& text) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        l.fail(at, "not a whole number: " + text);
    }
}

void load_frame(Book& book, const fs::path& file) {
    Lines l = read_lines(file);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const std::string& line = l.lines[i];
        if (trim(line).empty() || line[0] == '#') continue;
        std::string key, value;
        if (!split_key(line, key, value)) l.fail(i, "expected \"key: value\"");
        if (key == "product")
            book.product_title = value;
        else if (key == "program")
            book.program_file = value;
        else if (key == "chapter")
            book.chapters.push_back({value, "0", {}});
        else if (key == "section") {
            if (book.chapters.empty()) l.fail(i, "section before the first chapter");
            book.chapters.back().sections.push_back({value, "0"});
        } else {
            l.fail(i, "unknown key " + key);
        }
    }
    if (book.product_title.empty()) throw std::runtime_error(file.string() + ": no product title");
}

void load_media(Book& book, const fs::path& file) {
    Lines l = read_lines(file);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        std::string line = trim(l.lines[i]);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) l.fail(i, "expected \"<file> = <generator>\"");
        book.media.push_back({lcase(trim(line.substr(0, eq))), trim(line.substr(eq + 1))});
    }
}

void load_help(Book& book, const fs::path& file) {
    Lines l = read_lines(file);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const std::string& line = l.lines[i];
        if (line.starts_with("@@ ")) {
            std::string rest = line.substr(3);
            size_t blank = rest.find(' ');
            HelpTopic t;
            t.context = to_int(l, i, rest.substr(0, blank));
            t.title = blank == std::string::npos ? std::string() : trim(rest.substr(blank + 1));
            book.help.push_back(t);
        } else if (!book.help.empty()) {
            book.help.back().lines.push_back(rtrim(line));
        } else if (!trim(line).empty() && line[0] != '#') {
            l.fail(i, "text before the first \"@@ <context> <title>\" line");
        }
    }
    for (HelpTopic& t : book.help)
        while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
}

Article load_article(Book& book, const fs::path& file) {
    Lines l = read_lines(file);
    Article a;
    std::pair<int, int> map_position;
    bool has_map = false;
    a.origin = file.string();
    size_t i = 0;
    for (; i < l.lines.size() && !trim(l.lines[i]).empty(); ++i) {
        std::string key, value;
        if (!split_key(l.lines[i], key, value)) l.fail(i, "expected \"key: value\" in the article header");
        if (key == "title")
            a.title = value;
        else if (key == "section") {
            for (size_t c = 0; c < book.chapters.size(); ++c)
                for (size_t s = 0; s < book.chapters[c].sections.size(); ++s)
                    if (book.chapters[c].sections[s].name == value) {
                        if (a.chapter) l.fail(i, "section name used in two chapters: " + value);
                        a.chapter = static_cast<int>(c) + 1;
                        a.section = static_cast<int>(s) + 1;
                    }
            if (!a.chapter) l.fail(i, "no such section in book.txt: " + value);
        } else if (key == "page")
            a.page = to_int(l, i, value);
        else if (key == "layout")
            a.layout = value;
        else if (key == "element") {
            auto parts = split_bars(value);
            if (parts.size() < 3 || parts.size() > 4)
                l.fail(i, "element: <file> | <media or 0> | <caption> [| <index title>]");
            a.elements.push_back({lcase(parts[0]), lcase(parts[1].empty() ? "0" : parts[1]),
                                  expand_links(parts[2]), parts.size() == 4 ? parts[3] : std::string()});
        } else if (key == "related")
            a.related.push_back(value);
        else if (key == "map") {
            std::istringstream xy(value);
            int x = 0, y = 0;
            if (!(xy >> x >> y)) l.fail(i, "map: <x> <y>");
            map_position = {x, y};
            has_map = true;
        } else {
            l.fail(i, "unknown key " + key);
        }
    }
    if (a.title.empty()) l.fail(0, "article without a title");
    if (!a.chapter) l.fail(0, "article without a section");
    if (a.page <= 0) l.fail(0, "article without a page number");
    for (++i; i < l.lines.size(); ++i) a.lines.push_back(expand_links(rtrim(l.lines[i])));
    while (!a.lines.empty() && a.lines.back().empty()) a.lines.pop_back();
    // A picture page without text (layout "e") keeps one empty text line: the viewer takes a
    // page whose text is that one paragraph mark for a picture alone, while a page with no
    // text line at all is shown as a page with text.
    if (a.lines.empty() && a.layout == "e") a.lines.emplace_back();
    if (has_map) book.map_positions[a.title] = map_position;
    return a;
}

}  // namespace

std::string Book::program_base() const {
    size_t dot = program_file.rfind('.');
    return dot == std::string::npos ? program_file : program_file.substr(0, dot);
}

std::string expand_links(const std::string& line) {
    std::string out;
    size_t p = 0;
    for (;;) {
        size_t open = line.find("[[", p);
        if (open == std::string::npos) break;
        size_t close = line.find("]]", open + 2);
        if (close == std::string::npos) break;
        out += line.substr(p, open - p);
        std::string inner = line.substr(open + 2, close - open - 2);
        size_t bar = inner.find('|');
        if (bar == std::string::npos)
            out += "\\J" + inner + "\\j";
        else
            out += "\\J" + inner.substr(0, bar) + "\\K" + inner.substr(bar + 1) + "\\k\\j";
        p = close + 2;
    }
    return out + line.substr(p);
}

std::vector<std::string> link_targets(const std::string& line) {
    std::vector<std::string> targets;
    size_t p = 0;
    while ((p = line.find("\\J", p)) != std::string::npos) {
        size_t end = line.find("\\j", p + 2);
        if (end == std::string::npos) end = line.size();
        std::string inner = line.substr(p + 2, end - p - 2);
        size_t k = inner.find("\\K");
        if (k != std::string::npos) {
            size_t kend = inner.find("\\k", k + 2);
            targets.push_back(
                trim(inner.substr(k + 2, kend == std::string::npos ? std::string::npos : kend - k - 2)));
        } else {
            std::string plain;
            for (size_t i = 0; i < inner.size(); ++i) {
                if (inner[i] == '\\' && i + 1 < inner.size())
                    ++i;
                else
                    plain += inner[i];
            }
            targets.push_back(trim(plain));
        }
        p = end;
    }
    return targets;
}

Book load_book(const fs::path& source) {
    Book book;
    book.source = source;
    load_frame(book, source / "book.txt");
    if (fs::exists(source / "media.txt")) load_media(book, source / "media.txt");
    if (fs::exists(source / "help.txt")) load_help(book, source / "help.txt");
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(source / "articles"))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        book.articles.push_back(load_article(book, f));
    }
    if (fs::exists(source / "on-this-day.txt")) add_on_this_day(book, source / "on-this-day.txt");
    book.dictionaries = load_dictionaries(source);
    return book;
}

}  // namespace bookc
