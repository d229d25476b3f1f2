// The chapter-file rewrites on small files: page text, step passes and section changes.
#include "authoring/chapter_file.h"

#include <gtest/gtest.h>

#include <map>

#include "authoring/input_fields.h"

namespace authoring {
namespace {

// A chapter file of two sections: section 1 with five pages, section 2 with one.
Lines five_pages() {
    Lines l = {"1#", "5,0"};
    for (int p = 1; p <= 5; ++p) {
        l.push_back("\"Page " + std::to_string(p) + "\"," + std::to_string(p) + ",pic" + std::to_string(p) +
                    ".jpg,a,0");
        l.push_back("Text of page " + std::to_string(p) + ".");
        l.push_back("#");
    }
    l.push_back("!,!,!,!,!");
    for (const char* s : {"2#", "1,0", "\"Other\",1,0,0,0", "Other text.", "#", "!,!,!,!,!"}) l.push_back(s);
    return l;
}

// The titles of section 1's pages with their numbers, in file order.
std::vector<std::string> headers_of_section_1(const Lines& l) {
    std::vector<std::string> out;
    auto info = classify(l);
    for (size_t i = 0; i < l.size(); ++i)
        if (info[i].kind == LineKind::Header && info[i].section == 1)
            out.push_back(header_title(l[i]) + ":" +
                          l[i].substr(l[i].find("\",") + 2,
                                      l[i].find(',', l[i].find("\",") + 2) - l[i].find("\",") - 2));
    return out;
}

TEST(ChapterFile, ClassifiesByPlaceNotByLook) {
    Lines l = {"1#",
               "2,0",
               "\"A\",1,0,0,0",
               "3#",
               "\"B\",2,0,0,0 looks like a header",
               "#",
               "\"B\",2,0,0,0",
               "x",
               "#",
               "!,!,!,!,!",
               "2#",
               "1,0",
               "\"C\",1,0,0,0",
               "#",
               "!,!,!,!,!"};
    auto info = classify(l);
    std::vector<LineKind> expected = {
        LineKind::Marker,  LineKind::PageCount, LineKind::Header, LineKind::Text,    LineKind::Text,
        LineKind::PageEnd, LineKind::Header,    LineKind::Text,   LineKind::PageEnd, LineKind::SectionEnd,
        LineKind::Marker,  LineKind::PageCount, LineKind::Header, LineKind::PageEnd, LineKind::SectionEnd};
    ASSERT_EQ(info.size(), expected.size());
    for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(info[i].kind, expected[i]) << i << ": " << l[i];
    EXPECT_EQ(info[12].section, 2);
    // The text line holding page 2's key is not taken for page 2's header.
    auto span = find_page(l, info, 1, 2);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->header, 6u);
}

TEST(ChapterFile, ReplacesThePageTextOnly) {
    struct Case {
        const char* name;
        int section;
        long page;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"middle page", 1, 3, "New\r\nlines", true},
        {"other section", 2, 1, "Changed", true},
        {"no such page", 1, 9, "x", false},
        {"no such section", 3, 1, "x", false},
    };
    const Lines before = five_pages();
    for (const Case& c : cases) {
        auto after = replace_page_text(before, c.section, c.page, c.text);
        ASSERT_EQ(after.has_value(), c.found) << c.name;
        if (!after) continue;
        auto info = classify(*after);
        auto span = find_page(*after, info, c.section, c.page);
        ASSERT_TRUE(span) << c.name;
        EXPECT_EQ(page_text(*after, *span), c.text) << c.name;
        // Every other page is unchanged.
        for (long p = 1; p <= 5; ++p) {
            if (c.section == 1 && p == c.page) continue;
            auto a = find_page(before, classify(before), 1, p);
            auto b = find_page(*after, info, 1, p);
            EXPECT_EQ(page_text(before, *a), page_text(*after, *b)) << c.name << " page " << p;
        }
    }
}

TEST(ChapterFile, LastPageWithoutClosingHashEndsTheFileAfterTheText) {
    Lines l = {"1#", "1,0", "\"A\",1,0,0,0", "old"};
    auto after = replace_page_text(l, 1, 1, "new");
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, (Lines{"1#", "1,0", "\"A\",1,0,0,0", "new", "#"}));
}

// Pages whose "#" line was damaged or lost end where the readers' test says (here: at or
// before the lines it names): page 2's "#" became "c", page 3's " #", page 4's was lost, page
// 5's (the last of the section) was emptied. Without the test only "#" ends a page, and the
// headers after a damaged line, the section's end and the next section's marker read as text.
// With it every page and section is found, the damaged lines are the pages' ends, and closing
// the pages gives the sound file back.
TEST(ChapterFile, PagesEndingWithoutTheirEndLineAreClosed) {
    const Lines sound = five_pages();
    Lines damaged = sound;
    // Lines 2 + 3k are the headers, 4 + 3k the "#" lines of pages k + 1.
    damaged[7] = "c";
    damaged[10] = " #";
    damaged[16] = "";
    damaged.erase(damaged.begin() + 13);
    // Page 3's header, page 5's header and the section's end follow a damaged or lost line;
    // page 3's end line is damaged itself.
    const std::map<size_t, EarlyEnd> ends = {{8, EarlyEnd::BeforeDamagedLine},
                                             {10, EarlyEnd::DamagedLine},
                                             {13, EarlyEnd::Before},
                                             {16, EarlyEnd::BeforeDamagedLine}};
    std::vector<size_t> after_text;
    const EarlyPageEnd early_end = [&](size_t i, bool after) {
        if (after) after_text.push_back(i);
        const auto at = ends.find(i);
        return at == ends.end() ? EarlyEnd::None : at->second;
    };
    EXPECT_EQ(headers_of_section_1(damaged), (std::vector<std::string>{"Page 1:1", "Page 2:2"}));
    EXPECT_EQ(classify(damaged)[17].kind, LineKind::Text);  // the next section's marker

    const std::vector<LineInfo> info = classify(damaged, early_end);
    for (size_t i : {size_t(7), size_t(10), size_t(15)}) EXPECT_EQ(info[i].kind, LineKind::PageEnd) << i;
    for (size_t i : {size_t(8), size_t(13)}) EXPECT_EQ(info[i].kind, LineKind::Header) << i;
    EXPECT_EQ(info[16].kind, LineKind::SectionEnd);
    EXPECT_EQ(info[17].kind, LineKind::Marker);
    EXPECT_EQ(info[19].section, 2);
    // Asked after a page's text line, not after its header: "c", page 3's header, " #", page
    // 5's header, its emptied end line and the section's end.
    EXPECT_EQ(after_text, (std::vector<size_t>{7, 8, 10, 13, 15, 16}));

    Lines closed = damaged;
    EXPECT_EQ(close_pages(closed, early_end), 4u);
    EXPECT_EQ(closed, sound);
    Lines kept = sound;
    EXPECT_EQ(close_pages(kept, {}), 0u);
    EXPECT_EQ(kept, sound);
}

TEST(ChapterFile, StepPasses) {
    struct Case {
        const char* name;
        StepAction action;
        long page;
        std::vector<std::string> headers;
        std::string count_line;
    };
    const Case cases[] = {
        {"add before page 3",
         StepAction::Insert,
         3,
         {"Page 1:1", "Page 2:2", "New:3", "Page 3:4", "Page 4:5", "Page 5:6"},
         "6,0"},
        {"add before page 1",
         StepAction::Insert,
         1,
         {"New:1", "Page 1:2", "Page 2:3", "Page 3:4", "Page 4:5", "Page 5:6"},
         "6,0"},
        {"delete page 2", StepAction::Remove, 2, {"Page 1:1", "Page 3:2", "Page 4:3", "Page 5:4"}, "4,0"},
        {"delete the last page",
         StepAction::Remove,
         5,
         {"Page 1:1", "Page 2:2", "Page 3:3", "Page 4:4"},
         "4,0"},
        {"rename page 4",
         StepAction::Rename,
         4,
         {"Page 1:1", "Page 2:2", "Page 3:3", "Renamed:4", "Page 5:5"},
         "5,0"},
    };
    const Lines before = five_pages();
    for (const Case& c : cases) {
        StepPass pass;
        pass.section = 1;
        pass.page = c.page;
        pass.page_count = 5;
        pass.action = c.action;
        pass.lines_before = {"\"New\"," + std::to_string(c.page) + ",0,a,0", "#"};
        pass.header = "\"Renamed\",4,pic4.jpg,a,0";
        StepResult r = step_pass(before, pass);
        ASSERT_TRUE(r.header_found) << c.name;
        EXPECT_EQ(headers_of_section_1(r.lines), c.headers) << c.name;
        EXPECT_EQ(r.lines[1], c.count_line) << c.name;
        // Section 2 comes out byte for byte.
        Lines tail(r.lines.end() - 6, r.lines.end());
        EXPECT_EQ(tail, Lines(before.end() - 6, before.end())) << c.name;
    }
}

TEST(ChapterFile, StepPassWithoutTheHeaderWritesNothing) {
    StepPass pass;
    pass.section = 1;
    pass.page = 7;
    pass.action = StepAction::Remove;
    StepResult r = step_pass(five_pages(), pass);
    EXPECT_FALSE(r.header_found);
    EXPECT_TRUE(r.lines.empty());
    // A page running to the end of the file is never removed with the rest of the file.
    pass.page = 1;
    r = step_pass({"1#", "1,0", "\"A\",1,0,0,0", "text"}, pass);
    EXPECT_FALSE(r.header_found);
}

TEST(ChapterFile, RenumberingKeepsEverythingButTheNumber) {
    EXPECT_EQ(renumber_header("\"A, B\",12,x.jpg,a,snd.wav", 12, 13), "\"A, B\",13,x.jpg,a,snd.wav");
    EXPECT_EQ(renumber_header("\"A\",9,0,0,0", 9, 10), "\"A\",10,0,0,0");
    EXPECT_EQ(renumber_header("no key here", 9, 10), "no key here");
    EXPECT_EQ(header_title("\"Bach, Johann Sebastian\",1,0,a,0"), "Bach, Johann Sebastian");
}

TEST(ChapterFile, SectionsInsertedAndRemoved) {
    const Lines two = {"1#", "1,0", "\"A\",1,0,0,0", "1#", "#",        "!,!,!,!,!",
                       "2#", "1,0", "\"B\",1,0,0,0", "#",  "!,!,!,!,!"};
    Lines inserted = insert_section(two, 2);
    Lines expected = {"1#", "1,0", "\"A\",1,0,0,0", "1#", "#", "!,!,!,!,!"};
    for (const std::string& s : new_section_lines(2, ",1,0,0,0")) expected.push_back(s);
    for (const char* s : {"3#", "1,0", "\"B\",1,0,0,0", "#", "!,!,!,!,!"}) expected.push_back(s);
    EXPECT_EQ(inserted, expected);
    EXPECT_EQ(inserted[9], "  This is some sample text for the new section.");

    Lines appended = insert_section(two, 3);
    EXPECT_EQ(Lines(appended.begin(), appended.begin() + 11), two);
    EXPECT_EQ(appended[13], "\"New Section\",1,temp.bmp,a,0");

    // Removing section 1 lowers marker 2; the text line "1#" inside a page is not a marker.
    EXPECT_EQ(remove_section(two, 1), (Lines{"1#", "1,0", "\"B\",1,0,0,0", "#", "!,!,!,!,!"}));
    EXPECT_EQ(remove_section(two, 2), Lines(two.begin(), two.begin() + 6));
}

TEST(InputFields, ReadsQuotedAndBareFieldsAcrossLines) {
    Lines l = {"\"Name, with comma\", \"attr\"", " 3 ", "New Section,0", "a=b,c", "d,e"};
    FieldReader in(l);
    std::vector<std::string> got;
    std::string f;
    while (in.next(f)) got.push_back(f);
    EXPECT_EQ(got, (std::vector<std::string>{"Name, with comma", "attr", "3", "New Section", "0", "a=b", "c",
                                             "d", "e"}));
}

TEST(ChapterFile, SplitsAnyLineEnd) {
    EXPECT_EQ(split_lines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(split_lines("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(join_lines({"a", ""}), "a\r\n\r\n");
    std::string kept = "an earlier, longer text of its own";
    join_lines({"b"}, kept);
    EXPECT_EQ(kept, "b\r\n");
}

// Texts split one after the other in the memory of the lines given back before: each split
// gives the lines split_lines gives, whatever lines were given back (longer, shorter, more or
// fewer, or none), and whether or not they were.
TEST(ChapterFile, SplitsInTheMemoryOfLinesGivenBack) {
    const std::string long_line(4000, 'x'), longer_line(5000, 'y');
    const std::string pages = "1#\r\n2,0\r\n\"First page\",1,0,a,0\r\n" + long_line + "\r\n#\r\n" +
                              "\"Second page\",2,0,a,0\r\n" + long_line + "\r\n#\r\n!,!,!,!,!\r\n";
    const std::string texts[] = {
        pages,
        // A step added before the first page: each line stands two places further on.
        "1#\r\n3,0\r\n\"New Step\",1,0,a,0\r\n#\r\n\"First page\",2,0,a,0\r\n" + long_line +
            "\r\n#\r\n\"Second page\",3,0,a,0\r\n" + long_line + "\r\n#\r\n!,!,!,!,!\r\n",
        // A line longer than any given back, and fewer lines.
        "a\r\n" + longer_line + "\nb",
        pages,
        "",
        "short\rlines\ronly\r",
        pages + pages,
    };
    LineStore store;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        Lines lines = store.split(text);
        EXPECT_EQ(lines, split_lines(text));
        store.give_back(std::move(lines));
    }
    // Split again without lines given back in between.
    EXPECT_EQ(store.split(pages), split_lines(pages));
    EXPECT_EQ(store.split(pages), split_lines(pages));
}

}  // namespace
}  // namespace authoring
