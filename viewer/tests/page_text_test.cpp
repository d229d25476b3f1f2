// The page display's text steps: the corrections, the field codes, the heading marks, the
// update text, the atlas mask, the element file and the "See Also" block.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "viewer/page_text.h"

using namespace viewer;

namespace {

const std::string CRLF = "\r\n";

std::string lines_of(const std::string& body, int32_t chapter = 1, const std::string& title = "Page",
                     PageLines* out = nullptr) {
    StringLineSource src(body);
    TextReadContext ctx;
    ctx.chapter = chapter;
    ctx.title = title;
    PageLines r = read_page_lines(src, ctx, "Tolvar Encyclopedia 99", 2);
    if (out) *out = r;
    return r.text;
}

}  // namespace

TEST(Corrections, RowsInOrder) {
    struct Case {
        int32_t chapter;
        std::string title, in, out;
    } cases[] = {
        {1, "T", "end." + CRLF + CRLF, "end.\\p"},
        {1, "T", "end." + CRLF + CRLF + CRLF, "end.\\p\\p"},
        {1, "T", "1/2 mile and 1/25 inch", "\xBD mile and 1/25 inch"},
        {1, "T", "1/25 inch and 1/2 mile", "1/25 inch and \xBD mile"},
        {1, "T", "3/4 and 1/4", "\xBE and \xBC"},
        {2, "T", "River Nile", "R Nile"},
        {3, "T", "River Nile", "River Nile"},
        {1, "T", "pop (1990) 5,000; area 300 sq km", "\\BPopulation:\\b (1990) 5,000; \\BArea:\\b 300 sq km"},
        {1, "Black bear", "a \\JBlack bear\\j b", "a \\IBlack bear\\i b"},
        {1, "Black bear", "a \\Jblack bear\\j b", "a Black bear b"},
        {1, "Black bear", "a \\JBlack Bear\\j b", "a Black bear b"},
        {1, "Black bear", "a \\JBLACK BEAR\\j b", "a \\JBLACK BEAR\\j b"},
        {1, "New York", "a \\JNew york\\j b", "a New york b"},
        {1, "T", "see (\\Jmammal\\j), then", "see \\J(mammal),\\j then"},
        {1, "T", "a\xBF\\Jlink\\j", "a \\Jlink\\j"},
        {23, "T", "\\JDownload \\JInternet\\j Updates\\j", "\\JDownload Internet Updates\\j"},
        {22, "T", "\\JDownload \\JInternet\\j Updates\\j", "\\JDownload \\JInternet\\j Updates\\j"},
        {31, "T", "Neutrinos Have a Cycle Too.", "Neutrinos Have a Cycle Too.."},
        {31, "T", "Breast Cancer \"Gene\" Not Such A Sure Sign", "Breast Cancer Genes"},
        {1, "T", "a--b\xAC  ",
         "a\x97"
         "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(correct_text(c.in, c.chapter, c.title), c.out) << c.in;
}

TEST(Corrections, CoverTheWholeTextPastThe16BitLimit) {
    std::string text(40000, 'x');
    text += CRLF + "1/2 mile";
    std::string out = correct_text(text, 1, "T");
    EXPECT_EQ(out.substr(40000), "\\p\xBD mile");
}

TEST(Footer, HintLines) {
    EXPECT_EQ(choose_footer(1, 1, 2, 5, false),
              "\\p\\BClick on \\JNext Page\\j to move on, or on \\JContents\\j to start viewing the CD.");
    EXPECT_EQ(choose_footer(1, 1, 5, 5, false),
              "\\p\\BClick on \\JBack\\j to go back, or on \\JContents\\j to select a section.");
    EXPECT_EQ(choose_footer(6, 2, 1, 1, false),
              "\\p\\BClick on \\JBack\\j to go back, or on \\JContents\\j to select a new section.");
    EXPECT_EQ(choose_footer(6, 2, 1, 4, false),
              "\\p\\BClick on \\JNext Page\\j to start this section, or on \\JContents\\j to select a new "
              "section.");
    EXPECT_EQ(choose_footer(6, 2, 2, 4, false), "\\p\\BClick on \\JNext Page\\j to move on.");
    EXPECT_EQ(choose_footer(6, 2, 2, 4, true), "");
    for (int32_t ch : {2, 3, 4, 5, 25}) EXPECT_EQ(choose_footer(ch, 2, 2, 4, false), "");
}

// One fixture page with every field code.
TEST(FieldCodes, FixturePage) {
    const std::string body = "EN Smith, John" + CRLF + "PN smith" + CRLF + "XE hidden" + CRLF + "DT1 x1901" +
                             CRLF + "DT2 1980" + CRLF + "HS , old history" + CRLF + "DT died young" + CRLF +
                             "SX m" + CRLF + "SX M" + CRLF + "XCY gone" + CRLF + "MEX gone" + CRLF +
                             "CC gone" + CRLF + "NT gone" + CRLF + "BK ambg" + CRLF +
                             "EN see Alpha; 12345 Beta" + CRLF + "    four (r)" + CRLF + "#" + CRLF +
                             "\"Page - (2)\",2,0,a,0" + CRLF;
    PageLines r;
    std::string text = lines_of(body, 2, "Page", &r);
    EXPECT_EQ(text, "\\BSex:\\b \\1\\IMale\\i\\c" + CRLF +
                        "Smith, John\\BPronunciation:\\b \\1\\Ismith\\i\\c\\b" + CRLF +
                        "\\BLife:\\b \\1(1901--1980)\\c\\BHistory:\\b \\1\\Iold history\\i\\c\\b" + CRLF +
                        "\\BLife:\\b \\1\\Idied young\\i\\c" + CRLF + CRLF +
                        "\\BSee:\\b \\JAlpha\\j - \\JBeta\\j\\j" + CRLF + " four \xAE" + CRLF);
    EXPECT_EQ(r.heading_suffix, " - (1)");
    EXPECT_EQ(r.source_line, "Tolvar Encyclopedia 99 - The Thornwick Dictionary of American Biography");
    EXPECT_TRUE(r.plain_line_seen);
}

TEST(FieldCodes, EntryFormsAndCoordinates) {
    PageLines r;
    std::string text = lines_of(
        "EN Sydney 33\xB0S 151\xB0"
        "E, city" +
            CRLF + "EN area 5" + CRLF + "#" + CRLF,
        1, "Page", &r);
    EXPECT_EQ(r.coordinate1, "Sydney");
    EXPECT_EQ(r.coordinate2,
              "33\xB0S 151\xB0"
              "E");
    EXPECT_EQ(text,
              "Sydney 33\xB0S 151\xB0"
              "E, city" +
                  CRLF + CRLF + "\\BArea:\\b  5" + CRLF);
    // Only "BK" on chapter 2 is the source code; elsewhere it is text.
    EXPECT_EQ(lines_of("BK ambg" + CRLF + "#" + CRLF, 3), "BK ambg" + CRLF);
}

TEST(FieldCodes, DateRuns) {
    // A plain DT1 line without DT2 shows nothing; DT1a repeats its birth text later.
    PageLines r;
    EXPECT_EQ(lines_of("DT1 x1900" + CRLF + "text" + CRLF + "DT1a -" + CRLF + "#" + CRLF, 1, "P", &r),
              "text" + CRLF.substr(0, 0) + "\\BLife:\\b \\1(1900-)\\c" + CRLF);
    // A run at the very end of a file without its "#" ends there.
    EXPECT_EQ(lines_of("DT1 x1900" + CRLF + "DT2 1950"), "\\BLife:\\b \\1(1900--1950)\\c" + CRLF);
}

TEST(PageLines, BlanksEndOfFileAndSkippedPages) {
    EXPECT_EQ(lines_of(" a" + CRLF + "  b" + CRLF + "   c" + CRLF + "    d" + CRLF + "#" + CRLF),
              "a" + CRLF + "b" + CRLF + "c" + CRLF + " d" + CRLF);
    // A file whose last "#" is missing keeps its last line.
    EXPECT_EQ(lines_of("one" + CRLF + "last"), "one" + CRLF + "last" + CRLF);
    StringLineSource src("a" + CRLF + "#" + CRLF + "next");
    TextReadContext ctx;
    ctx.title_empty = true;
    EXPECT_EQ(read_page_lines(src, ctx, "", 1).text, "");
    std::string line;
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "next");
    // A pronunciation line keeps its "(r)".
    EXPECT_EQ(lines_of("PN a(r)" + CRLF + "#"), "\\BPronunciation:\\b \\1\\Ia(r)\\i\\c\\b" + CRLF + CRLF);
}

// A page ends at its "#" line. When that line is damaged the page ends before the next page's
// header where the title index says that page starts, or before the section's end marker,
// which is left to be read; a line of at most one character just before it (the damaged "#")
// goes with it. A "#" line emptied or removed moves the header back by the bytes it lost: the
// index's start then lies inside the header line, which ends the page as well. A "#" line
// that gained bytes ("# ", "##", "x#", a line of text) moves the header on: the index's start
// lies in the line before it, which stood where the "#" line stood and is dropped whatever it
// holds. A "#" with blanks before it ends the page where it stands, and is damage too. Every
// other line is the page's text, whatever its form: lines of header form that the index does
// not place there or in the line before included, a quoted line that holds a page start, and
// a quoted line where the index places a page of another title (as it does for the pages
// after one that the authoring kit made longer, until the index is rebuilt).
TEST(PageLines, APageEndsAtItsEndLineOrBeforeTheNextIndexedHeader) {
    const std::string next = "\"Next\",8,0,a,0";
    const std::string voyager =
        "\"Voyager 1\", 1980, flew past Saturn in November, then, left the planets behind for good.";
    struct Case {
        const char* name;
        std::string body, text, left;  // the page's text, and the next line left to read
        bool ended_early;
        // Where the index places the next page: at the first byte of this text in the body
        // (by default the line that is exactly the next page's header; nowhere when absent).
        std::optional<std::string> indexed = std::nullopt;
    } cases[] = {
        {"next page", "a" + CRLF + "c" + CRLF + next + CRLF + "b", "a" + CRLF, next, true},
        {"section end", "a" + CRLF + "ab" + CRLF + "!,!,!,!,!" + CRLF, "a" + CRLF + "ab" + CRLF, "!,!,!,!,!",
         true},
        {"quoted speech", "\"Yes,\" she said." + CRLF + "\"No\", 2 more" + CRLF + "#" + CRLF + "x",
         "\"Yes,\" she said." + CRLF + "\"No\", 2 more" + CRLF, "x", false},
        {"a year after a name", "\"Titan\", 1655, is the year" + CRLF + "#" + CRLF + "x",
         "\"Titan\", 1655, is the year" + CRLF, "x", false},
        {"a text line of header form", voyager + CRLF + "b" + CRLF + "#" + CRLF + "x",
         voyager + CRLF + "b" + CRLF, "x", false},
        {"a header not where the index has it", "\"Next\",8,0,a,0 " + CRLF + "#" + CRLF + "x",
         "\"Next\",8,0,a,0 " + CRLF, "x", false},
        {"header form, then the end line damaged", voyager + CRLF + "c" + CRLF + next + CRLF + "b",
         voyager + CRLF, next, true},
        {"end line blanked", "a" + CRLF + " " + CRLF + next + CRLF + "b", "a" + CRLF, next, true},
        {"end line emptied", "a" + CRLF + CRLF + next + CRLF + "b", "a" + CRLF, next, true, next.substr(1)},
        {"end line removed", "a" + CRLF + "ab" + CRLF + next + CRLF + "b", "a" + CRLF + "ab" + CRLF, next,
         true, next.substr(3)},
        {"quoted speech over a page start", "\"Yes,\" she said." + CRLF + "#" + CRLF + "x",
         "\"Yes,\" she said." + CRLF, "x", false, "she said."},
        {"quoted speech where the index places the next page", "\"Yes,\" she said." + CRLF + "#" + CRLF + "x",
         "\"Yes,\" she said." + CRLF, "x", false, "\"Yes"},
        {"another page's header where the index places the next page",
         "a" + CRLF + "\"Other\",8,0,a,0" + CRLF + "#" + CRLF + "x", "a" + CRLF + "\"Other\",8,0,a,0" + CRLF,
         "x", false, "\"Other"},
        {"the next page's header emptied before it, another title inside it",
         "a" + CRLF + CRLF + "\"Other\",8,0,a,0" + CRLF + "#" + CRLF + "x",
         "a" + CRLF + CRLF + "\"Other\",8,0,a,0" + CRLF, "x", false, "Other"},
        // The "#" line made longer: the index places the next page one byte or more into it
        // (on its line end for one byte more).
        {"end line with a blank after it", "a" + CRLF + "# " + CRLF + next + CRLF + "b", "a" + CRLF, next,
         true, "\n" + next},
        {"end line with a tab after it", "a" + CRLF + "#\t" + CRLF + next + CRLF + "b", "a" + CRLF, next,
         true, "\n" + next},
        {"end line doubled", "a" + CRLF + "##" + CRLF + next + CRLF + "b", "a" + CRLF, next, true,
         "\n" + next},
        {"a letter before the end line", "a" + CRLF + "x#" + CRLF + next + CRLF + "b", "a" + CRLF, next, true,
         "\n" + next},
        {"end line of two with blanks", "a" + CRLF + "#  #" + CRLF + next + CRLF + "b", "a" + CRLF, next,
         true, "#" + CRLF + next},
        {"end line made a line of text", "a" + CRLF + "A line of text." + CRLF + next + CRLF + "b",
         "a" + CRLF, next, true, "ine of text."},
        {"blanks before the end line", "a" + CRLF + " #" + CRLF + next + CRLF + "b", "a" + CRLF, next, true},
        {"three blanks before the end line", "a" + CRLF + "   #" + CRLF + "b", "a" + CRLF, "b", true},
        {"four blanks before the end line", "a" + CRLF + "    #" + CRLF + "#" + CRLF + "b",
         "a" + CRLF + " #" + CRLF, "b", false},
        // The index places the next page in a line before the line ahead of its header.
        {"the next page's header two lines after its start",
         "x" + CRLF + "yy" + CRLF + next + CRLF + "#" + CRLF + "z", "x" + CRLF + "yy" + CRLF + next + CRLF,
         "z", false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t at = c.body.find(c.indexed.value_or(next + CRLF));
        const int64_t next_start = at == std::string::npos ? -1 : int64_t(at) + 1;
        StringLineSource src(c.body);
        TextReadContext ctx;
        ctx.chapter = 1;
        ctx.title = "Page";
        std::vector<std::string> asked;
        // The index places the page titled "Next" there.
        ctx.indexed_page_starts = [&](std::string_view title, int64_t from, int64_t to) {
            asked.emplace_back(title);
            return title == "Next" && next_start >= from && next_start < to;
        };
        PageLines r = read_page_lines(src, ctx, "", 1);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.end_line_damaged, c.ended_early);
        std::string line;
        EXPECT_TRUE(src.next(line));
        EXPECT_EQ(line, c.left);
        // Only lines that open with a quote are looked up, by the title they hold.
        for (const std::string& title : asked)
            EXPECT_NE(("\n" + c.body).find("\n\"" + title + "\""), std::string::npos) << title;
    }
    // Without an index (an update article) only "#" and the end marker end a page.
    StringLineSource src("a" + CRLF + next + CRLF + "#" + CRLF + "x");
    TextReadContext ctx;
    ctx.title = "Page";
    EXPECT_EQ(read_page_lines(src, ctx, "", 1).text, "a" + CRLF + next + CRLF);
}

// A page's end test made from the index's answer given in place, a temporary gone with the
// statement that made it, still asks that answer for each line it is given later.
TEST(PageLines, AnEndTestMadeFromATemporaryKeepsItsIndex) {
    const std::string next = "\"Next\",8,0,a,0";
    PageEndTest page_end(IndexedPageStarts([](std::string_view title, int64_t from, int64_t to) {
        return title == "Next" && from <= 17 && 17 < to;  // the next page at byte 17
    }));
    EXPECT_EQ(page_end.line("\"Text\",7,0,a,0", 1, 17), EarlyEnd::None);
    EXPECT_EQ(page_end.line(next, 17, 33), EarlyEnd::Before);
    EXPECT_EQ(page_end.previous_from(), 1);
}

// A header is the quoted title directly followed by a comma, the page number and three
// one-word fields, and nothing more; text lines that merely look like one are not.
TEST(Header, OnlyTheHeaderFormIsAHeader) {
    struct Case {
        const char* line;
        bool header;
    } cases[] = {
        {"\"Saturn\",7,saturn.jpg,a,0", true},
        {"\"Saturn, the planet\",7,0,nosound,0", true},
        {"\"\",3,0,0,0", true},
        {"\"Saturn\", 7, x\\satu0002.jpg , a , 0 ", true},
        {"\"Yearly Sunshine Shares\",7,yearly sunshine shares.cht,c,0", true},
        {"\"Earth\",4,earth.jpg,a,orbit.avi", true},
        {"\"Titan\", 1655, Huygens found it, in a small telescope, then", false},
        {"!,!,!,!,!", true},
        {"\"Titan\", 1655, is the year Huygens found it.", false},
        {"\"Titan\",1655,0,a few,0", false},
        {"\"Titan\",the largest,0,a,0", false},
        {"\"Cassini\",1997,2017", false},
        {"\"Moons\",146,0,a,0,and more", false},
        {"\"Yes,\" she said, 2, 3, 4", false},
        {"\"Titan\" ,1655,0,a,0", false},
        {"\"Titan\",,0,a,0", false},
        {"\"Titan\",7,\"pic\",a,0", false},
        {"\"no end,1,2,3,4", false},
        {"!,3,0,a,0", false},
        {"\"Tab\x01\",1,0,a,0", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_page_header(c.line), c.header) << c.line;
}

TEST(Header, Fields) {
    PageHeader h = parse_header("\"Saturn, the planet\",7,saturn.jpg , a,0");
    EXPECT_EQ(h.title, "Saturn, the planet");
    EXPECT_EQ(h.page, "7");
    EXPECT_EQ(h.picture, "saturn.jpg");
    EXPECT_EQ(h.media, "0");
    EXPECT_EQ(header_page_number(h.page), 7);
    EXPECT_EQ(header_page_number("x"), 0);
    PageHeader open = parse_header("\"no end,1,2");
    EXPECT_EQ(open.title, "no end,1,2");
    EXPECT_EQ(open.page, "");
    PageHeader end = parse_header("!,!,!,!,!");
    EXPECT_EQ(end.title, "!");
    EXPECT_EQ(end.picture, "!");
}

TEST(Highlighting, WordsOfTheSearch) {
    const std::string head = "\\HBlack bear\\h\\b\\p";
    EXPECT_EQ(highlight_text(head + "the black bear.", 10, {"bear", "black"}, false),
              head + "the \\2\\Bblack\\c\\b \\2\\Bbear\\c\\b.");
    EXPECT_EQ(highlight_text(head + "a polar bearskin rug", 10, {"bear"}, false),
              head + "a polar \\2\\Bbearskin\\c\\b rug");
    EXPECT_EQ(highlight_text(head + "a forbear of", 10, {"bear"}, false), head + "a forbear of");
    EXPECT_EQ(highlight_text(head + "a forbear of", 10, {"bear"}, true), head + "a for\\2\\Bbear\\c\\b of");
    EXPECT_EQ(highlight_text(head + "\\Bbear\\b", 10, {"bear"}, false), head + "\\B\\2\\Bbear\\c\\b\\b");
    EXPECT_EQ(highlight_text(head + "end bear", 10, {"bear"}, false), head + "end bear");
    // Past the 16-bit positions too.
    std::string longtext = head + std::string(40000, ' ') + "bear.";
    EXPECT_EQ(highlight_text(longtext, 10, {"bear"}, false).substr(head.size() + 40000), "\\2\\Bbear\\c\\b.");
}

// The block markers stand as they are, so the page still reads as a table or chart page;
// the block's words are marked.
TEST(Highlighting, LeavesBlockMarkersUnmarked) {
    const std::string head = "\\HRivers\\h\\b\\p";
    struct Case {
        std::string text;
        std::vector<std::string> terms;
        bool inside_words;
        std::string marked;
    } cases[] = {
        {"[TABLE]\r\nA table\r\n", {"table"}, false, "[TABLE]\r\nA \\2\\Btable\\c\\b\r\n"},
        {"[CHART]\r\nheading=Chart x\r\n", {"chart"}, false, "[CHART]\r\nheading=\\2\\BChart\\c\\b x\r\n"},
        {"[MAP]\r\nmap of it\r\n", {"map"}, false, "[MAP]\r\n\\2\\Bmap\\c\\b of it\r\n"},
        {"[TABLE]\r\nable x\r\n", {"able"}, true, "[TABLE]\r\n\\2\\Bable\\c\\b x\r\n"},
        {"[Table] x", {"table"}, false, "[\\2\\BTable\\c\\b] x"},  // markers are upper case
    };
    for (const Case& c : cases)
        EXPECT_EQ(highlight_text(head + c.text, 6, c.terms, c.inside_words), head + c.marked) << c.text;
}

// Taking the marks off gives back the text as it was, also where two terms marked a word
// twice; marks the search did not make stay.
TEST(Highlighting, MarksComeOffAsTheyWentOn) {
    const std::string head = "\\HBlack bear\\h\\b\\p";
    for (const std::string& text : {std::string("the black bear.\r\nNortheast-Monsoon,12\r\n"),
                                    std::string("\\Bbear\\b, a forbear of bearskin 1000\r\n"),
                                    std::string("\\2\\Bx\\c\\b \\2\\Bbear, \\c\\b")}) {
        for (const std::vector<std::string>& terms :
             {std::vector<std::string>{"bear", "black"}, {"monsoon", "mon", "monsoon"}, {"100", "bear"}}) {
            for (bool inside : {false, true}) {
                const std::string marked = highlight_text(head + text, 10, terms, inside);
                EXPECT_EQ(remove_search_marks(marked), head + text) << text << " " << terms[0] << inside;
            }
        }
    }
    EXPECT_EQ(highlight_text(head + "Northeast-Monsoon,1", 10, {"monsoon", "mon"}, false),
              head + "Northeast-\\2\\B\\2\\BMonsoon\\c\\b\\c\\b,1");
}

TEST(Highlighting, Captions) {
    std::string c = "A polar bear, resting";
    EXPECT_TRUE(highlight_caption(c, {"bear", "rest"}));
    EXPECT_EQ(c, "A polar \\1\\Bbear\\c\\b, resting");  // "resting" runs to the end: not marked
    c = "A polar bear, resting";
    highlight_caption(c, {"rest"});
    EXPECT_EQ(c, "A polar bear, resting");
    c = "xbear y";
    EXPECT_FALSE(highlight_caption(c, {"bear"}));
}

// The search goes on after the marks it inserts: a term that matches their letters (as the
// one-letter term of the element file's own name does) never marks them, and the marking ends.
TEST(Highlighting, CaptionTermsNeverMatchTheirOwnMarks) {
    struct Case {
        std::string caption;
        std::vector<std::string> terms;
        std::string marked;
    } cases[] = {
        {"Ob bt bl(", {"b"}, "Ob \\1\\Bbt bl\\c\\b("},
        {"cab cab.", {"c"}, "\\1\\Bcab\\c\\b \\1\\Bcab\\c\\b."},
        {"Saturn and its rings.", {"sat", "rin"}, "\\1\\BSaturn\\c\\b and its \\1\\Brings\\c\\b."},
        {"one two", {"\\"}, "one two"},
    };
    for (Case& c : cases) {
        std::string caption = c.caption;
        highlight_caption(caption, c.terms);
        EXPECT_EQ(caption, c.marked) << c.caption;
    }
}

// Hits in every letter of a long word that runs to the end of the text (not marked) look
// for the word's end once.
TEST(Highlighting, HitsInsideOneLongWordEnd) {
    const std::string head = "\\HA\\h\\b\\p";
    const std::string word(1 << 20, 'a');
    EXPECT_EQ(highlight_text(head + word, 1, {"aaa"}, true), head + word);
    std::string caption = "x " + word + " y";
    EXPECT_TRUE(highlight_caption(caption, {"aa"}));
    EXPECT_EQ(caption, "x \\1\\B" + word + "\\c\\b y");
}

TEST(UpdateText, JoinsOrReplaces) {
    EXPECT_EQ(merge_update_text("a\\p", "\\BNew:\\b the bridge opened.\\p"),
              "a\\p\\p\\BUpdate Obtained from the Internet:\\b\\p\\p\\BNew:\\b the bridge opened.\\p");
    EXPECT_EQ(merge_update_text("please download an update from the Internet now", "U"), "U");
    EXPECT_EQ(
        merge_update_text("please Download an update from the Internet", "U"),
        "please Download an update from the Internet\\p\\BUpdate Obtained from the Internet:\\b\\p\\pU");
}

TEST(AtlasMask, Table) {
    struct {
        const char* title;
        const char* mask;
    } cases[] = {{"Indian Ocean", "1001101"},  {"Arctic Ocean", "1001101"},
                 {"ARCTIC OCEAN", "1111111"},  {"World Oceans", "1101111"},
                 {"Pacific Ocean", "1001101"}, {"South Atlantic Ocean World Map", "1101111"},
                 {"Costa Rica", "1111011"},    {"Kazakhstan", "1111011"},
                 {"France", "1111111"}};
    for (const auto& c : cases) EXPECT_EQ(atlas_mask(c.title), c.mask) << c.title;
}

TEST(ElementFile, Reads) {
    ElementFile ef = parse_element_file(
        "3\r\nA.JPG,HELLO.WAV,\"One, two -- three\"\r\nb.tbl,0,\"x\"\r\nc.jpg, ,\"y\"\r\n#Zebra\r\n# "
        "football \r\n#Map "
        "(ATLAS)\r\n#football club\r\n",
        true);
    EXPECT_TRUE(ef.count_is_number);
    EXPECT_EQ(ef.count, 3);
    ASSERT_EQ(ef.elements.size(), 3u);
    EXPECT_EQ(ef.elements[0][0], "a.jpg");
    EXPECT_EQ(ef.elements[0][1], "hello.wav");
    EXPECT_EQ(ef.elements[0][2], "One, two \x97 three");
    EXPECT_EQ(ef.topics, (std::vector<std::string>{"Zebra", "Map (ATLAS)", "football club"}));
    EXPECT_TRUE(ef.atlas);

    ElementFile topics = parse_element_file("#B\r\n#A\r\n", true);
    EXPECT_TRUE(topics.topics_only);
    EXPECT_EQ(topics.topics.size(), 2u);
    // A count larger than its lines stops at the end; a huge count does not fit.
    ElementFile short_file = parse_element_file("5\r\na.jpg,0,\"c\"\r\n", true);
    EXPECT_EQ(short_file.count, 5);
    EXPECT_EQ(short_file.elements.size(), 1u);
    EXPECT_FALSE(parse_element_file("99999999\r\n", true).count_is_number);
    EXPECT_FALSE(parse_element_file("", true).present);
    EXPECT_FALSE(parse_element_file("x\r\na,b,c\r\n#T\r\n", true).count_is_number);
    // Without the topics (a display in mode 1).
    EXPECT_TRUE(parse_element_file("#A\r\n", false).topics.empty());
}

TEST(SeeAlso, TwentySixAndTwentySeven) {
    std::vector<std::string> topics;
    for (int i = 0; i < 26; ++i) topics.push_back(std::string("T") + char('A' + i));
    std::string block = see_also_block(topics);
    EXPECT_EQ(block.find("\\p\\i\\BSee Also:\\b\\p\\JTA\\j\\p"), 0u);
    EXPECT_EQ(block.find("Click here"), std::string::npos);
    EXPECT_NE(block.find("\\JTZ\\j\\p"), std::string::npos);
    topics.push_back("TZZ");
    block = see_also_block(topics);
    const std::string tail = "\\JTZ\\j\\p\\B\\JClick here for even more related topics...\\j\\n\\p";
    EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
    EXPECT_EQ(block.find("TZZ"), std::string::npos);
    EXPECT_EQ(see_also_block({}), "");
}

TEST(RecentPages, DropsTheOldest) {
    std::vector<std::string> recent;
    for (int i = 0; i < 101; ++i) add_recent_page(recent, "p" + std::to_string(i));
    EXPECT_EQ(recent[0], "p1");
    EXPECT_EQ(recent[99], "p100");
}
