// Pictures of the sample book in the running viewer: a page's picture loaded, placed beside
// the text and framed; a picture name that would leave the pictures folder; a table topic
// without a table ends without a stuck busy state.
#include <gtest/gtest.h>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class MediaDisplay : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
    }
    void open(const std::string& title) {
        std::string t = title;
        GOTO_TOPIC(t, 0);
        p().advance(20);
    }
};

TEST_F(MediaDisplay, APagePictureIsShownFramedBesideTheText) {
    open("Saturn");
    auto& c = chapter();
    EXPECT_EQ(ShownPictureFile, "saturn.jpg");
    EXPECT_TRUE(c.picbuf1.Visible);
    EXPECT_NE(c.picbuf1.Contents, 0);
    EXPECT_EQ(c.picbuf1.Xresolution, 400);
    EXPECT_EQ(c.picbuf1.Yresolution, 260);
    EXPECT_EQ(c.Picbuf2.Contents, 0);  // the off-screen copy is freed
    EXPECT_TRUE(c.shape1.Visible);
    EXPECT_TRUE(c.shape3.Visible);
    EXPECT_TRUE(c.picbar.Visible);
    // The pane stands left of the text window, under the top strips.
    EXPECT_LE(c.picbuf1.Left + c.picbuf1.Width, textarea().Left - c.Left);
    EXPECT_GE(c.picbuf1.Top, c.aheading.Height + c.sound.Height + c.panel3d5.Height - 15);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
}

TEST_F(MediaDisplay, APictureNameOutsideThePicturesFolderLoadsNothing) {
    open("Saturn");
    for (const char* name : {"../program/menu.jpg", "/etc/hosts.jpg", "saturn.JPG", "missing.jpg"}) {
        PictureFile = name;
        LOAD_PICTURE_FILE();
        EXPECT_EQ(chapter().Picbuf2.Contents, 0) << name;
    }
}

TEST_F(MediaDisplay, ATableTopicWithoutATableEndsAsADisplayEnds) {
    open("Saturn");
    PageText = "no block here";
    BusyFlag = -1;
    std::string element = "comets.tbl";
    chapter().SHOW_MEDIA_ITEM(element);
    EXPECT_FALSE(chapter().picbuf1.Visible);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
}

}  // namespace
