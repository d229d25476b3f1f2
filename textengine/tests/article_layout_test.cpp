// The article layout: line tables, link records and the first page, on small fixtures.
#include <cmath>

#include "platform/forms/text_metrics.h"
#include "platform/gdi/fonts.h"
#include "platform/user/user.h"
#include "shell/shell_state.h"
#include "textengine/article_lines.h"
#include "textengine/loop_post.h"
#include "textengine/tests/engine_fixture.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

namespace {

using Ints = std::vector<int>;

class ArticleLayout : public EngineTest {
  protected:
    // Width of a text in the normal font, in twips, as the layout measures it.
    int width(const std::string& s) {
        forms::PictureBox& p = textarea().Picture1;
        p.Font.Name = TextFontName;
        p.Font.Size = float(TextFontSize);
        p.Font.Bold = false;
        return textengine::piece_width(p, s, 15);
    }
    int line_height() { return LineHeight; }
    int width_at(const std::string& s, float size) {
        forms::PictureBox& p = textarea().Picture1;
        p.Font.Name = TextFontName;
        p.Font.Size = size;
        p.Font.Bold = false;
        return textengine::piece_width(p, s, 15);
    }
    // The screen pixels of the first text line of the article picture.
    std::vector<uint32_t> first_line_pixels() {
        program->pump();
        POINT o = program->screen_point(textarea().Picture1, 0, 0);
        // The rows y < LineHeight / 15.
        const int rows = static_cast<int>(std::ceil(LineHeight / 15));
        return program->screen_pixels(RECT{o.x, o.y, o.x + 120, o.y + rows});
    }
};

// The layout sums a word's width from its font's advances instead of asking the picture's
// DC: every byte pair, and a few words, in each face, size and style a text takes, measure
// the same both ways.
TEST_F(ArticleLayout, WordWidthsFromTheFontsAdvancesAreWhatThePicturesDcMeasures) {
    show_article();
    forms::PictureBox& p = textarea().Picture1;
    const float base = float(TextFontSize);
    struct Style {
        bool bold, italic, underline;
    } styles[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    const std::string words[] = {"Hello ", "AV Wa Te LT ", "fi ff rt ry ", "\xE9t\xE9 \xBF", "  ", ""};
    for (const std::string& face :
         {std::string(TextFontName), std::string("Times New Roman"), std::string("Verdana"),
          std::string("MS Sans Serif"), std::string("Symbol")})
        for (float size : {base - 2, base, base + 1, base + 2})
            for (const Style& style : styles) {
                SCOPED_TRACE(face + " " + std::to_string(size) + (style.bold ? " bold" : "") +
                             (style.italic ? " italic" : "") + (style.underline ? " underlined" : ""));
                p.Font.Name = face;
                p.Font.Size = size;
                p.Font.Bold = style.bold;
                p.Font.Italic = style.italic;
                p.Font.Underline = style.underline;
                const gdi::FontInstance* font = gdi::font_instance_of(forms::font_handle(p.font()));
                ASSERT_NE(font, nullptr);
                auto same = [&](std::string_view piece) {
                    const int by_dc = textengine::piece_width(p, piece, 15);
                    const SIZE dc_extent = TextExtent;
                    const int by_advances = textengine::piece_width(font, piece, 15);
                    return by_dc == by_advances && dc_extent.cx == TextExtent.cx &&
                           dc_extent.cy == TextExtent.cy;
                };
                for (const std::string& w : words) EXPECT_TRUE(same(w)) << w;
                // Every pair in the plain and bold text font, every byte in the others.
                const bool pairs = size == base && !style.italic;
                char pair[2];
                int differing = 0;
                for (int a = 0; a < 256; ++a)
                    for (int b = 0; b < (pairs ? 256 : 1); ++b) {
                        pair[0] = char(a);
                        pair[1] = char(b);
                        differing += !same(std::string_view(pair, pairs ? 2 : 1));
                    }
                EXPECT_EQ(differing, 0);
            }
}

TEST_F(ArticleLayout, UnknownCodesAndTheBlankAfterABackslashVanish) {
    show_article();
    lay_out("ab cd");
    const auto apart = first_line_pixels();
    lay_out("ab\\Zcd");  // the reference: two pieces drawn touching
    const auto touching = first_line_pixels();
    EXPECT_NE(apart, touching);
    for (const char* text : {"ab\\\\cd", "ab\\ cd", "ab\\9cd"}) {
        SCOPED_TRACE(text);
        lay_out(text);
        EXPECT_EQ(first_line_pixels(), touching);
        EXPECT_EQ(TextViewState.LineCount, 0);
    }
}

TEST_F(ArticleLayout, TheScrollRepaintPaintsBlackCodeInTheTextColour) {
    textarea_form& w = show_article();
    TextColor = 0xC00000;
    lay_out("\\cIIII llll");
    const auto text_colour = first_line_pixels();
    lay_out("\\0IIII llll");
    const auto black = first_line_pixels();
    ASSERT_NE(black, text_colour);         // the layout paints "\\0" black
    w.Text3.Text = std::string("scroll");  // the repaint from the top
    EXPECT_EQ(first_line_pixels(), text_colour);
}

TEST_F(ArticleLayout, ALineMayBreakBetweenThePiecesOfOneWord) {
    show_article();
    // Narrower than any piece: every piece starts a line of its own.
    TextViewState.LineWidthLimit = TextLeftMargin + width("2");
    lay_out("H\\D2\\dO");
    EXPECT_EQ(starts(), (Ints{0, 0, 3, 6}));
}

TEST_F(ArticleLayout, AOneCharacterPieceAfterASuperscriptStaysOnItsLine) {
    show_article();
    const int m = TextLeftMargin;
    // Room for "E=mc" and the raised "2", not for the comma after it.
    TextViewState.LineWidthLimit =
        m + width("E=mc") + width_at("2", float(TextFontSize - 2)) + width("2") + 1;
    lay_out("E=mc\\U2\\u, next");
    ASSERT_EQ(TextViewState.LineCount, 1);
    // The last line's entry ends up holding its last word; its true start is kept aside.
    EXPECT_EQ(textengine::facts().last_line_start, 11);  // the break falls before "next", not ","
    // A piece of two characters there wraps like any piece.
    lay_out("E=mc\\U2\\u,, next");
    ASSERT_EQ(TextViewState.LineCount, 1);
    EXPECT_EQ(textengine::facts().last_line_start, 9);
}

TEST_F(ArticleLayout, AfterTheFirstPageEveryOneCharacterWordStaysOnItsLine) {
    show_article(300, 200);
    TextViewState.LineWidthLimit = TextLeftMargin + width("2") + width("wwww ") + 2;
    // Alone, the short words wrap on the first page.
    lay_out("wwww x y");
    EXPECT_EQ(TextViewState.LineCount, 1);
    std::string t;
    for (int i = 0; i < 30; ++i) t += "r\\p";
    lay_out(t + "wwww x y");
    ASSERT_EQ(TextViewState.FirstPageShown, -1);
    EXPECT_EQ(TextViewState.LineCount, 30);
}

TEST_F(ArticleLayout, ALinkOverThreeLinesRefreshesOnlyThePieceBeforeTheCurrentOne) {
    show_article();
    TextViewState.LineWidthLimit = TextLeftMargin + width("2") + width("xx1 ") + 2;
    lay_out("\\Jxx1 xx2 xx3\\Kt\\k\\j");
    ASSERT_EQ(LinkAreas.UBound(), 3);
    EXPECT_EQ(LinkAreas(0).LinkText, "xx1 xx2 ");
    EXPECT_EQ(LinkAreas(0).Target, "");
    for (int i : {1, 2}) {
        EXPECT_EQ(LinkAreas(i).LinkText, "xx1 xx2 xx3");
        EXPECT_EQ(LinkAreas(i).Left, TextLeftMargin);
        EXPECT_EQ(LinkAreas(i).Top, LineTops(i));
    }
    EXPECT_EQ(LinkAreas(2).Target, "t");
}

TEST_F(ArticleLayout, ATextThatFitsRunsNoEventsAndHidesTheScrollBar) {
    textarea_form& w = show_article();
    bool ran = false;
    textengine::post_to_loop([&] { ran = true; });
    lay_out("one\\ptwo\\pthree");
    EXPECT_FALSE(ran);
    EXPECT_FALSE(w.VScroll1.Visible.get());
    program->pump();
    EXPECT_TRUE(ran);
}

TEST_F(ArticleLayout, EmptyTextIsOneEmptyLine) {
    textarea_form& w = show_article();
    lay_out("");
    EXPECT_EQ(TextViewState.LineCount, 0);
    EXPECT_EQ(LineStarts(0), 0);
    EXPECT_EQ(LinkAreas.UBound(), 1);
    EXPECT_EQ(w.VScroll1.Max.get(), 0);
    EXPECT_FALSE(w.VScroll1.Visible.get());
    EXPECT_TRUE(w.Picture1.Visible.get());
    EXPECT_EQ(RenderState, 0);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(TextViewState.RepaintLock, 0);
}

TEST_F(ArticleLayout, LineBreakCodesFillTheTables) {
    show_article();
    lay_out("one\\ptwo\\p\\pthree four");
    const int lh = line_height(), top = TextTopMargin;
    // Line 3 is rewritten at the end with the start of the last word ("four").
    EXPECT_EQ(starts(), (Ints{0, 5, 10, 18}));
    EXPECT_EQ(tops(), (Ints{top + lh, top + 2 * lh, top + 3 * lh}));
    EXPECT_EQ(textengine::facts().last_line_start, 12);
}

TEST_F(ArticleLayout, WordsWrapAtTheLineWidth) {
    show_article();
    int limit = width("2") + width("abcd abcd ") + 5;
    TextViewState.LineWidthLimit = TextLeftMargin + limit;
    textarea().Picture1.Visible = true;
    PageText = "abcd abcd abcd abcd abcd";
    // The layout run directly leaves its closing to the caller.
    RENDER_ARTICLE_TEXT();
    EXPECT_EQ(RenderState, 3);
    EXPECT_EQ(BusyFlag, -1);
    EXPECT_EQ(starts(), (Ints{0, 10, 20}));
}

TEST_F(ArticleLayout, AWordWiderThanTheLineLeavesAnEmptyLineBeforeIt) {
    show_article();
    TextViewState.LineWidthLimit = TextLeftMargin + width("2") + 10;
    lay_out("Incomprehensibilities");
    EXPECT_EQ(starts(), (Ints{0, 0}));
}

// A word wider than a whole line still breaks to a new line, and goes on over as many lines
// as it needs, none of it past the line's end: each line ends after the word's last hyphen
// that fits, or where there is none, after its last character that fits. The same on the
// first page and after it, and the scroll repaint shows the lines so.
TEST_F(ArticleLayout, AWordWiderThanTheLineGoesOnOverTheNextLines) {
    textarea_form& w = show_article(300, 200);
    struct Case {
        const char* room;  // the line holds this and no more
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Northeast-", "The Northeast-Monsoon season", {"The ", "Northeast-", "Monsoon ", "season"}},
        // At the left margin the empty line before the word stays.
        {"Winter,Spring-Summer-", "Winter,Spring-Summer-Autumn", {"", "Winter,Spring-Summer-", "Autumn"}},
        // A row of figures breaks after its last comma that fits.
        {"Nile,6650,Mediterr", "Nile,6650,Mediterranean", {"", "Nile,6650,", "Mediterranean"}},
        {"mmmm", "mmmmmmmmmm", {"", "mmmm", "mmmm", "mm"}},
        // A one-character rest goes on the next line too, also where a one-character word stays.
        {"mmmm", "mmmmm", {"", "mmmm", "m"}},
        {"mmmm", "m-mmmmmmmm end", {"", "m-", "mmmm", "mmmm ", "end"}},
        // A piece before a code: the word goes on after the code where the piece's rest ends.
        {"mmmm", "x mmmmmm\\1mm\\c", {"x ", "mmmm", "mm\\1mm\\c"}},
    };
    std::string page;  // a first page's worth of short lines
    for (int i = 0; i < 30; ++i) page += "r\\p";
    for (const Case& c : cases) {
        for (bool after_first_page : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (after_first_page ? ", after the first page" : ""));
            const int room = width(c.room) + 1;
            TextViewState.LineWidthLimit = TextLeftMargin + width("2") + room;
            lay_out((after_first_page ? page : "") + c.text);
            const int first = after_first_page ? 30 : 0;
            ASSERT_EQ(TextViewState.FirstPageShown, after_first_page ? -1 : 0);
            std::vector<std::string> lines;
            for (int k = first; k <= TextViewState.LineCount; ++k)
                lines.emplace_back(textengine::article_line(k));
            EXPECT_EQ(lines, c.lines);
            // The window scrolled to the end draws the lines from the line table: nothing in
            // the strip right of the room.
            w.VScroll1.Value = w.VScroll1.Max.get();
            program->pump();
            const POINT o = program->screen_point(w.Picture1, 0, 0);
            const int strip = (TextViewState.LineWidthLimit - width("2") + 14) / 15;
            int inked = 0;
            for (uint32_t pixel : program->screen_pixels(
                     RECT{o.x + strip, o.y, o.x + strip + 8, o.y + int(w.Picture1.Height / 15)}))
                inked += pixel != 0xFFFFFF;
            EXPECT_EQ(inked, 0);
        }
    }
    // A link cut over lines: a record for each line's part, each with the whole link text.
    TextViewState.LineWidthLimit = TextLeftMargin + width("2") + width("Northeast-") + 1;
    lay_out("\\JNortheast-Monsoon\\Kt\\k\\j");
    ASSERT_GE(LinkAreas.UBound(), 2);
    for (int i : {1, 2}) {
        EXPECT_EQ(LinkAreas(i).LinkText, "Northeast-Monsoon");
        EXPECT_EQ(LinkAreas(i).Target, "t");
        EXPECT_EQ(LinkAreas(i).Top, LineTops(i));
    }
    EXPECT_EQ(LinkAreas(1).Right, TextLeftMargin + width("Northeast-"));
    EXPECT_EQ(LinkAreas(2).Right, TextLeftMargin + width("Monsoon"));
}

TEST_F(ArticleLayout, LinkRecordsTable) {
    struct Case {
        const char* text;
        int ubound;
        std::vector<std::pair<std::string, std::string>> records;  // LinkText, Target
    } cases[] = {
        {"\\JShinto\\j shrine", 0, {{"Shinto", ""}}},
        {"see \\JShinto\\Kkami\\k\\j now", 0, {{"Shinto", "kami"}}},
        {"see \\JShinto \\Kthe kami\\k\\j now", 0, {{"Shinto ", "the kami"}}},
        {"(\\Jfirst\\j) and \\Jsecond\\j", 2, {{"first", ""}, {"second", ""}, {"", ""}}},
        {"plain text", 1, {{"", ""}, {"", ""}}},
    };
    show_article();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lay_out(c.text);
        ASSERT_EQ(LinkAreas.UBound(), c.ubound);
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(LinkAreas(int(i)).LinkText, c.records[i].first);
            EXPECT_EQ(LinkAreas(int(i)).Target, c.records[i].second);
        }
    }
    lay_out("see \\JShinto\\j shrine");
    EXPECT_EQ(LinkAreas(0).Left, TextLeftMargin + width("see "));
    EXPECT_EQ(LinkAreas(0).Right, LinkAreas(0).Left + width("Shinto"));
    EXPECT_EQ(LinkAreas(0).Top, TextTopMargin);
    EXPECT_EQ(LinkAreas(0).Bottom, TextTopMargin + LineHeight);
}

TEST_F(ArticleLayout, ALinkThatWrapsGetsOneRecordPerLine) {
    show_article();
    TextViewState.LineWidthLimit = TextLeftMargin + width("2") + width("see Ancient ") + 20;
    lay_out("see \\JAncient Egypt\\Ksp_7\\k\\j today");
    ASSERT_GE(LinkAreas.UBound(), 1);
    for (int i : {0, 1}) {
        EXPECT_EQ(LinkAreas(i).LinkText, "Ancient Egypt");
        EXPECT_EQ(LinkAreas(i).Target, "sp_7");
    }
    EXPECT_EQ(LinkAreas(1).Left, TextLeftMargin);
    EXPECT_EQ(LinkAreas(1).Top, LineTops(1));
    EXPECT_EQ(LinkAreas(1).Right, TextLeftMargin + width("Egypt"));
}

TEST_F(ArticleLayout, OddInputEndsAndLaysOut) {
    show_article();
    const char* cases[] = {"ends in a lone backslash\\",
                           "\\",
                           "a\\",
                           "unknown \\Z\\\\ codes",
                           "\\Kno close",
                           "\\J\\J\\J open links",
                           "\\U\\B\\C0000FF heading \\c\\u\\b",
                           "\\f\\F\\f symbol"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        lay_out(c);
        EXPECT_EQ(RenderState, 0);
        EXPECT_GE(TextViewState.LineCount, 0);
    }
    // A one-line text: entry 0 ends up holding the start of the last word.
    lay_out("unknown\\Z codes");
    EXPECT_EQ(starts(), (Ints{10}));
    EXPECT_EQ(std::string(textengine::article_line(0)), "unknown\\Z codes");
}

TEST_F(ArticleLayout, AHeadingEndsItsLine) {
    show_article();
    lay_out("\\HTitle\\h body text");
    ASSERT_EQ(TextViewState.LineCount, 1);
    EXPECT_EQ(LineStarts(1), 15);  // the last word
    EXPECT_EQ(textengine::facts().last_line_start, 9);
    // The heading's line feed is the picture's own: down by the normal text height.
    textarea().Picture1.Font.Size = float(TextFontSize);
    textarea().Picture1.Font.Bold = false;
    EXPECT_EQ(LineTops(1), TextTopMargin + int(textarea().Picture1.TextHeight("X")));
}

std::string long_text(int words) {
    std::string t;
    for (int i = 0; i < words; ++i) t += "word" + std::to_string(i % 97) + " ";
    return t;
}

TEST_F(ArticleLayout, ALongTextShowsItsFirstPageAndMeasuresTheRest) {
    textarea_form& w = show_article(300, 200);
    lay_out(long_text(400));
    EXPECT_EQ(TextViewState.FirstPageShown, -1);
    EXPECT_GT(TextViewState.LineCount, TextViewState.LinesPerPage);
    EXPECT_TRUE(w.VScroll1.Visible.get());
    EXPECT_EQ(w.VScroll1.Max.get(), TextViewState.LineCount - TextViewState.LinesPerPage - 1);
    EXPECT_EQ(w.VScroll1.LargeChange.get(), TextViewState.LinesPerPage - 1);
    // Every line starts at a word.
    for (int i = 1; i <= std::min<int>(TextViewState.LineCount, 1000); ++i)
        EXPECT_EQ(PageText[size_t(LineStarts(i)) - 1], ' ');
}

TEST_F(ArticleLayout, TheFirstSearchHitScrollsToMidWindow) {
    textarea_form& w = show_article(300, 200);
    std::string t;
    for (int i = 0; i < 60; ++i) t += "line" + std::to_string(i) + (i == 45 ? "\\2" : "") + "\\p";
    lay_out(t);
    int per_page = TextViewState.LinesPerPage;
    ASSERT_GT(45, per_page);
    EXPECT_EQ(w.VScroll1.Value.get(), 45 - per_page + int(rt::round_half_even(per_page / 2.0)));
    // A hit on the first page does not scroll.
    lay_out("x\\p\\2y\\p" + t);
    EXPECT_EQ(w.VScroll1.Value.get(), 0);
    // A hit on line 0 sets no scroll line: the next one does.
    lay_out("\\2x\\p" + t);
    EXPECT_EQ(w.VScroll1.Value.get(), 46 - per_page + int(rt::round_half_even(per_page / 2.0)));
}

TEST_F(ArticleLayout, ASearchHitScrollLeavesTheLineTableAsWithoutIt) {
    // The hit's scroll repaints the window in the middle of the measuring phase; the rest
    // of the article breaks into the same lines as the text without the hit.
    show_article(300, 200);
    // Long bold and large runs cross line ends, so the window's last painted line ends in
    // another font than the line being measured.
    auto text = [](int hit) {
        std::string t;
        for (int i = 0; i < 70; ++i) {
            t += (i == hit ? "\\2" : "\\0");
            t += "\\HHeading " + std::to_string(i) + "\\h";
            t += "plain words run on \\B";
            for (int w = 0; w < 12; ++w) t += "bold" + std::to_string(w) + " ";
            t += "\\b and \\Iitalic\\i then \\U";
            for (int w = 0; w < 9; ++w) t += "small" + std::to_string(w) + " ";
            t += "\\u more text to wrap\\p";
        }
        return t;
    };
    lay_out(text(-1));
    const std::vector<int> starts_without = starts(), tops_without = tops();
    for (int hit : {30, 41}) {
        lay_out(text(hit));
        ASSERT_GT(textarea().VScroll1.Value.get(), 0) << hit;  // the hit scrolled the window
        EXPECT_EQ(starts(), starts_without) << hit;
        EXPECT_EQ(tops(), tops_without) << hit;
    }
}

TEST_F(ArticleLayout, ATextLongerThanPositionsCanHoldIsLaidOutUpToThere) {
    show_article(300, 200);
    lay_out(long_text(5000));
    ASSERT_GT(PageText.size(), 32767u);
    EXPECT_EQ(RenderState, 0);
    EXPECT_LE(int(LineStarts(std::min<int>(TextViewState.LineCount, 1000))), 32767);
}

}  // namespace
