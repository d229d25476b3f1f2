// The page display's text work: the page header, the page's lines with their field codes,
// the fixed corrections, the heading line and the search-term marks, the update text, the
// project text, the atlas mask, the page element file and the "See Also" block. Each is a
// fixed, ordered list of text steps over whole texts; none keeps state of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace viewer {

// ---- Text helpers -----------------------------------------------------------------------

// Every occurrence of `find` (exact case) replaced by `replacement`, over the whole text;
// inserted text is not searched again.
std::string replace_every(std::string_view text, std::string_view find, std::string_view replacement);
// As replace_every, but an occurrence directly followed by a decimal digit is kept
// ("1/25" keeps its "1/2" while "1/2 mile" gets its fraction).
std::string replace_unless_digit(std::string_view text, std::string_view find, std::string_view replacement);
// An ASCII letter or digit.
bool is_word_char(char c);

// ---- Comma-delimited fields ---------------------------------------------------------------

// The fields of one line read as comma-delimited text: blanks before a field are skipped;
// a field that begins with a double quote runs to the next double quote (a missing closing
// quote runs to the line's end), the rest up to the comma is dropped; any other field runs
// to the next comma without its trailing blanks. At most `max_fields` fields; missing
// fields are empty.
std::vector<std::string> split_fields(std::string_view line, size_t max_fields);

// The page header: title, page number (as written), picture, layout field, media file.
struct PageHeader {
    std::string title;
    std::string page;
    std::string picture;
    std::string layout;
    std::string media;
};
PageHeader parse_header(std::string_view line);
// A page's header line as the chapter file writes it: the title in double quotes directly
// followed by a comma, then the page number (a whole number), the picture file, the layout
// letter or word (no blanks) and the media file, and nothing more; or the section's end
// marker "!,!,!,!,!".
bool is_page_header(std::string_view line);
// A line that the page display reads as a header where the index says a page starts: text
// without control characters that opens with a double quote (the title), or with "!,". Its
// fields are read as they stand; other bytes there (an emptied file, a picture in its place)
// hold no page.
bool opens_as_page_header(std::string_view line);
// The page number as a whole number, or 0 when the field is no number.
int32_t header_page_number(std::string_view field);

// ---- Where a page ends -----------------------------------------------------------------------

// The title index's page starts in the source a page is read from: whether the index places
// the page titled `title` (as a header line holds it) at a position from `from` up to `to` - 1
// (1-based byte positions of the source).
using IndexedPageStarts = std::function<bool(std::string_view title, int64_t from, int64_t to)>;

// A line of a page as its reader has it: the line and the position of its first byte.
struct PageLine {
    std::string_view text;
    int64_t from = 0;
};

// How a line read after a page's header, where no "#" line has ended the page yet, ends it.
enum class EarlyEnd {
    None,               // the line is the page's text (or its "#" line)
    DamagedLine,        // the line is the page's end line, damaged: it reads as "#" only once the
                        // blanks before it go, as the page display reads its lines
    Before,             // the page ends before the line: the next page's header or the section's end
    BeforeDamagedLine,  // the same, and the page's line before it is the damaged "#" line itself
};
// How a line, standing from position `from` up to `to` (past its line end), ends the page
// when the page's "#" line is damaged or lost. A line that reads as "#" once up to three
// blanks before it go is that line, damaged. The page ends before the section's end marker, and
// before the next page's header where the title index places the page of that title: at the
// line's first byte, further in on a line of a header's whole form (a "#" line emptied or
// removed moves the header back by the bytes it lost), or on the page's line before it, the
// `previous` one (a "#" line that gained bytes moves the header on by as many; the line
// before then stands where the "#" line stood, and is that line, whatever it holds). Before a
// line that ends the page, a previous line of at most one character (blanks before it aside)
// is the damaged "#" line as well. Any other line is the page's text, whatever its form; a
// source without an index (an update article) ends its pages at "#" and the end marker
// alone. Every reader of a page's lines ends the page by this test.
EarlyEnd ends_page_early(std::string_view line, int64_t from, int64_t to,
                         const std::optional<PageLine>& previous, const IndexedPageStarts& indexed);
// Whether an EarlyEnd ends the page before the line.
inline bool ends_before(EarlyEnd end) {
    return end == EarlyEnd::Before || end == EarlyEnd::BeforeDamagedLine;
}

// ends_page_early over a page's lines as they are read, one after another: each line asked is
// the previous line of the next one, unless the page ends before it. The test keeps its own
// copy of the index's answer, so one made from a temporary stays whole (the program's holds
// only a chapter number, and is copied without allocating).
class PageEndTest {
  public:
    explicit PageEndTest(IndexedPageStarts indexed) : indexed_(std::move(indexed)) {}
    EarlyEnd line(std::string_view line, int64_t from, int64_t to);
    // Where the previous line starts (0 before the page's first line).
    int64_t previous_from() const { return previous_from_; }

  private:
    IndexedPageStarts indexed_;
    std::string previous_;
    int64_t previous_from_ = 0;
};

// ---- The page's lines ----------------------------------------------------------------------

// Where the page's lines come from: one line at a time, with the look-ahead of the date runs
// and of the continuation test. Every read stops at the end of the source.
class LineSource {
  public:
    virtual ~LineSource() = default;
    // The next line without its line end; false at the end of the source.
    virtual bool next(std::string& line) = 0;
    virtual int64_t tell() = 0;
    virtual void seek(int64_t position) = 0;
};

// A LineSource over a text in memory (the byte position counts from 1).
class StringLineSource : public LineSource {
  public:
    explicit StringLineSource(std::string text, int64_t start = 1)
        : text_(std::move(text)), pos_(start - 1) {}
    bool next(std::string& line) override;
    int64_t tell() override { return int64_t(pos_) + 1; }
    void seek(int64_t position) override { pos_ = position < 1 ? 0 : size_t(position - 1); }

  private:
    std::string text_;
    size_t pos_;
};

// What the page's lines are read with.
struct TextReadContext {
    int32_t chapter = 0;       // CurrentChapter
    bool new_page = true;      // PageShowMode 0
    bool title_empty = false;  // PageTitle "" on a new page: the lines are skipped
    std::string title;         // PageTitle, for the continuation test
    std::string birth_text;    // BirthText carried from an earlier DT1 line
    std::string coordinate1;   // CoordinateText1 as it was
    std::string coordinate2;   // CoordinateText2 as it was
    std::string picture;       // PictureFile as read from the header
    bool source_drawn = true;  // a source-work line is made (nothing prints, no project is open)
    // The title index's page starts in the source (positions as `tell` gives them), for
    // ends_page_early; none for a source without an index (an update article).
    IndexedPageStarts indexed_page_starts;
};

// What reading the page's lines gives.
struct PageLines {
    std::string text;     // the lines, each with CR LF, field codes turned into labels
    std::string picture;  // PictureFile ("achart.cht" / "atable.tbl" for a block)
    bool plain_line_seen = false;
    std::string heading_suffix;  // " - (1)" when the next page continues this one
    std::string source_line;     // the source-work line of a chapter-2 entry ("" when none)
    std::string birth_text;
    std::string coordinate1;
    std::string coordinate2;
    bool coordinates_read = false;  // the page has a coordinate field of its own
    bool end_line_damaged = false;  // the page's "#" line is damaged or lost
};

// Reads the page's lines up to the line "#" (or the end of the source, the last line
// included) and leaves the source after the "#" line. A page whose "#" line is damaged ends
// at it when it reads as "#" with blanks before it, else before the line that ends_page_early
// finds (the next page's header or the section's end marker), which is left to be read, and
// without the damaged "#" line itself.
PageLines read_page_lines(LineSource& src, const TextReadContext& ctx, const std::string& program_title,
                          int32_t current_page);

// The source work named by a "BK" code (the text after "BK ", lower-cased).
std::string source_work(std::string code, const std::string& program_title, int32_t current_page);

// The fixed page texts, after the lines are read: the "jinja" entry, the introduction of
// chapter 2's first page, the edition names of chapter 1.
void apply_fixed_texts(std::string& text, int32_t chapter, int32_t page, const std::string& title,
                       const std::string& program_title);

// ---- Corrections and the hint line -----------------------------------------------------------

// The 44 ordered corrections of a page's text.
std::string correct_text(std::string text, int32_t chapter, const std::string& title);
// The hint line that closes the page ("" when none).
std::string choose_footer(int32_t chapter, int32_t section, int64_t page, int64_t page_count, bool project);

// ---- Heading and search marks --------------------------------------------------------------------

// Marks the words of the search terms in the page text (the heading line is skipped):
// "\2\B" word "\c\b". Hits inside words count only with `inside_words`.
std::string highlight_text(std::string text, size_t title_length, const std::vector<std::string>& terms,
                           bool inside_words);
// Marks the words of the terms in a caption: "\1\B" word "\c\b"; true when one was marked.
bool highlight_caption(std::string& caption, const std::vector<std::string>& terms);
// The text as it was before highlight_text marked it: each "\2\B" word "\c\b" it inserted
// gives back the word (a word marked by two terms loses both marks); other codes stay.
std::string remove_search_marks(std::string text);

// ---- Update text, project text, atlas mask ------------------------------------------------------

// The update text joined to the page text (a placeholder page gives way to it).
std::string merge_update_text(const std::string& page_text, const std::string& update);
// The availability mask of an atlas page's seven topic buttons.
std::string atlas_mask(const std::string& title);

// ---- Page element file ------------------------------------------------------------------------------

struct ElementFile {
    bool present = false;                              // the file exists and is not empty
    std::string count_line;                            // its first line
    bool topics_only = false;                          // the file begins with a related-topic line
    bool count_is_number = false;                      // the count line reads as a number
    int32_t count = 0;                                 // its value
    std::vector<std::array<std::string, 3>> elements;  // element file, media file (lower case), caption
    std::vector<std::string> topics;                   // related topics, "football" dropped
    bool atlas = false;                                // a topic line holds "(atlas)"
};
// Reads the page element file's text; with `read_topics` false the topic lines are left.
ElementFile parse_element_file(std::string_view bytes, bool read_topics);

// The "See Also" block of the sorted related topics ("" when none).
std::string see_also_block(const std::vector<std::string>& sorted_topics);

// ---- Recent pages ----------------------------------------------------------------------------------------

// Adds a title to a list of 100 recent titles: a full list drops its oldest entry first.
void add_recent_page(std::vector<std::string>& recent, const std::string& title);

}  // namespace viewer
