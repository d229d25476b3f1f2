// The definition layout's measuring loop against the general path it stands for: every
// entry of a generated dictionary of 24 KB coded definitions and texts made to reach each
// of the loop's edges are laid out both ways, on a narrow and a wide pane, and everything the
// layout leaves (tables, counters, links, the picture's pen, font and colour, the scroll bar,
// the error trapped and the picture's pixels) must be the same.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/entry_format.h"
#include "platform/gdi/surface.h"
#include "platform/runtime/error.h"
#include "tests/support/coded_dictionary.h"
#include "textengine/dictionary_layout.h"
#include "textengine/host.h"
#include "textengine/tests/definition_form.h"
#include "textengine/tests/engine_fixture.h"
#include "textengine/textengine_state.h"

namespace {

// What a definition's layout leaves behind.
struct Outcome {
    std::vector<int> line_starts;  // the whole table
    int line_count = 0, lines_per_page = 0, first_page_shown = 0, line_height = 0, last_line_start = 0;
    std::vector<std::string> links;  // each record, written out
    SIZE text_extent{0, 0};
    float current_x = 0, current_y = 0;
    forms::FontSpec font;
    COLORREF fore_color = 0;
    int bar_max = 0, bar_large_change = 0, bar_value = 0;
    bool bar_visible = false;
    int busy = 0;
    int error = 0;
    std::vector<uint32_t> pixels;
};

std::string written(const LinkAreaRecord& r) {
    std::ostringstream s;
    s << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << " [" << r.LinkText << "] -> ["
      << r.Target << "]";
    return s.str();
}

// Lays `text` out on a fresh pane `width` twips wide, by the loop or by pieces.
Outcome lay_out(const std::string& text, float width, bool by_pieces) {
    forms::release<dict_form>();
    dict_form& d = forms::form<dict_form>();
    d.Show();
    d.Picture1.Move(0, 0, width, 3315);
    d.VScroll1.Move(width - 270, 0, 240, 3255);
    d.pane.load_settings(15);
    // Every colour a code can set told apart.
    d.pane.TextColor = 0x202020;
    d.pane.HeadingColor = 0x800000;
    d.pane.EntryText = text;
    rt::Err().Clear();
    TextExtent = SIZE{-1, -1};
    if (by_pieces)
        textengine::print_definition_by_pieces(d.pane);
    else
        textengine::print_definition(d.pane);
    Outcome o;
    for (int i = 0; i <= kLineTableTop; ++i) o.line_starts.push_back(d.pane.LineStarts(i));
    o.line_count = d.pane.LineCount;
    o.lines_per_page = d.pane.LinesPerPage;
    o.first_page_shown = d.pane.FirstPageShown;
    o.line_height = d.pane.LineHeight;
    o.last_line_start = d.pane.LastLineStart;
    for (int i = d.pane.LinkAreas.LBound(); i <= d.pane.LinkAreas.UBound(); ++i)
        o.links.push_back(written(d.pane.LinkAreas(i)));
    o.text_extent = TextExtent;
    o.current_x = d.Picture1.CurrentX;
    o.current_y = d.Picture1.CurrentY;
    o.font = d.Picture1.font();
    o.fore_color = d.Picture1.ForeColor;
    o.bar_max = d.VScroll1.Max;
    o.bar_large_change = d.VScroll1.LargeChange;
    o.bar_value = d.VScroll1.Value;
    o.bar_visible = d.VScroll1.Visible;
    o.busy = BusyFlag;
    o.error = rt::Err().Number;
    if (gdi::Surface* s = d.Picture1.persistent_surface()) {
        s->flush();
        for (int y = 0; y < s->height(); ++y)
            o.pixels.insert(o.pixels.end(), s->row(y), s->row(y) + s->width());
    }
    forms::release<dict_form>();
    return o;
}

void expect_same(const Outcome& loop, const Outcome& ref) {
    EXPECT_EQ(loop.line_count, ref.line_count);
    EXPECT_EQ(loop.line_starts, ref.line_starts);
    EXPECT_EQ(loop.lines_per_page, ref.lines_per_page);
    EXPECT_EQ(loop.first_page_shown, ref.first_page_shown);
    EXPECT_EQ(loop.line_height, ref.line_height);
    EXPECT_EQ(loop.last_line_start, ref.last_line_start);
    EXPECT_EQ(loop.links, ref.links);
    EXPECT_EQ(loop.text_extent.cx, ref.text_extent.cx);
    EXPECT_EQ(loop.text_extent.cy, ref.text_extent.cy);
    EXPECT_EQ(loop.current_x, ref.current_x);
    EXPECT_EQ(loop.current_y, ref.current_y);
    EXPECT_TRUE(loop.font == ref.font)
        << loop.font.name << " " << loop.font.size << " / " << ref.font.name << " " << ref.font.size;
    EXPECT_EQ(loop.fore_color, ref.fore_color);
    EXPECT_EQ(loop.bar_max, ref.bar_max);
    EXPECT_EQ(loop.bar_large_change, ref.bar_large_change);
    EXPECT_EQ(loop.bar_value, ref.bar_value);
    EXPECT_EQ(loop.bar_visible, ref.bar_visible);
    EXPECT_EQ(loop.busy, ref.busy);
    EXPECT_EQ(loop.error, ref.error);
    EXPECT_TRUE(loop.pixels == ref.pixels) << "the pictures differ";
}

std::string repeated(const std::string& s, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += s;
    return t;
}

// Lines enough to fill the first page of either pane, so that what follows is measured.
const std::string kFirstPage = repeated("row of the first page\\p", 30);

void expect_both_ways_alike(const std::string& text, const std::vector<float>& widths = {3855, 9000}) {
    for (float width : widths) {
        SCOPED_TRACE("pane " + std::to_string(int(width)) + " twips");
        expect_same(lay_out(text, width, false), lay_out(text, width, true));
    }
}

class DefinitionMeasuring : public EngineTest {};

TEST_F(DefinitionMeasuring, EveryEntryOfACodedDictionaryLaysOutAsByPieces) {
    const bookc::DictionarySet set = test_support::coded_dictionary(3);
    for (const bookc::DictionaryEntry& e : set.entries) {
        SCOPED_TRACE(e.key);
        const std::string text = dictionary::format_entry(e.line, "maindict");
        ASSERT_GT(text.size(), 20000u);
        expect_both_ways_alike(text);
    }
}

TEST_F(DefinitionMeasuring, CraftedTextsLayOutAsByPieces) {
    const std::string every_code =
        "\\Hhead word\\h plain \\Bbold\\b \\Iitalic\\i \\Uup\\u \\Ddown\\d \\fabc\\n \\Fabc\\n \\1red\\c "
        "\\2magenta\\c \\3blue\\c \\0black\\c \\Jlink text\\j\\Ktarget\\k after \\xgone\\X \\Qodd\\q "
        "\\B\\I\\Jbold italic link\\j\\i\\b\\p \\H\\Jheading link\\j\\h\\pend ";
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"every code on the first page", every_code},
        {"every code after it", kFirstPage + repeated(every_code, 8)},
        {"super- and subscripts with symbols",
         kFirstPage +
             repeated("E\\U2\\u x\\D\\fa\\n\\d \\U\\fb\\n\\u H\\D2\\dO \\f\\U2\\u\\n \\D\\f\\d\\n ", 30)},
        {"a lone backslash at the end", kFirstPage + "last words \\"},
        {"a backslash before a blank", kFirstPage + repeated("a \\ b c\\ d ", 20)},
        {"no-break blanks", kFirstPage + repeated("one\xBFtwo three\xBF\xBF"
                                                  "four \\Jlinked\xBFwords\\j ",
                                                  30)},
        {"words wider than the pane",
         kFirstPage + repeated(std::string(120, 'w') + " " + std::string(400, 'm'), 4)},
        {"a piece too wide for an Integer", kFirstPage + std::string(3000, 'W') + " after"},
        {"a target without its end", kFirstPage + "see \\Kthe rest is hidden"},
        {"a target right after a link", kFirstPage + repeated("\\Jword\\j\\Khidden\\k\\K\\k tail ", 20)},
        {"more fonts than the table holds",
         kFirstPage + repeated("\\fx ", 40) + "\\n plain " + repeated("\\f\\n", 5)},
        {"a font size past the limit", kFirstPage + repeated("\\f", 2200) + " huge \\n small"},
        {"a text past the line table", repeated("line\\p", 1100) + "end"},
        {"a heading after the first page", kFirstPage + repeated("\\Hheading\\h text \\Bb\\b\\p", 10)},
        // Lone blanks after a superscript's end always fit: the pen runs past the line's end.
        {"blanks past the line after a superscript",
         kFirstPage + repeated("x\\U2\\u" + std::string(200, ' ') + "after it, more words on ", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_both_ways_alike(c.text);
    }
    // A text that ends in each colour a code sets.
    for (const char code : std::string("0123cJjHh")) {
        SCOPED_TRACE(std::string("the colour of \\") + code);
        expect_both_ways_alike(kFirstPage + "words \\" + code + "more words");
    }
    // Words of every length up to nine letters (the loop sums them a few bytes a step), ending
    // in a blank, at a code or at a no-break blank; then words that hold, at each place, a
    // letter that no other text here uses.
    std::string lengths, rare;
    for (size_t n = 1; n <= 9; ++n) {
        const std::string word(n, char('a' + n));
        lengths += word + " " + word + "\\B" + word + "\\b" + word + "\\p" + word + "\xBF" + word + " ";
    }
    for (size_t at = 0; at < 8; ++at) {
        std::string word(9, 'e');
        word[at] = char(0xC0 + at);
        rare += word + " " + word.substr(0, at + 1) + "\\I" + word + "\\i ";
    }
    // Long stretches of plain words of many widths, laid out on panes a twip apart: the
    // words' ends fall on every twip around the line's end.
    std::string stretches;
    uint32_t r = 12345;
    for (int i = 0; i < 1500; ++i) {
        r = r * 1103515245u + 12345u;
        stretches +=
            std::string(1 + (r >> 16) % 11, char('a' + (r >> 8) % 26)) + (i % 200 == 199 ? "\\B " : " ");
    }
    {
        SCOPED_TRACE("long stretches of plain words");
        std::vector<float> widths;
        for (int extra = 0; extra < 15; ++extra) widths.push_back(float(3855 + extra));
        expect_both_ways_alike(kFirstPage + stretches, widths);
    }
    for (const auto& [name, text] :
         {std::pair{"words of every length", lengths}, {"letters met nowhere else", rare}}) {
        SCOPED_TRACE(name);
        expect_both_ways_alike(kFirstPage + repeated(text, 12));
    }
    // Links that begin on the first page's last lines and end after it, each line shorter;
    // font changes met before the DC is read again after the page (the fonts they lead to are
    // made without a face, then met again).
    for (int lines = 8; lines <= 20; ++lines) {
        SCOPED_TRACE("a link after " + std::to_string(lines) + " lines");
        expect_both_ways_alike(repeated("row\\p", lines) +
                               "a \\Jlink of many words that runs on over "
                               "several lines of the pane and past the first page's "
                               "end, then on again\\j, and after it \\Janother\\j.");
        SCOPED_TRACE("font changes after " + std::to_string(lines) + " lines");
        expect_both_ways_alike(repeated("row\\p", lines) + "\\B\\I\\i\\bplain " +
                               repeated("\\Bbold\\b \\Iitalic\\i plain words ", 20));
    }
}

}  // namespace
