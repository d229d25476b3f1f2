// Fuzz target of the chapter-file rewrites: the input's first two bytes choose the command,
// the section and the page; the rest is a chapter file. Every pass ends, and the lines before
// and after the section acted on come out byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "authoring/chapter_file.h"

namespace {

using authoring::Lines;

// The lines before the first and after the last line of `section`.
std::pair<Lines, Lines> outside(const Lines& lines, int section) {
    auto info = authoring::classify(lines);
    size_t first = lines.size(), last = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (info[i].section == section) {
            first = std::min(first, i);
            last = i;
        }
    if (first == lines.size()) return {lines, {}};
    return {Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first)),
            Lines(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, lines.end())};
}

bool starts_with(const Lines& a, const Lines& prefix) {
    return a.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), a.begin());
}
bool ends_with(const Lines& a, const Lines& suffix) {
    return a.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), a.rbegin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int command = data[0] % 4;
    const int section = 1 + (data[1] >> 4) % 4;
    const long page = 1 + data[1] % 8;
    const Lines lines =
        authoring::split_lines(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    const auto [before, after] = outside(lines, section);
    Lines out;
    if (command == 3) {
        auto r = authoring::replace_page_text(lines, section, page, "edited\r\ntext");
        if (!r) return 0;
        out = *r;
    } else {
        authoring::StepPass pass;
        pass.section = section;
        pass.page = page;
        pass.page_count = page + 1;
        pass.action = command == 0   ? authoring::StepAction::Insert
                      : command == 1 ? authoring::StepAction::Remove
                                     : authoring::StepAction::Rename;
        pass.lines_before = {"\"New\"," + std::to_string(page) + ",0,a,0", "#"};
        pass.header = "\"Renamed\"," + std::to_string(page) + ",0,0,0";
        authoring::StepResult r = authoring::step_pass(lines, pass);
        if (!r.header_found) {
            if (!r.lines.empty()) std::abort();
            return 0;
        }
        out = r.lines;
    }
    if (!starts_with(out, before) || !ends_with(out, after)) std::abort();
    // The chapter manager's section changes end too.
    (void)authoring::insert_section(lines, section);
    (void)authoring::remove_section(lines, section);
    // Closing the pages that a reader's test ends early (here every line that opens with a
    // quote, after a short line or not, and every line of a blank and "#" at it) ends, and
    // changes or adds one line per page closed.
    Lines closed_lines = lines;
    const size_t closed = authoring::close_pages(closed_lines, [&](size_t i, bool after_text) {
        if (lines[i] == " #") return authoring::EarlyEnd::DamagedLine;
        if (!lines[i].starts_with('"')) return authoring::EarlyEnd::None;
        return after_text && lines[i - 1].size() <= 1 ? authoring::EarlyEnd::BeforeDamagedLine
                                                      : authoring::EarlyEnd::Before;
    });
    if (closed_lines.size() < lines.size() || closed_lines.size() > lines.size() + closed) std::abort();
    return 0;
}
