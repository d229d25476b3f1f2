#include "authoring/chapter_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iterator>

namespace authoring {

namespace {

constexpr std::string_view kSectionEnd = "!,!,!,!,!";
constexpr std::string_view kSampleText = "  This is some sample text for the new section.";

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "<digits>,..." : the page-count line's form.
std::optional<long> count_of(std::string_view line) {
    size_t comma = line.find(',');
    if (comma == std::string_view::npos || !all_digits(line.substr(0, comma))) return std::nullopt;
    long n = 0;
    auto r = std::from_chars(line.data(), line.data() + comma, n);
    if (r.ec != std::errc()) return std::nullopt;
    return n;
}

// Where ",<page>," follows a double quote: the position of that comma, or npos.
size_t header_key_at(std::string_view line, long page) {
    const std::string key = "\"," + std::to_string(page) + ",";
    size_t at = line.find(key);
    return at == std::string_view::npos ? at : at + 1;
}

}  // namespace

// Calls f(start, length) for each line of the text (ended by CR LF, CR or LF). The ends are
// found with memchr, a chapter file being megabytes of long lines.
template <class F>
void for_each_line(std::string_view text, F&& f) {
    const size_t n = text.size();
    // The next place of c at or after `from`, or n.
    auto next = [&](char c, size_t from) {
        const void* at = from < n ? std::memchr(text.data() + from, c, n - from) : nullptr;
        return at ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : n;
    };
    size_t start = 0, cr = next('\r', 0), lf = next('\n', 0);
    while (start < n) {
        if (cr < start) cr = next('\r', start);
        if (lf < start) lf = next('\n', start);
        size_t i = std::min(cr, lf);
        if (i == n) break;
        f(start, i - start);
        if (i == cr && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) f(start, n - start);
}

Lines split_lines(std::string_view text) {
    Lines out;
    for_each_line(text, [&](size_t start, size_t length) { out.emplace_back(text.substr(start, length)); });
    return out;
}

std::vector<long> line_offsets(std::string_view text) {
    std::vector<long> out;
    for_each_line(text, [&](size_t start, size_t) { out.push_back(static_cast<long>(start) + 1); });
    return out;
}

std::string join_lines(const Lines& lines) {
    std::string out;
    join_lines(lines, out);
    return out;
}

void join_lines(const Lines& lines, std::string& out) {
    size_t size = 0;
    for (const std::string& l : lines) size += l.size() + 2;
    out.clear();
    out.reserve(size);
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
}

Lines LineStore::split(std::string_view text) {
    const size_t in_place = std::string().capacity();
    spare_.clear();
    for (std::string& l : given_back_)
        if (l.capacity() > in_place) spare_.push_back(std::move(l));
    std::sort(spare_.begin(), spare_.end(),
              [](const std::string& a, const std::string& b) { return a.capacity() < b.capacity(); });
    capacity_.clear();
    for (const std::string& l : spare_) capacity_.push_back(l.capacity());
    untaken_.resize(spare_.size() + 1);
    for (size_t i = 0; i < untaken_.size(); ++i) untaken_[i] = i;
    // The first string from i on not taken yet (spare_.size() when none is left), the way
    // there shortened for the next look.
    auto first_untaken = [&](size_t i) {
        while (untaken_[i] != i) i = untaken_[i] = untaken_[untaken_[i]];
        return i;
    };
    Lines lines = std::move(given_back_);
    lines.clear();
    for_each_line(text, [&](size_t start, size_t length) {
        const std::string_view line = text.substr(start, length);
        if (length > in_place) {
            const auto fits = std::lower_bound(capacity_.begin(), capacity_.end(), length);
            const size_t i = first_untaken(static_cast<size_t>(fits - capacity_.begin()));
            if (i < spare_.size()) {
                spare_[i].assign(line);
                lines.push_back(std::move(spare_[i]));
                untaken_[i] = i + 1;
                return;
            }
        }
        lines.emplace_back(line);
    });
    spare_.clear();  // the strings no line took
    given_back_ = {};
    return lines;
}

void LineStore::give_back(Lines&& lines) {
    given_back_ = std::move(lines);
}

std::optional<int> marker_number(std::string_view line) {
    if (line.size() < 2 || line.back() != '#') return std::nullopt;
    std::string_view digits = line.substr(0, line.size() - 1);
    if (!all_digits(digits) || digits.size() > 6) return std::nullopt;
    int n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}

std::vector<LineInfo> classify(const Lines& lines, const EarlyPageEnd& early_end) {
    enum class Expect { Marker, Count, Header, Text };
    std::vector<LineInfo> info(lines.size());
    Expect expect = Expect::Marker;
    int section = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        LineKind kind = LineKind::Other;
        switch (expect) {
            case Expect::Marker:
                if (auto n = marker_number(l)) {
                    section = *n;
                    kind = LineKind::Marker;
                    expect = Expect::Count;
                }
                break;
            case Expect::Count:
                if (count_of(l)) {
                    kind = LineKind::PageCount;
                    expect = Expect::Header;
                    break;
                }
                [[fallthrough]];
            case Expect::Header:
                if (l == kSectionEnd) {
                    kind = LineKind::SectionEnd;
                    expect = Expect::Marker;
                } else if (l == "#") {
                    kind = LineKind::PageEnd;  // a page without a header line
                    expect = Expect::Header;
                } else {
                    kind = LineKind::Header;
                    expect = Expect::Text;
                }
                break;
            case Expect::Text:
                if (l == "#") {
                    kind = LineKind::PageEnd;
                    expect = Expect::Header;
                    break;
                }
                const bool after_text = info[i - 1].kind == LineKind::Text;
                const EarlyEnd end = early_end ? early_end(i, after_text) : EarlyEnd::None;
                if (end == EarlyEnd::DamagedLine) {
                    kind = LineKind::PageEnd;
                    expect = Expect::Header;
                    break;
                }
                if (viewer::ends_before(end)) {
                    // The page ends before this line: the next page's header or the section's end.
                    if (end == EarlyEnd::BeforeDamagedLine && after_text)
                        info[i - 1].kind = LineKind::PageEnd;
                    const bool section_end = l == kSectionEnd;
                    kind = section_end ? LineKind::SectionEnd : LineKind::Header;
                    expect = section_end ? Expect::Marker : Expect::Text;
                    break;
                }
                kind = LineKind::Text;
                break;
        }
        info[i] = {kind, section};
    }
    return info;
}

size_t close_pages(Lines& lines, const EarlyPageEnd& early_end) {
    const std::vector<LineInfo> info = classify(lines, early_end);
    // Whether line i is a damaged end line, or a header or section end straight after a page's
    // header or text (the page's "#" line lost): each closes a page.
    auto damaged_end = [&](size_t i) { return info[i].kind == LineKind::PageEnd && lines[i] != "#"; };
    auto lost_end = [&](size_t i) {
        const LineKind kind = info[i].kind;
        return (kind == LineKind::Header || kind == LineKind::SectionEnd) && i > 0 &&
               (info[i - 1].kind == LineKind::Header || info[i - 1].kind == LineKind::Text);
    };
    size_t closed = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (damaged_end(i) || lost_end(i)) ++closed;
    if (closed == 0) return 0;  // a sound file stays as it is, uncopied
    Lines out;
    out.reserve(lines.size() + closed);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (damaged_end(i)) {
            out.emplace_back("#");
            continue;
        }
        if (lost_end(i)) out.emplace_back("#");
        out.push_back(std::move(lines[i]));
    }
    lines = std::move(out);
    return closed;
}

bool holds_header_key(std::string_view line, long page) {
    return header_key_at(line, page) != std::string_view::npos;
}

std::string renumber_header(std::string_view line, long from, long to) {
    size_t at = header_key_at(line, from);
    if (at == std::string_view::npos) return std::string(line);
    const size_t number_length = std::to_string(from).size();
    return std::string(line.substr(0, at + 1)) + std::to_string(to) +
           std::string(line.substr(at + 1 + number_length));
}

std::string header_title(std::string_view line) {
    size_t open = line.find('"');
    if (open == std::string_view::npos) return {};
    size_t close = line.find("\",", open + 1);
    if (close == std::string_view::npos) close = line.rfind('"');
    if (close == std::string_view::npos || close <= open) return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

std::optional<PageSpan> find_page(const Lines& lines, const std::vector<LineInfo>& info, int section,
                                  long page) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (info[i].kind != LineKind::Header || info[i].section != section ||
            !holds_header_key(lines[i], page))
            continue;
        PageSpan span{i, lines.size()};
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (info[j].kind == LineKind::PageEnd) {
                span.end = j;
                break;
            }
        return span;
    }
    return std::nullopt;
}

std::string page_text(const Lines& lines, const PageSpan& span) {
    std::string out;
    for (size_t i = span.header + 1; i < span.end && i < lines.size(); ++i) {
        if (i > span.header + 1) out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::optional<Lines> replace_page_text(Lines lines, int section, long page, std::string_view text) {
    const std::vector<LineInfo> info = classify(lines);
    auto span = find_page(lines, info, section, page);
    if (!span) return std::nullopt;
    // The edited text goes in as typed: its own line breaks make its lines.
    std::string body(text);
    body += "\r\n#\r\n";
    Lines edited = split_lines(body);
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(span->header) + 1;
    const auto after =
        span->end < lines.size() ? lines.begin() + static_cast<std::ptrdiff_t>(span->end) + 1 : lines.end();
    const auto at = lines.erase(first, after);
    lines.insert(at, std::make_move_iterator(edited.begin()), std::make_move_iterator(edited.end()));
    return lines;
}

StepResult step_pass(Lines lines, const StepPass& pass) {
    const std::vector<LineInfo> info = classify(lines);
    StepResult result;
    result.page_count = pass.page_count;
    // A page removed must end with its "#": a page that runs to the end of the file would
    // take the rest of the file with it.
    if (pass.action == StepAction::Remove) {
        auto span = find_page(lines, info, pass.section, pass.page);
        if (!span || span->end >= lines.size()) return result;
    }
    result.lines.reserve(lines.size() + pass.lines_before.size() + 1);
    const int delta = pass.action == StepAction::Insert ? 1 : pass.action == StepAction::Remove ? -1 : 0;
    bool dropping = false;
    constexpr size_t npos = static_cast<size_t>(-1);
    size_t count_at = npos;
    long running = 0;  // the next page to renumber once the page acted on is handled
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const LineInfo& li = info[i];
        if (dropping) {
            if (li.kind == LineKind::PageEnd) dropping = false;
            continue;
        }
        if (li.section == pass.section) {
            if (!result.header_found && li.kind == LineKind::Header && holds_header_key(line, pass.page)) {
                result.header_found = true;
                switch (pass.action) {
                    case StepAction::Insert:
                        result.lines.insert(result.lines.end(), pass.lines_before.begin(),
                                            pass.lines_before.end());
                        result.lines.push_back(renumber_header(line, pass.page, pass.page + 1));
                        running = pass.page + 1;
                        break;
                    case StepAction::Remove:
                        dropping = true;
                        running = pass.page + 1;
                        break;
                    case StepAction::Rename:
                        result.lines.push_back(pass.header);
                        break;
                }
                continue;
            }
            if (li.kind == LineKind::PageCount && count_at == npos && delta != 0 && pass.update_count) {
                count_at = result.lines.size();  // written once the pass knows the new count
                result.lines.push_back(std::move(line));
                continue;
            }
            if (running > 0 && li.kind == LineKind::Header && holds_header_key(line, running)) {
                result.lines.push_back(renumber_header(line, running, running + delta));
                ++running;
                continue;
            }
        }
        result.lines.push_back(std::move(line));
    }
    if (!result.header_found) {
        result.lines.clear();
        return result;
    }
    // The page-count line says how many pages the section now holds, whatever it said before.
    if (count_at != npos) {
        result.page_count = pages_in_section(result.lines, pass.section);
        const std::string& old = result.lines[count_at];
        result.lines[count_at] = std::to_string(result.page_count) + old.substr(old.find(','));
    }
    return result;
}

long pages_in_section(const Lines& lines, int section) {
    long n = 0;
    const std::vector<LineInfo> info = classify(lines);
    for (const LineInfo& li : info)
        if (li.kind == LineKind::Header && li.section == section) ++n;
    return n;
}

std::optional<Lines> page_lines(const Lines& lines, int section, long page) {
    const std::vector<LineInfo> info = classify(lines);
    auto span = find_page(lines, info, section, page);
    if (!span || span->end >= lines.size()) return std::nullopt;
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                 lines.begin() + static_cast<std::ptrdiff_t>(span->end) + 1);
}

Lines new_section_lines(int number, std::string_view header_tail) {
    return {std::to_string(number) + "#", "1,0", "\"New Section\"" + std::string(header_tail),
            std::string(kSampleText),     "#",   std::string(kSectionEnd)};
}

Lines insert_section(const Lines& lines, int n) {
    const std::vector<LineInfo> info = classify(lines);
    Lines out;
    out.reserve(lines.size() + 7);
    bool placed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (info[i].kind == LineKind::Marker) {
            int m = info[i].section;
            if (m == n && !placed) {
                Lines added = new_section_lines(n, ",1,0,0,0");
                out.insert(out.end(), added.begin(), added.end());
                out.push_back(std::to_string(n + 1) + "#");
                placed = true;
                continue;
            }
            if (m > n) {
                out.push_back(std::to_string(m + 1) + "#");
                continue;
            }
        }
        out.push_back(lines[i]);
    }
    if (!placed) {
        Lines added = new_section_lines(n, ",1,temp.bmp,a,0");
        out.insert(out.end(), added.begin(), added.end());
    }
    return out;
}

Lines remove_section(const Lines& lines, int n) {
    const std::vector<LineInfo> info = classify(lines);
    enum class Mode { Copy, Drop, Renumber } mode = Mode::Copy;
    Lines out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool marker = info[i].kind == LineKind::Marker;
        if (marker && info[i].section == n) mode = Mode::Drop;
        if (marker && info[i].section == n + 1 && mode == Mode::Drop) mode = Mode::Renumber;
        switch (mode) {
            case Mode::Copy:
                out.push_back(lines[i]);
                break;
            case Mode::Drop:
                break;
            case Mode::Renumber:
                out.push_back(marker ? std::to_string(info[i].section - 1) + "#" : lines[i]);
                break;
        }
    }
    return out;
}

}  // namespace authoring
