// The chapter file as the authoring commands rewrite it: lines ended by CR LF; each section
// opens with its marker "<section>#", then its page-count line "<pages>,0", then per page a
// header line ("<title>",<page>,<picture>,<layout>,<media>), its text lines and a line "#";
// the line "!,!,!,!,!" ends the section.
//
// The rewrites work on whole files held as lines. A line is taken for a marker, a page-count
// line or a header only at its place in that structure, so text lines that merely look like
// one ("3#", a quoted line holding ",2,") are copied as text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/page_text.h"

namespace authoring {

using Lines = std::vector<std::string>;

// The lines of a text (CR LF, LF or a lone CR end a line); a final line end adds no line.
Lines split_lines(std::string_view text);
// The 1-based byte position of each line of the text (as split_lines splits it).
std::vector<long> line_offsets(std::string_view text);
// Every line followed by CR LF.
std::string join_lines(const Lines& lines);
// The same into `out`, in the memory it holds when that is enough.
void join_lines(const Lines& lines, std::string& out);

// Lines split from texts again and again (a chapter file at every step command), each time in
// the memory of the lines given back before: a file read as long as before takes no new
// memory for its lines, and gives none back.
class LineStore {
  public:
    // The lines of `text`, as split_lines gives them. A line longer than a string holds in
    // place takes the string given back with the least memory that holds it, else memory of
    // its own.
    Lines split(std::string_view text);
    // Lines no longer needed: their strings and their list serve the next split.
    void give_back(Lines&& lines);

  private:
    Lines given_back_;
    std::vector<std::string> spare_;  // those with memory of their own, the least first
    std::vector<size_t> capacity_;    // their memory, in the same order
    std::vector<size_t> untaken_;     // from each, the first not taken yet
};

enum class LineKind {
    Marker,      // "<n>#" at the start of the file or after a section's end
    PageCount,   // the line after a marker that begins with a number and a comma
    Header,      // the first line of a page
    Text,        // a page's text
    PageEnd,     // "#" closing a page
    SectionEnd,  // "!,!,!,!,!"
    Other,       // anything between a section's end and the next marker
};

struct LineInfo {
    LineKind kind = LineKind::Other;
    int section = 0;  // the section the line belongs to (the marker's number), 0 before the first
};

// How a line of a page's text ends the page when no "#" line has ended it (that line damaged
// or lost), as the program's page readers find it (viewer::ends_page_early): not at all, at
// the line, which is the damaged "#" line, before the line (which opens the next page or ends
// the section), or before it and the line ahead of it, which is the damaged "#" line.
using EarlyEnd = viewer::EarlyEnd;
// Asked for a line of a page's text (not "#"); `after_text`: the line ahead of it is the
// page's text too, not its header.
using EarlyPageEnd = std::function<EarlyEnd(size_t line, bool after_text)>;

// The place of each line in the structure. Without `early_end` only "#" ends a page; with
// it, a line it names ends the page too, and a damaged "#" line is the page's PageEnd.
std::vector<LineInfo> classify(const Lines& lines, const EarlyPageEnd& early_end = {});

// Closes every page of the lines by a "#" line: a damaged "#" line that `early_end` names
// becomes "#", and one goes in before the line that ends a page whose "#" line was lost.
// Returns the number of pages closed so. The rewrites below take pages closed so.
size_t close_pages(Lines& lines, const EarlyPageEnd& early_end);

// The section number of a marker line "<n>#", or nothing.
std::optional<int> marker_number(std::string_view line);
// The line holds ",<page>," directly after a double quote (the closing quote of the title).
bool holds_header_key(std::string_view line, long page);
// The header line with its page number changed: everything up to the comma after the title
// and everything after the number is kept.
std::string renumber_header(std::string_view line, long from, long to);
// The title of a header line: the text between the first double quote and the quote before
// the page number ("" when the line has none).
std::string header_title(std::string_view line);

// A page of a section: the index of its header line and of its closing "#" (the number of
// lines when the page runs to the end of the file).
struct PageSpan {
    size_t header = 0;
    size_t end = 0;
};
std::optional<PageSpan> find_page(const Lines& lines, const std::vector<LineInfo>& info, int section,
                                  long page);
// The page's text lines as the file holds them, joined by CR LF.
std::string page_text(const Lines& lines, const PageSpan& span);

// The page's text replaced by `text` (kept as it is, its own line breaks included) and a
// closing "#". Nothing when the section has no header for the page. The lines move into the
// result, uncopied.
std::optional<Lines> replace_page_text(Lines lines, int section, long page, std::string_view text);

// The step rewrite pass over one section. The first header of the page acted on is
// replaced, removed or preceded by new lines; the page-count line is updated; the headers of
// the pages after it are renumbered in order. The lines move into the result, uncopied.
enum class StepAction {
    Insert,  // `lines_before` (a whole page) go before the page, which becomes page + 1
    Remove,  // the page's header up to and including its "#" are dropped
    Rename,  // the header becomes `header`; nothing is renumbered
};
struct StepPass {
    int section = 1;
    long page = 1;
    long page_count = 1;
    StepAction action = StepAction::Rename;
    bool update_count = true;  // a move leaves the page-count line as it is
    Lines lines_before;        // Insert
    std::string header;        // Rename
};
struct StepResult {
    Lines lines;
    bool header_found = false;
    long page_count = 0;  // after the pass
};
StepResult step_pass(Lines lines, const StepPass& pass);

// The number of pages (header lines) of a section.
long pages_in_section(const Lines& lines, int section);

// The lines of the page in the pass's numbering (header to "#"), for a move.
std::optional<Lines> page_lines(const Lines& lines, int section, long page);

// The lines that the chapter manager writes for a new section.
Lines new_section_lines(int number, std::string_view header_tail);

// Add Section: a section inserted as number `n` (or appended when the file has no marker n);
// the later markers are raised by one.
Lines insert_section(const Lines& lines, int n);
// Remove Section: section `n` dropped (to the end of the file when it is the last one); the
// later markers are lowered by one.
Lines remove_section(const Lines& lines, int n);

}  // namespace authoring
