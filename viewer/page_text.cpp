#include "viewer/page_text.h"

#include <algorithm>

#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace viewer {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool starts(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
bool ends(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
char lower_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return char(u + 32);
    return c;
}
// The first case-insensitive occurrence of `find` at or after `from`.
size_t find_nocase(std::string_view text, std::string_view find, size_t from) {
    if (find.empty() || find.size() > text.size()) return std::string::npos;
    for (size_t i = from; i + find.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < find.size() && lower_char(text[i + k]) == lower_char(find[k])) ++k;
        if (k == find.size()) return i;
    }
    return std::string::npos;
}
std::string lower(std::string_view s) {
    return rt::LCase(s);
}
std::string trim_blanks(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}
std::string ltrim_blanks(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : std::string(s.substr(a));
}
std::string drop(std::string_view s, size_t n) {
    return n >= s.size() ? std::string() : std::string(s.substr(n));
}
void drop_last(std::string& s, size_t n) {
    s.resize(s.size() >= n ? s.size() - n : 0);
}
bool first_five_numeric(std::string_view s) {
    return rt::IsNumeric(s.substr(0, 5));
}
// The line without the blanks that the page display drops before a line's text: up to three.
std::string_view without_leading_blanks(std::string_view line) {
    size_t n = 0;
    while (n < 3 && n < line.size() && line[n] == ' ') ++n;
    return line.substr(n);
}
void strip_leading_blanks(std::string& line) {
    line.erase(0, line.size() - without_leading_blanks(line).size());
}

}  // namespace

std::string replace_every(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return std::string(text);
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + find.size();
    }
    if (from == 0) return std::string(text);
    out.append(text.substr(from));
    return out;
}

std::string replace_unless_digit(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return std::string(text);
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) {
        size_t after = at + find.size();
        if (after < text.size() && text[after] >= '0' && text[after] <= '9') continue;
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = after;
    }
    out.append(text.substr(from));
    return out;
}

bool is_word_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string> split_fields(std::string_view line, size_t max_fields) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (fields.size() < max_fields && i <= line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                field = std::string(line.substr(i + 1));
                i = line.size() + 1;
            } else {
                field = std::string(line.substr(i + 1, close - i - 1));
                size_t comma = line.find(',', close + 1);
                i = comma == std::string::npos ? line.size() + 1 : comma + 1;
            }
        } else {
            size_t comma = line.find(',', i);
            size_t end = comma == std::string::npos ? line.size() : comma;
            field = std::string(line.substr(i, end - i));
            while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
            i = comma == std::string::npos ? line.size() + 1 : comma + 1;
        }
        fields.push_back(std::move(field));
    }
    fields.resize(max_fields);
    return fields;
}

PageHeader parse_header(std::string_view line) {
    auto f = split_fields(line, 5);
    return PageHeader{f[0], f[1], f[2], f[3], f[4]};
}

namespace {

// What one unquoted field of a header may hold, blanks around it aside.
enum class HeaderField { Number, File, Word };

bool header_field(std::string_view field, HeaderField kind) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.empty()) return false;
    return std::all_of(field.begin(), field.end(), [kind](char c) {
        switch (kind) {
            case HeaderField::Number:  // the page number: a whole number
                return c >= '0' && c <= '9';
            case HeaderField::File:  // a file name, "0" for none: blanks may stand inside it
                return uint8_t(c) >= 32 && c != '"';
            case HeaderField::Word:  // the layout letter or word
                return uint8_t(c) > 32 && c != '"';
        }
        return false;
    });
}

}  // namespace

bool is_page_header(std::string_view line) {
    if (line == "!,!,!,!,!") return true;
    // The title in double quotes, the closing quote followed directly by a comma.
    if (!line.starts_with('"')) return false;
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',') return false;
    const std::string_view title = line.substr(1, close - 1);
    if (std::any_of(title.begin(), title.end(), [](char c) { return c != '\t' && uint8_t(c) < 32; }))
        return false;
    // Then exactly four fields: the page number, the picture, the layout and the media file.
    constexpr HeaderField kFields[4] = {HeaderField::Number, HeaderField::File, HeaderField::Word,
                                        HeaderField::File};
    std::string_view rest = line.substr(close + 2);
    for (int field = 0; field < 4; ++field) {
        const size_t comma = rest.find(',');
        if ((comma == std::string_view::npos) != (field == 3)) return false;
        if (!header_field(rest.substr(0, comma), kFields[field])) return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return true;
}

bool opens_as_page_header(std::string_view line) {
    return (line.starts_with('"') || line.starts_with("!,")) &&
           std::none_of(line.begin(), line.end(), [](char c) { return c != '\t' && uint8_t(c) < 32; });
}

EarlyEnd ends_page_early(std::string_view line, int64_t from, int64_t to,
                         const std::optional<PageLine>& previous, const IndexedPageStarts& indexed) {
    if (line != "#" && without_leading_blanks(line) == "#") return EarlyEnd::DamagedLine;
    const EarlyEnd before = previous && without_leading_blanks(previous->text).size() <= 1
                                ? EarlyEnd::BeforeDamagedLine
                                : EarlyEnd::Before;
    if (line == "!,!,!,!,!") return before;
    if (!indexed || !opens_as_page_header(line)) return EarlyEnd::None;
    const std::string title = parse_header(line).title;
    if (indexed(title, from, from + 1)) return before;
    if (!is_page_header(line)) return EarlyEnd::None;
    if (indexed(title, from + 1, to)) return before;
    if (previous && indexed(title, previous->from, from)) return EarlyEnd::BeforeDamagedLine;
    return EarlyEnd::None;
}

EarlyEnd PageEndTest::line(std::string_view line, int64_t from, int64_t to) {
    std::optional<PageLine> previous;
    if (previous_from_ > 0) previous = PageLine{previous_, previous_from_};
    const EarlyEnd end = ends_page_early(line, from, to, previous, indexed_);
    if (!ends_before(end)) {
        previous_.assign(line);
        previous_from_ = from;
    }
    return end;
}

int32_t header_page_number(std::string_view field) {
    if (!rt::IsNumeric(field)) return 0;
    double v = rt::Val(field);
    if (v < -2147483648.0 || v > 2147483647.0) return 0;
    return int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

bool StringLineSource::next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line = text_.substr(pos_);
        pos_ = text_.size();
        return true;
    }
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return true;
}

std::string source_work(std::string code, const std::string& program_title, int32_t current_page) {
    if (code.find("bg ") != std::string::npos) code = "bg";
    if (code == "ambg") return "The Thornwick Dictionary of American Biography";
    if (code == "scie") return "The Thornwick Dictionary of Scientists";
    if (code == "corvane" || code == "wan") {
        if (program_title.find("Brintomer") != std::string::npos && current_page == 1) return "Brintomer";
        return "Corvane Publishing";
    }
    if (code == "thea") return "The Thornwick Paperback Guide to Theatre";
    if (code == "bg") return "The Thornwick Biographical Encyclopedia";
    return "The Thornwick Encyclopedia";
}

namespace {

// The entry title line ("EN "): the blank line before it, the coordinates, the "area" and
// "see" forms. Returns the rewritten line.
std::string entry_title_line(std::string line, PageLines& out) {
    if (!out.text.empty() && !ends(out.text, "\r\n\r\n")) out.text += kCrLf;
    if (size_t comma = line.find(','); comma != std::string::npos) {
        std::string part = line.substr(0, comma);
        if (part.find('\xB0') != std::string::npos) {
            std::string t = trim_blanks(drop(part, 3));
            if (size_t sp = t.find(' '); sp != std::string::npos) {
                out.coordinate1 = t.substr(0, sp);
                out.coordinate2 = t.substr(sp + 1);
            } else {
                out.coordinate2 = t;
            }
            out.coordinates_read = true;
        }
    }
    line = drop(line, 3);
    if (starts(line, "area")) line = "\\BArea:\\b " + drop(line, 4);
    if (lower(line.substr(0, 4)) == "see ") {
        for (const char* code : {"\\J", "\\j", "\\B", "\\b", "\\I", "\\i"})
            line = replace_every(line, code, "");
        if (line.find(';') == std::string::npos) {
            line = "\\BSee:\\b \\J" + drop(line, 4) + "\\j";
        } else {
            std::string rest = trim_blanks(drop(line, 4));
            size_t semi = rest.find(';');
            line = "\\BSee:\\b \\J" + rest.substr(0, semi) + "\\j";
            std::string second = ltrim_blanks(drop(rest, semi + 2)) + "\\j";
            if (first_five_numeric(second)) second = ltrim_blanks(drop(second, 5));
            if (size_t s2 = second.find(';'); s2 != std::string::npos) {
                second = ltrim_blanks(second.substr(0, s2));
                if (first_five_numeric(second)) second = ltrim_blanks(drop(second, 5));
            }
            line += " - \\J" + second + "\\j";
        }
    }
    if (!starts(line, "\\BSee")) out.plain_line_seen = true;
    return line;
}

// A run of date lines from `line` on: the "Life:" label, or nothing when a plain DT1 line
// has no DT2 line after it. Every look-ahead stops at the end of the source.
void date_run(std::string line, LineSource& src, PageLines& out, bool& last_appended) {
    std::string life;
    if (starts(line, "DT1a")) {
        // The code's four characters go, like those of the other lettered date codes.
        life = "\\BLife:\\b \\1(" + out.birth_text + trim_blanks(drop(line, 4));
    } else {
        out.birth_text = drop(line, 5);
        int64_t pos = src.tell();
        std::string nx;
        bool got = src.next(nx);
        src.seek(pos);
        if (!got || !starts(nx, "DT2")) return;
        life = "\\BLife:\\b \\1(" + out.birth_text + "-";
    }
    std::string current = line;
    int64_t pos = src.tell();
    std::string nx;
    while (src.next(nx)) {
        if (starts(nx, "DT1b")) {
            life += trim_blanks(drop(nx, 4)) + "-";
            current = nx;
            pos = src.tell();
            continue;
        }
        if (starts(current, "DT1 ")) life += "-";
        if (starts(nx, "DT2a") || starts(nx, "DT2b")) {
            life += trim_blanks(drop(nx, 4));
        } else if (starts(nx, "DT2 ")) {
            life += trim_blanks(drop(nx, 3));
        } else {
            break;
        }
        current = nx;
        pos = src.tell();
    }
    src.seek(pos);
    life += ")\\c";
    if (last_appended) drop_last(out.text, 2);
    if (ends(life, "-)\\c")) {
        size_t dash = life.find('-');
        if (dash + 1 < life.size() - 3) life = life.substr(0, life.size() - 4) + ")\\c";
    }
    out.text += life + std::string(kCrLf);
}

}  // namespace

PageLines read_page_lines(LineSource& src, const TextReadContext& ctx, const std::string& program_title,
                          int32_t current_page) {
    PageLines out;
    out.picture = ctx.picture;
    out.birth_text = ctx.birth_text;
    out.coordinate1 = ctx.coordinate1;
    out.coordinate2 = ctx.coordinate2;
    std::string line;
    if (ctx.title_empty && ctx.new_page) {
        while (src.next(line)) {
            strip_leading_blanks(line);
            if (line == "#") break;
        }
        return out;
    }
    bool last_appended = false;
    size_t last_line_start = 0, last_line_end = 0;  // the last line copied as it stood
    int64_t last_line_from = 0;                     // and where it stands in the source
    PageEndTest page_end(ctx.indexed_page_starts);
    for (int64_t before = src.tell(); src.next(line); before = src.tell()) {
        // This page's "#" line is damaged: the page ends here, without that line when it is
        // the last line copied.
        const EarlyEnd end = page_end.line(line, before, src.tell());
        if (ends_before(end)) {
            src.seek(before);
            out.end_line_damaged = true;
            if (end == EarlyEnd::BeforeDamagedLine && last_line_from == page_end.previous_from() &&
                out.text.size() == last_line_end)
                out.text.resize(last_line_start);
            break;
        }
        if (end == EarlyEnd::DamagedLine) {
            out.end_line_damaged = true;
            line = "#";
        }
        if (line == "[CHART]") out.picture = "achart.cht";
        if (line == "[TABLE]") out.picture = "atable.tbl";
        if (starts(line, "EN ")) {
            line = entry_title_line(line, out);
            last_appended = false;
        }
        if (starts(line, "XE")) continue;
        if (starts(line, "DT1")) {
            date_run(line, src, out, last_appended);
            continue;
        }
        if (starts(line, "BK") && ctx.chapter == 2 && ctx.new_page) {
            if (ctx.source_drawn)
                out.source_line =
                    program_title + " - " + source_work(lower(drop(line, 3)), program_title, current_page);
            continue;
        }
        if (starts(line, "XCY") || starts(line, "MEX") || starts(line, "CC ") || starts(line, "NT "))
            continue;
        std::string label, closing;
        if (starts(line, "HS") && ctx.chapter == 2) {
            label = "\\BHistory:\\b \\1\\I";
            closing = "\\i\\c\\b";
        } else if (starts(line, "PN ")) {
            label = "\\BPronunciation:\\b \\1\\I";
            closing = "\\i\\c\\b";
        } else if (starts(line, "DT ")) {
            label = "\\BLife:\\b \\1\\I";
            closing = "\\i\\c";
        } else if (starts(line, "SX ")) {
            std::string code = drop(line, 3);
            if (code == "m" || code == "f")
                out.text = std::string(code == "m" ? "\\BSex:\\b \\1\\IMale\\i\\c"
                                                   : "\\BSex:\\b \\1\\IFemale\\i\\c") +
                           std::string(kCrLf) + out.text;
            continue;
        }
        if (!label.empty()) {
            if (last_appended) drop_last(out.text, 2);
            bool history = starts(line, "HS");
            line = drop(line, 3);
            if (history && starts(line, ", ")) line = drop(line, 2);
            line = label + line + closing + std::string(kCrLf);
        }
        strip_leading_blanks(line);
        last_appended = true;
        if (line == "#") {
            if (!ctx.title.empty()) {
                int64_t pos = src.tell();
                std::string t = ctx.title;
                if (!t.empty() && t.back() == '*') t.pop_back();
                std::string next_header;
                if (src.next(next_header) && starts(parse_header(next_header).title, t + " - ("))
                    out.heading_suffix = " - (1)";
                src.seek(pos);
            }
            break;
        }
        if (!starts(line, "\\BPronunciation:\\b \\1\\I")) line = replace_every(line, "(r)", "\xAE");
        last_line_start = out.text.size();
        last_line_from = before;
        out.text += line;
        out.text += kCrLf;
        last_line_end = out.text.size();
        if (!starts(line, "\\BSee")) out.plain_line_seen = true;
    }
    return out;
}

void apply_fixed_texts(std::string& text, int32_t chapter, int32_t page, const std::string& title,
                       const std::string& program_title) {
    const bool brintomer = program_title.find("Brintomer") != std::string::npos;
    if (chapter == 2 && title == "jinja")
        text =
            "\\BPronunciation:\\b \\1\\I[\\Bjin\\bja]\\i\\c\\b\\p\\pA \\JShinto\\j shrine or sanctuary. Its "
            "inner "
            "hall, the \\Ihonden,\\i houses the sacred object in which the deity dwells. Worshippers pray "
            "before "
            "the hall of offerings in front of it.\\p";
    if (chapter == 2 && page == 1)
        text = std::string(brintomer ? "This is the main part of the \\IBrintomer Family Encyclopedia.\\i"
                                     : "This is the main part of \\ICorvane's World Encyclopedia.\\i") +
               " From here, you can explore thousands of interesting entries and jump straight to related "
               "information in other parts of the Encyclopedia.\\p\\pUse the \\BSearch\\b button, in the "
               "Toolbar, "
               "to locate a topic, or use the \\BNext Page\\b button in the Toolbar to start browsing.";
    if (chapter == 1) {
        if (program_title.find("International Encyclopedia") != std::string::npos)
            text = replace_every(text, "Corvane's World", "Corvane's International");
        if (brintomer) text = replace_every(text, "Corvane's World", "Brintomer Family");
    }
}

std::string correct_text(std::string text, int32_t chapter, const std::string& title) {
    if (ends(text, "\r\n\r\n")) drop_last(text, 2);
    auto rep = [&](std::string_view f, std::string_view r) {
        if (text.find(f) != std::string::npos) text = replace_every(text, f, r);
    };
    rep("\r\n", "\\p");
    rep("\\p ", "\\p");
    text = replace_unless_digit(text, "1/4", "\xBC");
    text = replace_unless_digit(text, "1/2", "\xBD");
    text = replace_unless_digit(text, "3/4", "\xBE");
    rep("\xBF ", "\xBF");
    rep("( ", "(");
    rep("\\b]", "]\\b");
    rep("--", "\x97");
    if (chapter == 2) {
        rep("River ", "R ");
        rep("Lake ", "L ");
    }
    rep("pop\xBF(", "\\BPopulation:\\b (");
    rep("pop (", "\\BPopulation:\\b (");
    rep("; area", "; \\BArea:\\b");
    rep("\\parea ", "\\p\\BArea:\\b ");
    if (chapter == 31) {
        rep("Obituaries for February 97", "Obituaries for February");
        rep("Letoquarks Less Likely", "Leptoquarks Less Likely");
        rep("Colourful Fossils", "Colorful Fossils");
        rep("British Colombia Travelling North", "British Columbia Travelling North");
        rep("New Tumor Suppressor Gene?", "New Tumour Suppressor Gene?");
        rep("Growing Smatter Cotton", "Growing Smarter Cotton");
        rep("Neutrinos Have a Cycle Too", "Neutrinos Have a Cycle Too.");
        rep("Breast Cancer \"Gene\" Not Such A Sure Sign", "Breast Cancer Genes");
    }
    if (chapter == 23) rep("Download \\JInternet\\j Updates", "Download Internet Updates");
    if (!title.empty()) {
        const std::string& t = title;
        rep("\\J" + t + "\\j", "\\I" + t + "\\i");
        rep("\\J" + lower(t) + "\\j", t);
        std::string t2 = t;
        if (size_t sp = t2.find(' '); sp != std::string::npos) {
            if (sp + 1 < t2.size())
                t2 = t2.substr(0, sp + 1) + rt::UCase(t2.substr(sp + 1, 1)) + t2.substr(sp + 2);
        } else {
            t2 = rt::UCase(t2.substr(0, 1)) + t2.substr(1);
        }
        rep("\\J" + t2 + "\\j", t);
        std::string t3 = rt::UCase(t.substr(0, 1)) + lower(t.substr(1));
        rep("\\J" + t3 + "\\j", t3);
    }
    rep(" \\j", "\\j");
    rep("Chionididae", "Chionidae");
    rep("(\\J", "\\J(");
    rep("\\j)", ")\\j");
    rep("\\j,", ",\\j");
    rep("\\j;", ";\\j");
    rep("\\j:", ":\\j");
    rep("\\j.", ".\\j");
    rep("'\\J", "\\J'");
    rep("\\j'", "'\\j");
    rep("\xBF\\J", " \\J");
    rep("\\J", " \\J");
    rep("  \\J", " \\J");
    rep("\xAC", "");
    return trim_blanks(text);
}

std::string choose_footer(int32_t chapter, int32_t section, int64_t page, int64_t page_count, bool project) {
    std::string footer;
    if (chapter == 1 && section == 1) {
        footer = page == page_count
                     ? "\\p\\BClick on \\JBack\\j to go back, or on \\JContents\\j to select a section."
                     : "\\p\\BClick on \\JNext Page\\j to move on, or on \\JContents\\j to start "
                       "viewing the CD.";
    } else if (page == page_count) {
        footer = "\\p\\BClick on \\JBack\\j to go back, or on \\JContents\\j to select a new section.";
    } else if (page == 1) {
        footer =
            "\\p\\BClick on \\JNext Page\\j to start this section, or on \\JContents\\j to select a new "
            "section.";
    } else {
        footer = "\\p\\BClick on \\JNext Page\\j to move on.";
    }
    if (project) footer.clear();
    if (chapter == 2 || chapter == 3 || chapter == 4 || chapter == 5 || chapter == 25) footer.clear();
    return footer;
}

namespace {

// The end of a highlighted word: the first character at `from` or after it that is not a
// letter or digit. The run last scanned is remembered, so that many hits inside one long
// word scan it once.
class WordEnd {
  public:
    explicit WordEnd(std::string_view text) : text_(text) {}
    size_t operator()(size_t from) {
        if (from >= start_ && from <= end_) return end_;
        start_ = from;
        end_ = from;
        while (end_ < text_.size() && is_word_char(text_[end_])) ++end_;
        return end_;
    }

  private:
    std::string_view text_;
    size_t start_ = std::string::npos, end_ = 0;
};

// Appends the text from `copied` up to the word at `from`, then the word (up to `to`)
// between the opening mark and "\c\b"; the text is copied up to `to` then.
void append_marked(std::string& out, const std::string& text, size_t& copied, size_t from, size_t to,
                   std::string_view mark) {
    out.append(text, copied, from - copied);
    out += mark;
    out.append(text, from, to - from);
    out += "\\c\\b";
    copied = to;
}

// Whether the character at `at` belongs to a block marker ("[TABLE]", "[CHART]", "[MAP]"):
// the page display and the block readers look for the markers as they stand, so a search
// word never marks them.
bool inside_block_marker(std::string_view text, size_t at) {
    for (std::string_view marker : {"[TABLE]", "[CHART]", "[MAP]"})
        for (size_t k = 0; k < marker.size() && k <= at; ++k)
            if (text.compare(at - k, marker.size(), marker) == 0) return true;
    return false;
}

}  // namespace

std::string highlight_text(std::string text, size_t title_length, const std::vector<std::string>& terms,
                           bool inside_words) {
    const size_t base = title_length + 5;
    for (const std::string& term : terms) {
        if (term.empty()) continue;
        // One pass per term: the marked text is built as the search moves on; the search
        // goes on after a marked word.
        std::string out;
        size_t copied = 0, start = base;
        WordEnd word_end(text);
        for (;;) {
            size_t p = find_nocase(text, term, start);
            if (p == std::string::npos) break;
            start = p + 1;
            if (p >= 1 && is_word_char(text[p - 1]) && !inside_words && !(p >= 2 && text[p - 2] == '\\'))
                continue;
            if (inside_block_marker(text, p)) continue;
            const size_t e = word_end(p + 3);
            if (e >= text.size()) continue;
            if (out.empty()) out.reserve(text.size() + text.size() / 8);
            append_marked(out, text, copied, p, e, "\\2\\B");
            start = e;
        }
        if (copied == 0) continue;
        out.append(text, copied, std::string::npos);
        text = std::move(out);
    }
    return text;
}

std::string remove_search_marks(std::string text) {
    static constexpr std::string_view open = "\\2\\B", close = "\\c\\b";
    // One pass takes one mark off each marked word; a word marked twice needs two passes.
    for (;;) {
        std::string out;
        size_t copied = 0;
        WordEnd word_end(text);
        for (size_t i = text.find(open); i != std::string::npos; i = text.find(open, i + 1)) {
            if (i < copied) continue;
            // As highlight_text marks it: at least three characters, then letters and digits
            // up to the closing mark.
            const size_t word = i + open.size();
            if (word + 3 > text.size()) break;
            const size_t end = word_end(word + 3);
            if (text.compare(end, close.size(), close) != 0) continue;
            out.append(text, copied, i - copied).append(text, word, end - word);
            copied = end + close.size();
        }
        if (copied == 0) return text;
        out.append(text, copied, std::string::npos);
        text = std::move(out);
    }
}

bool highlight_caption(std::string& caption, const std::vector<std::string>& terms) {
    bool marked = false;
    for (const std::string& term : terms) {
        if (term.empty()) continue;
        // The marked caption is built as the search moves on: `out` holds the first `copied`
        // characters with their marks, and the search goes on after the marks it inserted,
        // so that a term never matches letters of its own marks.
        std::string out;
        size_t copied = 0, p = 0;
        WordEnd word_end(caption);
        // The character `back` places before the hit at `h`, in the caption as marked so far.
        auto before = [&](size_t h, size_t back) {
            const size_t at = out.size() + (h - copied) - back;
            return at >= out.size() ? caption[copied + (at - out.size())] : out[at];
        };
        for (;;) {
            const size_t h = find_nocase(caption, term, p);
            if (h == std::string::npos) break;
            p = h + 1;
            const size_t marked_at = out.size() + (h - copied);
            if (marked_at > 0 && is_word_char(before(h, 1)) && !(marked_at >= 2 && before(h, 2) == '\\'))
                continue;
            const size_t e = word_end(h + 3);
            if (e >= caption.size()) continue;
            append_marked(out, caption, copied, h, e, "\\1\\B");
            p = e;
            marked = true;
        }
        if (copied == 0) continue;
        out.append(caption, copied, std::string::npos);
        caption = std::move(out);
    }
    return marked;
}

std::string merge_update_text(const std::string& page_text, const std::string& update) {
    if (page_text.find("download an update from the Internet") != std::string::npos) return update;
    return page_text + "\\p\\BUpdate Obtained from the Internet:\\b\\p\\p" + update;
}

std::string atlas_mask(const std::string& title) {
    static const std::pair<const char*, const char*> rows[] = {
        {"ashmore and cartier", "1111011"},
        {"atlantic", "1001101"},
        {"baker island", "1111011"},
        {"bassas", "1111011"},
        {"clipperton", "1111011"},
        {"coral sea", "1111011"},
        {"costa rica", "1111011"},
        {"glorioso", "1111011"},
        {"heard island", "1111011"},
        {"howland island", "1111011"},
        {"indian ocean", "1001101"},
        {"jarvis island", "1111011"},
        {"juan de nova", "1111011"},
        {"kazakh", "1111011"},
        {"kingman", "1111011"},
        {"navassa", "1111011"},
        {"pacific", "1001101"},
        {"palmyra", "1111011"},
        {"world", "1101111"},
    };
    std::string mask = "1111111";
    if (title.find("Arctic Ocean") != std::string::npos) mask = "1001101";
    const std::string low = lower(title);
    for (const auto& [key, value] : rows)
        if (low.find(key) != std::string::npos) mask = value;
    return mask;
}

ElementFile parse_element_file(std::string_view bytes, bool read_topics) {
    ElementFile ef;
    ef.present = !bytes.empty();
    StringLineSource src{std::string(bytes)};
    std::string line;
    if (!src.next(ef.count_line) || ef.count_line.empty()) return ef;
    auto read_topics_from = [&](bool have_line) {
        if (!read_topics) return;
        while (have_line || src.next(line)) {
            have_line = false;
            if (line.empty() || line[0] != '#') break;
            std::string topic = line.substr(1);
            if (lower(line).find("(atlas)") != std::string::npos) ef.atlas = true;
            if (lower(trim_blanks(topic)) != "football") ef.topics.push_back(topic);
        }
    };
    if (ef.count_line[0] == '#') {
        ef.topics_only = true;
        line = ef.count_line;
        read_topics_from(true);
        return ef;
    }
    ef.count_is_number = rt::IsNumeric(ef.count_line);
    if (ef.count_is_number) {
        double v = rt::Val(ef.count_line);
        if (v > 32767 || v < -32768) {
            ef.count_is_number = false;  // does not fit the 16-bit count
        } else {
            ef.count = int32_t(v < 0 ? v - 0.5 : v + 0.5);
        }
    }
    int32_t n = ef.count_is_number ? std::min(ef.count, 501) : 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!src.next(line)) break;
        auto f = split_fields(line, 3);
        ef.elements.push_back({lower(f[0]), lower(f[1]), replace_every(f[2], "--", "\x97")});
    }
    read_topics_from(false);
    return ef;
}

std::string see_also_block(const std::vector<std::string>& sorted_topics) {
    if (sorted_topics.empty()) return {};
    std::string block = "\\p\\i\\BSee Also:\\b\\p";
    for (size_t i = 0; i < sorted_topics.size(); ++i) {
        block += "\\J" + sorted_topics[i] + "\\j\\p";
        if (i == 25 && sorted_topics.size() > 26) {
            block += "\\B\\JClick here for even more related topics...\\j\\n\\p";
            break;
        }
    }
    return block;
}

void add_recent_page(std::vector<std::string>& recent, const std::string& title) {
    recent.resize(100);
    if (!recent[99].empty()) {
        recent.erase(recent.begin());
        recent.emplace_back();
    }
    for (auto& entry : recent)
        if (entry.empty()) {
            entry = title;
            return;
        }
}

}  // namespace viewer
