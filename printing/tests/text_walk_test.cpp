#include <string>

#include "printing/tests/print_fixture.h"
#include "textengine/textengine_state.h"

namespace print_test {
namespace {

const Output* find(const RecordingSurface& rec, const std::string& text) {
    for (const Output& o : rec.outputs)
        if (o.text == text) return &o;
    return nullptr;
}

using TextWalk = PrintTest;

TEST_F(TextWalk, RunsEndAtABlankAndMoveOnByTheirWidth) {
    walk("one two");
    ASSERT_EQ(rec.texts(), (std::vector<std::string>{"one ", "two"}));
    EXPECT_FLOAT_EQ(rec.outputs[0].x, kLeft);
    EXPECT_FLOAT_EQ(rec.outputs[1].x, kLeft + 4 * kChar);
    EXPECT_FLOAT_EQ(rec.outputs[1].y, 0);
    // The closing line advance: what follows starts one line below.
    EXPECT_FLOAT_EQ(rec.CurrentY(), kLine);
    EXPECT_FLOAT_EQ(rec.CurrentX(), kLeft);
}

TEST_F(TextWalk, ARunThatWouldReachTheRightLimitExactlyWraps) {
    // 44 + 44 characters fill the 88-character line exactly: the second run wraps.
    struct Case {
        size_t second;
        float y;
    };
    for (Case c : {Case{43, 0}, Case{44, kLine}}) {
        rec = RecordingSurface();
        walk(std::string(43, 'a') + " " + std::string(c.second - 1, 'b') + " ");
        ASSERT_EQ(rec.outputs.size(), 2u);
        EXPECT_FLOAT_EQ(rec.outputs[1].y, c.y) << c.second;
        EXPECT_FLOAT_EQ(rec.outputs[1].x, c.y == 0 ? kLeft + 44 * kChar : kLeft);
    }
}

TEST_F(TextWalk, AnOverWideRunLeavesAnEmptyLineAndBreaksAtTheLinesEnd) {
    walk(std::string(100, 'w') + " next");
    ASSERT_GE(rec.outputs.size(), 3u);
    EXPECT_EQ(rec.outputs[0].text, std::string(87, 'w'));
    EXPECT_FLOAT_EQ(rec.outputs[0].y, kLine);  // the first line stays empty
    EXPECT_FLOAT_EQ(rec.outputs[0].x, kLeft);
    EXPECT_EQ(rec.outputs[1].text, std::string(13, 'w') + " ");
    EXPECT_FLOAT_EQ(rec.outputs[1].y, 2 * kLine);
    for (const Output& o : rec.outputs) EXPECT_LE(o.x + o.text.size() * kChar, kRight + kChar) << o.text;
}

TEST_F(TextWalk, CarriageReturnAdvancesALineAndTheLineFeedHeadsTheNextRun) {
    walk("  one\r\n  two");
    ASSERT_EQ(rec.texts(), (std::vector<std::string>{" ", " ", "one", "\n ", " ", "two"}));
    const Output* lf = find(rec, "\n ");
    EXPECT_FLOAT_EQ(lf->y, kLine);
    // After the line-feed run the position is put back on its line.
    const Output* two = find(rec, "two");
    EXPECT_FLOAT_EQ(two->y, kLine);
    EXPECT_FLOAT_EQ(two->x, kLeft + 2 * kChar);
    // Two carriage returns leave one empty line.
    rec = RecordingSurface();
    walk("a\r\r\nb");
    EXPECT_FLOAT_EQ(find(rec, "\nb")->y, 2 * kLine);
}

TEST_F(TextWalk, ACodeInsideAWordPrintsThePartsSideBySide) {
    walk("ab\\Bcd ef\\b gh");
    ASSERT_EQ(rec.texts(), (std::vector<std::string>{"ab", "cd ", "ef", " ", "gh"}));
    EXPECT_FALSE(rec.outputs[0].bold);
    EXPECT_TRUE(rec.outputs[1].bold);
    EXPECT_FLOAT_EQ(rec.outputs[1].x, kLeft + 2 * kChar);
    EXPECT_TRUE(rec.outputs[2].bold);
    EXPECT_FALSE(rec.outputs[3].bold);
}

TEST_F(TextWalk, SymbolAndRaisedRunsChangeSizeAndShift) {
    walk("\\fab\\n x\\Uy\\u\\Dz\\d\\U\\Dq");
    const Output* sym = find(rec, "ab");
    EXPECT_EQ(sym->font, "Symbol");
    EXPECT_FLOAT_EQ(sym->size, 13);
    EXPECT_FLOAT_EQ(sym->y, -2 * (260 - 240));  // lifted by twice the growth of "P"
    EXPECT_EQ(LineHeight, 240);
    EXPECT_EQ(find(rec, " ")->font, "Times New Roman");
    EXPECT_FLOAT_EQ(find(rec, "y")->size, 10);
    EXPECT_FLOAT_EQ(find(rec, "y")->y, -200.0f / 5);
    EXPECT_FLOAT_EQ(find(rec, "z")->y, 200.0f / 5);
    EXPECT_FLOAT_EQ(find(rec, "q")->size, 8);
    EXPECT_FLOAT_EQ(find(rec, "q")->y, -200.0f / 5 + 160.0f / 5);
    // The size is put back after every run.
    EXPECT_FLOAT_EQ(rec.FontSize(), 12);
}

TEST_F(TextWalk, ALineAdvancePastTheFootStartsASheetWithoutAFooter) {
    std::string text;
    for (int i = 0; i < 70; ++i) text += "line\r";
    PictureBottom = 500;
    walk(text);
    // 6400 px = 15360 twips; a new sheet once y > 15360 - 480.
    int on_first = 0;
    for (const Output& o : rec.outputs) {
        if (o.sheet == 1) {
            ++on_first;
            EXPECT_LE(o.y, RecordingSurface::kHeightTwips - 2 * kLine);
        }
        EXPECT_FALSE(o.italic);
    }
    EXPECT_EQ(on_first, 63);
    EXPECT_EQ(rec.sheet, 2);
    EXPECT_EQ(PictureBottom, 0);
    const Output& top = rec.outputs[on_first];
    EXPECT_FLOAT_EQ(top.y, 0);
    EXPECT_FLOAT_EQ(top.x, kLeft);
}

TEST_F(TextWalk, BesideASmallPictureLinesAreNarrowThenWiden) {
    // The picture's left edge at 3120 px: lines end 20 px short of it, 7440 twips.
    PictureBottom = 3 * 240;
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word ";
    walk(text, 2, 3120);
    float widest_beside = 0, widest_below = 0;
    for (const Output& o : rec.outputs) {
        const float right = o.x + o.text.size() * kChar;
        if (o.y <= PictureBottom)
            widest_beside = std::max(widest_beside, right);
        else
            widest_below = std::max(widest_below, right);
    }
    EXPECT_LT(widest_beside, 7440);
    EXPECT_GT(widest_below, 7440);
    EXPECT_LT(widest_below, kRight);
    // A text that ends beside the picture leaves the position at its bottom.
    rec = RecordingSurface();
    PictureBottom = 20 * 240;
    walk("short", 2, 3120);
    EXPECT_FLOAT_EQ(rec.CurrentY(), 20 * 240);
}

TEST_F(TextWalk, ColoursAndUnderlines) {
    walk("\\Cdblue \\Cfgreen\\c black \\Cbsame \\C x\\Lunder\\l plain");
    EXPECT_EQ(find(rec, "blue ")->color, 0xFF0000u);
    EXPECT_EQ(find(rec, "green")->color, 0x00FF00u);
    EXPECT_EQ(find(rec, "black ")->color, 0u);
    EXPECT_EQ(find(rec, "same ")->color, 0u);  // "b" is no colour letter
    EXPECT_EQ(find(rec, "x")->color, 0u);      // a blank as the letter is swallowed
    EXPECT_TRUE(find(rec, "under")->underline);
    EXPECT_FALSE(find(rec, "plain")->underline);
}

TEST_F(TextWalk, BadCodesPrintNothingAndNeverReadPastTheText) {
    struct Case {
        std::string text;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {"a\\", {"a"}},
        {"a\\C", {"a"}},
        {"a\\Cd", {"a"}},
        {"\\\\x", {"x"}},
        {"\\Fy \\1z", {"y ", "z"}},
        {"\\Bbold to the end", {"bold ", "to ", "the ", "end"}},
        {"", {}},
        {"\\", {}},
    };
    for (const Case& c : cases) {
        rec = RecordingSurface();
        walk(c.text);
        EXPECT_EQ(rec.texts(), c.printed) << c.text;
    }
    // The bound is the prepared text even when the cells are fewer.
    rec = RecordingSurface();
    WorkText = "abcdef";
    PrintCharacters.assign({'a', 'b'});
    printing::print_text(0, -1);
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"ab"}));
}

TEST_F(TextWalk, ALongTextPrintsWhole) {
    std::string text;
    while (text.size() < 40000) text += "abcdefgh ";
    text += "LAST";
    walk(text);
    ASSERT_FALSE(rec.outputs.empty());
    EXPECT_EQ(rec.outputs.back().text, "LAST");
}

}  // namespace
}  // namespace print_test
