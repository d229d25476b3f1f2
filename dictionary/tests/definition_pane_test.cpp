// The second definition pane, driven through its scroll bar and mouse handlers as nothing in
// the window does.
#include "dictionary/tests/dictionary_fixture.h"

#include "textengine/textengine_state.h"

using namespace dictionary_test;

namespace {

class DefinitionPane : public DictionaryTest {
  protected:
    Dictionary_form& pane_with(const std::string& raw) {
        write_set({"<hw>otter</hw> x.", "<hw>sea otter pup </hw> y.", "<hw>zebra</hw> z."});
        Dictionary_form& d = open();
        d.RawDefinition = raw;
        d.vscText_Change();
        return d;
    }
};

TEST_F(DefinitionPane, AnEmptyTextClearsThePane) {
    Dictionary_form& d = pane_with("");
    EXPECT_EQ(d.PaneLinkAreas.UBound(), 0);
    EXPECT_FALSE(d.vscText.Visible);
    EXPECT_FALSE(d.PanePainting);
}

TEST_F(DefinitionPane, TheScrollRangeCountsTheLinesBelowThePane) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line\\p";
    Dictionary_form& d = pane_with(text);
    EXPECT_TRUE(d.vscText.Visible);
    const int16_t max = d.vscText.Max;
    EXPECT_GT(max, 0);
    EXPECT_LT(max, 41);
    d.vscText.Value = max;  // the last lines show; the range stays
    EXPECT_EQ(d.vscText.Max.get(), max);
    EXPECT_EQ(d.PaneCopyText, "");  // a scroll repaint never rebuilds the copy
}

TEST_F(DefinitionPane, AWrappedLinkGivesTwoAreasWithTheWholeLinkAndItsTarget) {
    Dictionary_form& d = pane_with("");
    d.PaneRightLimit = int16_t(d.PaneLeftMargin + 1100);
    d.RawDefinition = "words \\Jsea otter pup\\Kotter\\k\\j end";
    d.vscText_Change();
    ASSERT_GE(d.PaneLinkAreas.UBound(), 2);
    // The pieces after the first carry the whole link and its target; a wrapped piece starts
    // at the margin and spans its own words only.
    const int32_t last = d.PaneLinkAreas.UBound();
    for (int i = 2; i <= last; ++i) {
        EXPECT_EQ(d.PaneLinkAreas(i).LinkText, "sea otter pup") << i;
        EXPECT_EQ(d.PaneLinkAreas(i).Target, "otter") << i;
        EXPECT_EQ(int(d.PaneLinkAreas(i).Left), int(d.PaneLeftMargin)) << i;
    }
    const LinkAreaRecord second = d.PaneLinkAreas(last);
    EXPECT_LT(second.Right - second.Left, 1100);
    d.picText_MouseDown(2, 0, float(second.Left + 1), float(second.Top + 1));  // right button: nothing
    EXPECT_EQ(d.txtEntry.Text.get(), "otter");                                 // still the first entry's key
    d.LookUpEntry("zebra", true);
    d.RawDefinition = "words \\Jsea otter pup\\Kotter\\k\\j end";
    d.vscText_Change();
    d.picText_MouseDown(1, 0, float(second.Left + 1), float(second.Top + 1));
    EXPECT_EQ(d.txtEntry.Text.get(), "otter");
}

TEST_F(DefinitionPane, ALinkWithoutATargetLooksUpItsWordsBlanksIncluded) {
    Dictionary_form& d = pane_with("see \\Jsea otter pup \\jnow");
    ASSERT_GE(d.PaneLinkAreas.UBound(), 1);
    const LinkAreaRecord a = d.PaneLinkAreas(1);
    EXPECT_EQ(a.Target, "");
    EXPECT_EQ(a.LinkText, "sea otter pup ");
    d.picText_MouseDown(1, 0, float(a.Left + 1), float(a.Top + 1));
    // Looked up with its trailing blank and an exact match: nothing is found, the list resets.
    EXPECT_EQ(d.txtEntry.Text.get(), "");
    EXPECT_EQ(d.TopEntry, 1);
}

TEST_F(DefinitionPane, AnUnclosedTargetIsDrawnAsWords) {
    Dictionary_form& d = pane_with("a \\Jb\\Kunclosed target words");
    EXPECT_FALSE(d.PanePainting);
    ASSERT_GE(d.PaneLinkAreas.UBound(), 1);
    EXPECT_EQ(d.PaneLinkAreas(1).Target, "");
}

TEST_F(DefinitionPane, CodesSuperscriptsAndHeadingsPaintWithoutFailing) {
    Dictionary_form& d = pane_with("\\Hhead\\h x\\U2\\u y \\D2\\d \\fa\\n \\1r\\c \\2m\\3b\\0 wide" +
                                   std::string(300, 'w') + " \xBF end");
    EXPECT_FALSE(d.PanePainting);
    EXPECT_EQ(d.PaneLinkAreas.UBound(), 0);
}

}  // namespace
