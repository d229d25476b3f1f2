// The picture menus' commands in the running program: the picture stored and made the
// desktop background (through a stand-in wallpaper command), Cancel leaving everything,
// the zoom ratios and the picture-size toggle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "usertools/copy_commands.h"
#include "usertools/usertools_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

class PictureCommands : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
        ::unsetenv("TOLVAR_WALLPAPER_CMD");
    }
    void TearDown() override {
        ::unsetenv("TOLVAR_WALLPAPER_CMD");
        ViewerTest::TearDown();
    }
    void answer_copyright(bool create) {
        p().on_modal("copyright", [create](forms::Form& f) {
            if (!create) DialogResult = -1;
            f.unload();
        });
    }
    void next_message() {
        message_ = std::make_shared<std::string>();
        auto m = message_;
        p().on_modal("amsgbox", [m](forms::Form& f) {
            *m = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            f.unload();
        });
    }
    std::shared_ptr<std::string> message_;
};

}  // namespace

TEST_F(PictureCommands, TheWallpaperFileNameKeepsInsideTheWindowsFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"lion.jpg", "lion.bmp"},
        {"pics\\lion.jpg", "lion.bmp"},
        {"x\\abcd*lion.jpg", "lion.bmp"},
        {"a*b.jpg", ""},
        {"0", ""},
        {"jpg", ""},
        {"..jpg", ""},
        {"../x.jpg", ""},
        {"c:x.jpg", ""},
        {"x\\..\\..\\w.jpg", "w.bmp"},
        {"a..b.jpg", ""},
        {"what?.jpg", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(media::wallpaper_file_name(in), out) << in;
}

TEST_F(PictureCommands, ThePictureIsStoredAndHandedToTheWallpaperCommand) {
    show_picture_in_pane("saturn.jpg");
    const auto got = root_ / "got.bmp";
    ::setenv("TOLVAR_WALLPAPER_CMD", ("cp %f " + got.string()).c_str(), 1);
    answer_copyright(true);
    SET_PICTURE_AS_WALLPAPER();
    const auto stored = root_ / "windows" / "saturn.bmp";
    ASSERT_TRUE(std::filesystem::exists(stored));
    EXPECT_EQ(read_file(stored.string()).substr(0, 2), "BM");
    EXPECT_TRUE(std::filesystem::exists(got));
    EXPECT_TRUE(p().unanswered().empty());
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
}

TEST_F(PictureCommands, CancelLeavesTheWindowsFolderAndNoMethodIsSaid) {
    show_picture_in_pane("saturn.jpg");
    const auto stored = root_ / "windows" / "saturn.bmp";
    answer_copyright(false);
    SET_PICTURE_AS_WALLPAPER();
    EXPECT_FALSE(std::filesystem::exists(stored));
    // A failing command is reported, never shown as done.
    ::setenv("TOLVAR_WALLPAPER_CMD", "false", 1);
    answer_copyright(true);
    next_message();
    SET_PICTURE_AS_WALLPAPER();
    EXPECT_TRUE(std::filesystem::exists(stored));
    EXPECT_FALSE(message_->empty());
}

TEST_F(PictureCommands, NoPictureOrATableStoresNothing) {
    show_picture_in_pane("saturn.jpg");
    PictureFile = "0";
    answer_copyright(true);
    next_message();
    SET_PICTURE_AS_WALLPAPER();
    EXPECT_EQ(*message_, "There is no picture on this page to use as a background bitmap.");
    PictureFile = "saturn.jpg";
    chapter().Picture1.Visible = true;
    answer_copyright(true);
    next_message();
    SET_PICTURE_AS_WALLPAPER();
    EXPECT_FALSE(std::filesystem::exists(root_ / "windows" / "saturn.bmp"));
}

TEST_F(PictureCommands, ZoomInAddsATenthPerUse) {
    show_picture_in_pane("saturn.jpg");
    auto& pane = chapter().picbuf1;
    pane.ScaleScreen = 10;
    pane.ScaleImage = 10;
    ZOOM_IN_PICTURE();
    EXPECT_EQ(pane.ScaleScreen, 11);
    EXPECT_EQ(pane.ScaleImage, 10);
    EXPECT_EQ(pane.ScrollBars, 3);
    pane.ScaleScreen = 1;
    pane.ScaleImage = 2;
    ZOOM_IN_PICTURE();
    ZOOM_IN_PICTURE();
    EXPECT_EQ(pane.ScaleScreen, 12);
    EXPECT_EQ(pane.ScaleImage, 10);
}

TEST_F(PictureCommands, TheSizeToggleFlipsAndShowsTheElementAgain) {
    SmallPictures = -1;
    TOGGLE_PICTURE_SIZE();
    EXPECT_EQ(SmallPictures, 0);
    EXPECT_EQ(PageShowMode, 0);
    TOGGLE_PICTURE_SIZE();
    EXPECT_EQ(SmallPictures, -1);
}

// "Set as Windows Background Bitmap..." from the picture bar's More Options menu on a
// desktop that cannot take the picture: the dialog opens as the Create dialog, and the
// message says why and where the stored bitmap is, which stays for the reader to use.
TEST_F(PictureCommands, ADesktopThatCannotTakeThePictureIsNamedWithTheBitmapsPlace) {
    const char* old_desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string saved_desktop = old_desktop ? old_desktop : "";
    ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    open_page("Jupiter");
    ASSERT_EQ(PageTitle, "Jupiter");
    std::string button;
    p().on_modal("copyright", [&](forms::Form& f) {
        auto& d = static_cast<copyright_form&>(f);
        p().advance(200);  // the controls show from the dialog's timer
        button = d.command1.Caption;
        p().click("copyright.command1");
    });
    next_message();
    p().choose_menu_item({5});
    p().click("chapter.picbar", 6 * media::picbar_button_width() + 12, 8);
    p().advance(20);
    if (old_desktop)
        ::setenv("XDG_CURRENT_DESKTOP", saved_desktop.c_str(), 1);
    else
        ::unsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_EQ(button, "Create");
    const auto stored = std::filesystem::canonical(root_ / "windows") / "jupiter.bmp";
    ASSERT_TRUE(std::filesystem::exists(stored));
    // The box breaks the long path into lines of its own.
    std::string said = *message_;
    for (size_t at; (at = said.find("\r\n")) != std::string::npos;) said.erase(at, 2);
    EXPECT_EQ(said,
              "This program cannot set the background picture of the KDE desktop. The picture was saved as " +
                  stored.string() + "; the desktop's own settings can make it the background.");
    EXPECT_TRUE(p().unanswered().empty());
}
