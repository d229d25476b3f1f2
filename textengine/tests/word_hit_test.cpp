// The word hit test: slots, XOR boxes and the lines above.
#include "shell/shell_state.h"
#include "textengine/tests/engine_fixture.h"
#include "textengine/textengine_state.h"

namespace {

class WordHit : public EngineTest {
  protected:
    int width(const std::string& s, bool bold = false) {
        forms::PictureBox& p = textarea().Picture1;
        p.Font.Name = TextFontName;
        p.Font.Size = float(TextFontSize);
        p.Font.Bold = bold;
        int w = textengine::piece_width(p, s, 15);
        p.Font.Bold = false;
        return w;
    }
    uint32_t pixel_at(int x_twips, int y_twips) {
        POINT at = program->screen_point(textarea().Picture1, x_twips / 15, y_twips / 15);
        return program->screen_pixel(at.x, at.y);
    }
};

TEST_F(WordHit, SlotsFollowClicksAndCtrlClicks) {
    show_article();
    lay_out("alpha (beta-gamma). delta\\p\\pnext line");
    const int m = TextLeftMargin;
    int alpha = width("alpha"), blank = width(" "), beta = width("(beta-gamma).");
    // A point in the margin hits the first word.
    FIND_WORD_AT_POINT(0, 0, 0);
    EXPECT_EQ(HitWord1, "alpha");
    EXPECT_EQ(HitLeft1, m);
    EXPECT_EQ(HitWidth1, alpha);
    EXPECT_EQ(HitTop1, LineTops(0));
    EXPECT_EQ(HitHeight1, LineTops(1) - LineTops(0));
    // A point exactly on a word's right edge hits the next word, cleaned of punctuation.
    FIND_WORD_AT_POINT(0, m + alpha + blank, 0);
    EXPECT_EQ(HitWord1, "betagamma");
    EXPECT_EQ(HitWidth1, beta);
    // Ctrl adds words; a fourth drops the oldest.
    FIND_WORD_AT_POINT(0, m + alpha + blank + beta + blank + 5, 2);
    EXPECT_EQ(HitWord2, "delta");
    FIND_WORD_AT_POINT(0, 0, 2);
    EXPECT_EQ(HitWord3, "alpha");
    FIND_WORD_AT_POINT(2, 0, 2);
    EXPECT_EQ(HitWord1, "delta");
    EXPECT_EQ(HitWord2, "alpha");
    EXPECT_EQ(HitWord3, "next");
    // Ctrl on a highlighted word removes it and moves the later slots up.
    FIND_WORD_AT_POINT(0, 0, 2);
    EXPECT_EQ(HitWord1, "delta");
    EXPECT_EQ(HitWord2, "next");
    EXPECT_EQ(HitWidth3, 0);
    // A plain click on slot 1's word only removes that highlight.
    FIND_WORD_AT_POINT(0, m + alpha + blank + beta + blank + 5, 0);
    EXPECT_EQ(HitWidth1, 0);
    EXPECT_EQ(HitWord2, "next");
    EXPECT_NE(HitWidth2, 0);
}

TEST_F(WordHit, TheBoxIsInvertedAndRestored) {
    show_article();
    lay_out("alpha beta");
    program->pump();
    int x = TextLeftMargin + 30, y = (LineTops(0) + LineTops(1)) / 2;
    uint32_t before = pixel_at(x, y);
    FIND_WORD_AT_POINT(0, 0, 0);
    program->pump();
    uint32_t lit = pixel_at(x, y);
    EXPECT_NE(lit, before);
    FIND_WORD_AT_POINT(0, 0, 0);  // the same word again: the highlight goes
    program->pump();
    EXPECT_EQ(HitWidth1, 0);
    EXPECT_EQ(pixel_at(x, y), before);
}

TEST_F(WordHit, LinesAboveSetTheFontAndTargetsAreNeverHit) {
    show_article();
    lay_out("\\Bbold start\\pthen \\Jlink\\Khidden target\\k\\j end more");
    int then = width("then ", true), link = width("link", true);
    FIND_WORD_AT_POINT(1, TextLeftMargin + then + link + 2, 0);
    EXPECT_EQ(HitWord1, "end");  // the target adds no width; the bold run carries over
    // The text's last word, with nothing after it, is never hit.
    lay_out("one two");
    FIND_WORD_AT_POINT(0, TextLeftMargin + width("one ") + 5, 0);
    EXPECT_EQ(HitWidth1, 0);
    lay_out("\\Bbold start\\pthen \\Jlink\\Khidden target\\k\\j end more");
    FIND_WORD_AT_POINT(1, TextLeftMargin + then + link + 2, 0);
    // Nothing right of the last word: the existing highlight stays.
    FIND_WORD_AT_POINT(0, 30000, 0);
    EXPECT_EQ(HitWord1, "end");
    EXPECT_NE(HitWidth1, 0);
}

TEST_F(WordHit, OtherShiftStatesActAsAPlainClick) {
    show_article();
    lay_out("one two three four");
    FIND_WORD_AT_POINT(0, 0, 0);
    FIND_WORD_AT_POINT(0, TextLeftMargin + width("one two ") + 5, 1);  // Shift
    EXPECT_EQ(HitWord1, "three");
    EXPECT_EQ(HitWidth2, 0);
}

TEST_F(WordHit, APieceOfPunctuationOnlyIsHitWithAnEmptyWord) {
    show_article();
    lay_out("see (\\Jword\\j) more");
    FIND_WORD_AT_POINT(0, TextLeftMargin + width("see ") + 1, 0);
    EXPECT_EQ(HitWidth1, width("("));
    EXPECT_EQ(HitWord1, "");
}

TEST_F(WordHit, AScrolledArticleHitsTheLineShownInTheRow) {
    textarea_form& w = show_article(300, 200);
    std::string t;
    for (int i = 0; i < 40; ++i) t += "row" + std::to_string(i) + " x\\p";
    lay_out(t);
    w.VScroll1.Value = 5;
    FIND_WORD_AT_POINT(1, 0, 0);
    EXPECT_EQ(HitWord1, "row6");
    EXPECT_EQ(HitTop1, LineTops(1));
    EXPECT_EQ(HitHeight1, LineTops(2) - LineTops(1));
    FIND_WORD_AT_POINT(1, 0, 2);  // the same box again: its highlight goes
    EXPECT_EQ(HitWidth1, 0);
}

TEST_F(WordHit, DraggingMovesTheHighlightFromWordToWord) {
    textarea_form& w = show_article();
    lay_out("one two three four");
    const float y = float(LineTops(0) + LineTops(1)) / 2;
    w.Picture1_MouseDown(forms::vbLeftButton, 0, float(TextLeftMargin + 5), y);
    EXPECT_EQ(HitWord1, "one");
    w.Picture1_MouseMove(forms::vbLeftButton, 0, float(TextLeftMargin + width("one ") + 5), y);
    EXPECT_EQ(HitWord1, "two");
    EXPECT_EQ(HitWidth2, 0);
    w.Picture1_MouseUp(forms::vbLeftButton, 0, 0, y);
    // Without the press the pointer only changes.
    w.Picture1_MouseMove(forms::vbLeftButton, 0, float(TextLeftMargin + width("one two ") + 5), y);
    EXPECT_EQ(HitWord1, "two");
}

TEST_F(WordHit, RowsPastTheLineTablesHitNothing) {
    show_article();
    lay_out("one");
    FIND_WORD_AT_POINT(1000, 0, 0);
    FIND_WORD_AT_POINT(5000, 0, 0);
    EXPECT_EQ(HitWidth1, 0);
}

}  // namespace
