// Scroll repaints of the article and caption windows, the caption layout and the
// dictionary layout.
#include "shell/shell_state.h"
#include "textengine/dictionary_layout.h"
#include "textengine/tests/definition_form.h"
#include "textengine/tests/engine_fixture.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

namespace {

using Ints = std::vector<int>;

std::string lines(int n, const std::string& extra = "") {
    std::string t;
    for (int i = 0; i < n; ++i) t += "row" + std::to_string(i) + (i == 3 ? extra : "") + "\\p";
    return t;
}

TEST_F(EngineTest, ScrollRepaintRebuildsLinksFromTheLinesShown) {
    textarea_form& w = show_article(300, 200);
    lay_out(lines(3) + "see \\JFirst\\j and \\JSecond Link\\Ktarget\\k\\j\\p" + lines(40));
    w.VScroll1.Value = 3;
    ASSERT_GE(LinkAreas.UBound(), 1);
    EXPECT_EQ(LinkAreas(0).LinkText, "First");
    EXPECT_EQ(LinkAreas(0).Top, TextTopMargin);
    EXPECT_EQ(LinkAreas(1).LinkText, "Second Link");
    EXPECT_EQ(LinkAreas(1).Target, "target");
    EXPECT_EQ(HitWidth1, 0);
    EXPECT_TRUE(TextBuffer(0).empty());
    // Locked: nothing changes but the pointer.
    TextViewState.RepaintLock = -1;
    LinkAreas.ReDim(0, 5);
    w.VScroll1.Value = 4;
    EXPECT_EQ(LinkAreas.UBound(), 5);
    TextViewState.RepaintLock = 0;
}

TEST_F(EngineTest, ALinkWrappedOverTwoPaintedLinesGetsTwoRecords) {
    textarea_form& w = show_article(300, 200);
    auto width = [&](const std::string& s) {
        w.Picture1.Font.Name = TextFontName;
        w.Picture1.Font.Size = float(TextFontSize);
        w.Picture1.Font.Bold = false;
        return int(textengine::piece_width(w.Picture1, s, 15));
    };
    TextViewState.LineWidthLimit = TextLeftMargin + width("2") + width("see Ancient ") + 20;
    lay_out(lines(3) + "see \\JAncient Egypt\\Kt\\k\\j today\\p" + lines(40));
    w.VScroll1.Value = 3;
    ASSERT_EQ(LinkAreas.UBound(), 1);
    for (int i : {0, 1}) EXPECT_EQ(LinkAreas(i).LinkText, "Ancient Egypt");
    EXPECT_EQ(LinkAreas(0).Left, TextLeftMargin + width("see "));
    EXPECT_EQ(LinkAreas(1).Left, TextLeftMargin);
    EXPECT_EQ(LinkAreas(1).Top, TextTopMargin + LineHeight);
    EXPECT_EQ(LinkAreas(1).Right, TextLeftMargin + width("Egypt"));
    // The target after the link's last piece reaches only the last record.
    EXPECT_EQ(LinkAreas(0).Target, "");
    EXPECT_EQ(LinkAreas(1).Target, "t");
}

TEST_F(EngineTest, ALinkOpenedAtTheEndOfALineGetsAnEmptyRectangleThere) {
    textarea_form& w = show_article(300, 200);
    lay_out(lines(3) + "see \\J\\pAncient Egypt\\j\\p" + lines(40));
    w.VScroll1.Value = 3;
    ASSERT_GE(LinkAreas.UBound(), 1);
    EXPECT_GT(LinkAreas(0).Left, TextLeftMargin);
    EXPECT_EQ(LinkAreas(0).Right, LinkAreas(0).Left);
    EXPECT_EQ(LinkAreas(0).Bottom, LinkAreas(0).Top + LineHeight);
}

TEST_F(EngineTest, ALinkOpenAboveTheWindowCarriesItsWords) {
    textarea_form& w = show_article(300, 200);
    std::string link;
    for (int i = 0; i < 40; ++i) link += "word" + std::to_string(i) + " ";
    lay_out(lines(2) + "\\J" + link + "\\j\\p" + lines(40));
    ASSERT_GT(int(LineStarts(4)), int(LineStarts(3)));
    w.VScroll1.Value = 3;  // a line in the middle of the link, without codes
    ASSERT_GE(LinkAreas.UBound(), 0);
    EXPECT_EQ(LinkAreas(0).Left, TextLeftMargin);
    EXPECT_EQ(LinkAreas(0).LinkText.rfind("word0 ", 0), 0u);
}

TEST_F(EngineTest, LinesPastTheTablesAreLeftBlank) {
    textarea_form& w = show_article(300, 200);
    lay_out(lines(1100));
    ASSERT_GT(TextViewState.LineCount, 1000);
    w.VScroll1.Value = w.VScroll1.Max.get();
    program->pump();
    // The bottom row of the window holds no garbled text: it is background white.
    POINT at = program->screen_point(w.Picture1, 40, 190);
    EXPECT_EQ(program->screen_pixel(at.x, at.y), 0xFFFFFFu);
}

class Caption : public EngineTest {
  protected:
    ccaption_form& show_caption(const std::string& caption, int w = 240, int h = 90) {
        MediaCaption = caption;
        ccaption_form& c = ccaption();
        TextLeftMargin = 30;
        TextTopMargin = 30;
        LineHeight = 300;
        c.Move(0, 0, float(w * 15), float(h * 15 + 300));
        c.Show();
        RENDER_CAPTION_TEXT();
        return c;
    }
    // The screen pixels of the caption's first line, after a scroll repaint when asked.
    std::vector<uint32_t> caption_pixels(const std::string& caption, bool repaint) {
        ccaption_form& c = show_caption(caption);
        if (repaint) c.VScroll2_Change();
        program->pump();
        int x0 = int(c.Left / 15), y0 = int((c.Top + c.HyperText2.Top) / 15);
        return program->screen_pixels(RECT{x0, y0, x0 + 100, y0 + 20});
    }
    Ints caption_starts() {
        Ints v;
        for (int i = 1; i <= CaptionLineCount; ++i) v.push_back(CaptionLineStarts(i));
        return v;
    }
};

TEST_F(Caption, NormalisationTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\HTitle\\h text", "\\p\\HTitle\\h text"},
        {"a\\H\\hb", "a\\pb"},
        {"a\\p\\p\\p\\pb", "a\\p\\pb"},
        {"a   b", "a  b"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(textengine::normalise_caption(in), out) << in;
}

TEST_F(Caption, LaysOutLinesAndScrollRange) {
    ccaption_form& c = show_caption("");
    EXPECT_EQ(CaptionLineCount, 1);
    EXPECT_EQ(CaptionLineStarts(1), 0);
    EXPECT_FALSE(c.VScroll2.Visible.get());
    show_caption("one\\ptwo\\pthree");
    EXPECT_EQ(caption_starts(), (Ints{5, 10, 15}));
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(Caption, ALongCaptionKeepsEveryLineAndScrolls) {
    std::string t;
    for (int i = 0; i < 150; ++i) t += "line" + std::to_string(i) + "\\p";
    ccaption_form& c = show_caption(t);
    EXPECT_EQ(CaptionLineCount, 151);
    EXPECT_EQ(CaptionLineStarts(120), int(t.find("line120")));
    EXPECT_TRUE(c.VScroll2.Visible.get());
    EXPECT_EQ(c.VScroll2.Max.get(), CaptionLineCount - CaptionLinesPerPage - 1);
    c.VScroll2.Value = c.VScroll2.Max.get();  // repaints from the table without a hang
    EXPECT_EQ(c.HyperText2.Font.Size.get(), float(TextViewState.BaseFontSize));
}

TEST_F(Caption, OddCaptionsFinish) {
    for (const char* t :
         {"ends in \\", "\\", "\\\\\\", "\\Z\\K target \\k", "Incomprehensibilities Incomprehensibilities"}) {
        SCOPED_TRACE(t);
        ccaption_form& c = show_caption(t, 60, 60);
        c.VScroll2.Value = c.VScroll2.Max.get();
        EXPECT_GE(CaptionLineCount, 1);
    }
}

TEST_F(Caption, AHeadingAtTheStartBeginsLineOne) {
    show_caption("\\HTitle\\h text");
    ASSERT_GE(CaptionLineCount, 2);
    EXPECT_EQ(CaptionLineStarts(1), 2);  // line 0 is empty
}

TEST_F(Caption, TextAfterALinkIsBlackWhenLaidOutAndNavyAfterAScroll) {
    auto pixels = [&](const std::string& caption, bool repaint) { return caption_pixels(caption, repaint); };
    const auto navy = pixels("\\Jab\\cIIII", false);
    EXPECT_EQ(pixels("\\Jab\\0IIII", false), navy);
    EXPECT_EQ(pixels("\\Jab\\hIIII", false), navy);
    EXPECT_NE(pixels("\\Jab\\jIIII", false), navy);
    // "\\c" keeps the underline; after "\\j" and "\\c" the text is navy and plain.
    EXPECT_EQ(pixels("\\Jab\\jIIII", true), pixels("\\Jab\\j\\cIIII", false));
}

TEST_F(Caption, ADoubledBackslashAtALineEndIsNeverDrawn) {
    auto repainted = [&](const std::string& caption) { return caption_pixels(caption, true); };
    const auto plain = repainted("abc");
    EXPECT_EQ(repainted("abc\\\\"), plain);
}

TEST_F(Caption, RolledUpWindowHidesThePicture) {
    ccaption_form& c = show_caption("text");
    c.min_Click();
    RENDER_CAPTION_TEXT();
    EXPECT_FALSE(c.HyperText2.Visible.get());
    c.min_Click();
    EXPECT_TRUE(c.HyperText2.Visible.get());
}

TEST_F(EngineTest, DictionaryLayoutRunsToItsEndWithItsOwnColours) {
    dict_form& d = forms::form<dict_form>();
    d.Show();
    d.pane.load_settings(15);
    d.pane.EntryText = "\\Hword\\h (noun) \\2hit\\c see \\Jother\\j\\p \\3blue\\c";
    BusyFlag = -1;
    textengine::print_definition(d.pane);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(d.pane.LinkAreas.UBound(), 1);  // the link's record 0 and an empty record 1
    EXPECT_EQ(d.pane.LinkAreas(0).LinkText, "other");
    EXPECT_TRUE(d.Picture1.Visible.get());
    EXPECT_FALSE(d.VScroll1.Visible.get());
    EXPECT_EQ(d.pane.LineHeight,
              int(d.Picture1.TextHeight("P")) + 15 - (d.Picture1.Font.Size.get() == 11.25f ? 0 : 0));
    Ints first;
    for (int i = 0; i <= d.pane.LineCount; ++i) first.push_back(d.pane.LineStarts(i));
    textengine::print_definition(d.pane);
    Ints second;
    for (int i = 0; i <= d.pane.LineCount; ++i) second.push_back(d.pane.LineStarts(i));
    EXPECT_EQ(first, second);
    forms::release<dict_form>();
}

TEST_F(EngineTest, DictionaryKeepsLeadingBlanksAndWrapsOneLetterWords) {
    dict_form& d = forms::form<dict_form>();
    d.Show();
    d.pane.load_settings(15);
    forms::PictureBox& p = d.Picture1;
    auto width = [&](const std::string& s) {
        p.Font.Name = std::string("Arial");
        p.Font.Size = 11.25f;
        p.Font.Bold = false;
        return int(textengine::piece_width(p, s, 15));
    };
    // After "\\p" and a blank the next word begins one blank in from the margin.
    d.pane.EntryText = "a\\p \\Jword\\j";
    textengine::print_definition(d.pane);
    EXPECT_EQ(d.pane.LinkAreas(0).Left, d.pane.TextLeftMargin + width(" "));
    // A one-letter word with its blank wraps, on the first page and after it.
    d.pane.LineWidthLimit = d.pane.TextLeftMargin + width("2") + width("wwww ") + 2;
    d.pane.EntryText = "wwww x y";
    textengine::print_definition(d.pane);
    EXPECT_EQ(d.pane.LineCount, 1);
    std::string t;
    for (int i = 0; i < 30; ++i) t += "r\\p";
    d.pane.EntryText = t + "wwww x y";
    textengine::print_definition(d.pane);
    ASSERT_EQ(d.pane.FirstPageShown, -1);
    EXPECT_EQ(d.pane.LineCount, 31);
    forms::release<dict_form>();
}

TEST_F(EngineTest, DictionaryMeasuresWordsAfterTheFirstPageInTheFontTheirCodesSet) {
    dict_form& d = forms::form<dict_form>();
    d.Show();
    d.pane.load_settings(15);
    forms::PictureBox& p = d.Picture1;
    // The picture keeps the font the text ended in: measured in it, and in the plain font.
    auto widths_after = [&](const std::string& text) {
        d.pane.EntryText = text;
        textengine::print_definition(d.pane);
        return std::pair(int(textengine::piece_width(p, "wwww wwww ", 15)), int(p.TextWidth("2")));
    };
    const int plain = widths_after("x").first;
    std::string first_page;
    for (int i = 0; i < 30; ++i) first_page += "r\\p";
    for (const char* code : {"\\B", "\\D", "\\H", "\\f"}) {
        SCOPED_TRACE(code);
        const auto [in_code, two] = widths_after(std::string("x") + code);
        ASSERT_NE(in_code, plain);
        // The line holds both words in the narrower of the two fonts only.
        d.pane.LineWidthLimit = d.pane.TextLeftMargin + two + std::min(in_code, plain) + 2;
        d.pane.EntryText = first_page + code + "wwww wwww ";
        textengine::print_definition(d.pane);
        ASSERT_EQ(d.pane.FirstPageShown, -1);
        EXPECT_EQ(d.pane.LineCount, in_code < plain ? 30 : 31);
    }
    forms::release<dict_form>();
}

}  // namespace
