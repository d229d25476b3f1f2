// The main window's start size and hot-spot frames, the dialog heading bar, the reveal's
// cursor, the start video and the About display.
#include <gtest/gtest.h>

#include "app/tests/viewer_fixture.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

using namespace viewer_test;

namespace {

class Placement : public ViewerTest {
  protected:
    void start_on(forms::harness::ScreenSetup screen) {
        prepare();
        program_.reset();
        program_ = std::make_unique<forms::harness::Program>(screen);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
    }
};

TEST_F(Placement, OnALargeScreenTheWindowIsCentredAtEightHundredBySixHundred) {
    start_on({1024, 768, 32, 15});
    EXPECT_EQ(chapter().Width.get(), 12000);
    EXPECT_EQ(chapter().Height.get(), 9000);
    EXPECT_EQ(chapter().Left.get(), 1680);
    EXPECT_EQ(chapter().Top.get(), 1260);
}

TEST_F(Placement, HotSpotFramesLandOnTheSamePixelsWithLargeFonts) {
    start_on({1024, 768, 32, 12});
    EXPECT_EQ(ContentsAreaCount, 20);
    RECT r = chapter().cborder(2).pixel_rect();
    EXPECT_EQ(r.left, 452);
    EXPECT_EQ(r.top, 95);
    EXPECT_EQ(r.right - r.left, 160);
    // Frames 16 to 19 exist and keep frame 0's rectangle.
    RECT r19 = chapter().cborder(19).pixel_rect(), r0 = chapter().cborder(0).pixel_rect();
    EXPECT_EQ(r19.left, r0.left);
    EXPECT_EQ(r19.top, r0.top);
    EXPECT_EQ(r0.left, 25);
}

TEST_F(Placement, TheStartVideoPlaysOnlyWithoutAMovieFolderSetting) {
    prepare();
    int videos = 0;
    auto count_video = [&videos](forms::Form& f) {
        ++videos;
        f.unload();
    };
    p().on_modal("vidstart", count_video);
    ASSERT_TRUE(start_and_show());
    EXPECT_EQ(videos, 1);

    prepare();
    videos = 0;
    p().on_modal("vidstart", count_video);
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nMOVIE_DIR=Q:\\nowhere\\\r\n");
    ASSERT_TRUE(start_and_show());
    EXPECT_EQ(videos, 0);
}

// ---- The dialog frame ------------------------------------------------------------------------

class Heading : public ViewerTest {
  protected:
    void draw(forms::harness::ScreenSetup screen, const std::string& caption, int16_t span = -1) {
        prepare();
        program_.reset();
        program_ = std::make_unique<forms::harness::Program>(screen);
        TwipsPerPixel = static_cast<int16_t>(screen.twips_per_pixel);
        AppPath = "D:\\program";
        ColorCount = 1000;
        box_ = &shell::amsgbox();
        DRAW_DIALOG_HEADING(box_->aheading, caption, &box_->Command3D2, *box_, span);
    }
    shell::amsgbox_form* box_ = nullptr;
};

TEST_F(Heading, SizeClassFollowsTheScreenWidth) {
    struct Case {
        int width, height, tpp;
        float bar_pixels, font_points;
        int16_t text_top;
    } cases[] = {
        {640, 480, 15, 20, 8.25f, 2},
        {800, 600, 15, 21, 11.0f, 1},
        {700, 600, 15, 21, 11.0f, 2},
        {800, 600, 12, 21, 11.0f * 12 / 15, 1},
    };
    for (const Case& c : cases) {
        draw({c.width, c.height, 32, c.tpp}, "Heading");
        EXPECT_FLOAT_EQ(box_->aheading.Height / c.tpp, c.bar_pixels) << c.width;
        EXPECT_NEAR(box_->aheading.Font.Size, c.font_points, 0.3) << c.width;
        EXPECT_EQ(box_->aheading.SelectTop.get(), c.text_top) << c.width;
        EXPECT_EQ(box_->aheading.Text.get(), "Heading");
        EXPECT_EQ(box_->aheading.Width.get(), box_->ScaleWidth.get());
        // The right-end control lies 22 pixels before the bar's end.
        EXPECT_FLOAT_EQ(box_->Command3D2.Left, box_->aheading.Width - 22.0f * c.tpp);
    }
}

TEST_F(Heading, ATimelineCaptionWorksInPixelsAndLeavesTwipsPerPixel) {
    draw({800, 600, 32, 15}, "Project Timeline");
    EXPECT_FLOAT_EQ(box_->aheading.Height, 21);
    EXPECT_EQ(TwipsPerPixel, 15);
}

TEST_F(Heading, TheBarBitmapFollowsTheColourCount) {
    for (int colours : {256, 1000}) {
        draw({800, 600, 32, 15}, "x");
        ColorCount = colours;
        DRAW_DIALOG_HEADING(box_->aheading, "x", nullptr, *box_, 0);
        EXPECT_EQ(box_->aheading.FileName.get(),
                  colours == 256 ? "D:\\program\\dbar2256.bmp" : "D:\\program\\dbar2.bmp");
        EXPECT_EQ(box_->aheading.Width.get(), box_->Width.get());  // span flag 0: the outer width
    }
}

TEST_F(Heading, ButtonsGetTheHandCursorOnlyOnceTheSettingsAreRead) {
    prepare();
    shell::amsgbox_form& box = shell::amsgbox();
    PictureDir.clear();
    REVEAL_CONTROL(box.command3);
    EXPECT_TRUE(box.command3.Visible);
    EXPECT_EQ(box.command3.MousePointer.get(), forms::vbDefault);
}

TEST_F(Heading, TheMainWindowCarriesTheHandCursorForTheContentsAndLaterButtons) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    HCURSOR hand = chapter().panel3d5.MouseIcon;
    EXPECT_NE(hand, nullptr);
    EXPECT_EQ(chapter().tcontents.MouseIcon.get(), hand);
    EXPECT_EQ(chapter().tcontents.MousePointer.get(), forms::vbCustom);
    shell::amsgbox_form& box = shell::amsgbox();
    ASSERT_FALSE(PictureDir.empty());
    REVEAL_CONTROL(box.command3);
    EXPECT_EQ(box.command3.MousePointer.get(), forms::vbCustom);
    EXPECT_EQ(box.command3.MouseIcon.get(), hand);
    forms::release<shell::amsgbox_form>();
}

// ---- The About display -------------------------------------------------------------------------

TEST_F(Placement, TheAboutDisplayReadsNoSettingsAndClosesOnAKey) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    const std::string data_dir = DataDir;
    DataDir = "unchanged";
    bool shown = false;
    p().on_modal("startup", [this, &shown](forms::Form& f) {
        shown = f.Visible;
        p().advance(5);
        p().key('A');
    });
    shell::startup().Show(forms::vbModal);
    forms::release<shell::startup_form>();
    EXPECT_TRUE(shown);
    EXPECT_EQ(DataDir, "unchanged");
    EXPECT_FALSE(forms::find_form("startup"));
    DataDir = data_dir;
}

}  // namespace
