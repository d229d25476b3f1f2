// Pictures of the sample book in the running viewer: a page's picture loaded, placed beside
// the text and framed; a picture name that would leave the pictures folder; a table topic
// without a table ends without a stuck busy state.
#include <gtest/gtest.h>

#include <cstdlib>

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
        start_book();
    }
    void open(const std::string& title) { open_page(title); }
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
    if (const char* out = std::getenv("TOLVAR_SHOW_SCREEN")) p().save_screen(out);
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

TEST_F(MediaDisplay, TheWorldMapIsMarkedOnlyWhereAPositionIsStored) {
    // mapdata.dat holds the World Map page's point (320, 160) in twips.
    open("World Map");
    ASSERT_NE(chapter().picbuf1.Contents, 0);
    EXPECT_EQ(chapter().picbuf1.image().pixel_color(320, 160), COLORREF(255));
    open("Maps and Projections");
    ASSERT_NE(chapter().picbuf1.Contents, 0);
    EXPECT_NE(chapter().picbuf1.image().pixel_color(320, 160), COLORREF(255));
}

}  // namespace
