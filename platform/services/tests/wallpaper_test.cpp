#include "platform/services/wallpaper.h"

#include <gtest/gtest.h>

#include "platform/services/tests/test_support.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

class WallpaperTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::write_file(picture_, "BM fake bitmap"); }
    TempDir dir_;
    std::string picture_ = dir_ / "lion 1.bmp";
    std::string record_ = dir_ / "called.txt";
    EnvGuard path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
    EnvGuard cmd_{"TOLVAR_WALLPAPER_CMD", nullptr};
    EnvGuard desktop_{"XDG_CURRENT_DESKTOP", nullptr};
    EnvGuard bus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

TEST_F(WallpaperTest, ConfiguredCommandGetsThePathInPlaceOfPercentF) {
    testing::write_recorder(dir_ / "setbg", record_);
    EnvGuard cmd("TOLVAR_WALLPAPER_CMD", "setbg --fill \"%f\" --mode=%f");
    WallpaperResult r = set_wallpaper(picture_);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(testing::lines_of(testing::read_file(record_)),
              (std::vector<std::string>{"--fill", picture_, "--mode=" + picture_}));
}

TEST_F(WallpaperTest, DesktopSettingIsSetForLightAndDark) {
    // The fake gsettings appends one line per call.
    testing::write_script(dir_ / "gsettings",
                          "printf '%s|' \"$@\" >> '" + record_ + "'; echo >> '" + record_ + "'\n");
    EnvGuard desktop("XDG_CURRENT_DESKTOP", "GNOME");
    WallpaperResult r = set_wallpaper(picture_);
    ASSERT_TRUE(r.ok()) << r.message;
    const std::string uri = "file://" + dir_.path() + "/lion%201.bmp";
    EXPECT_EQ(testing::lines_of(testing::read_file(record_)),
              (std::vector<std::string>{"set|org.gnome.desktop.background|picture-uri|" + uri + "|",
                                        "set|org.gnome.desktop.background|picture-uri-dark|" + uri + "|"}));
}

TEST_F(WallpaperTest, FailuresAndMissingMethodsAreReportedNotHidden) {
    EXPECT_EQ(set_wallpaper(dir_ / "missing.bmp").status, WallpaperStatus::FileMissing);

    EnvGuard path("PATH", dir_.path());  // no gsettings anywhere
    WallpaperResult none = set_wallpaper(picture_);
    EXPECT_EQ(none.status, WallpaperStatus::NoMethod);
    EXPECT_FALSE(none.message.empty());

    testing::write_script(dir_ / "badbg", "echo 'no display' >&2; exit 4\n");
    EnvGuard cmd("TOLVAR_WALLPAPER_CMD", dir_ / "badbg");
    WallpaperResult failed = set_wallpaper(picture_);
    EXPECT_EQ(failed.status, WallpaperStatus::Failed);
    EXPECT_NE(failed.message.find("no display"), std::string::npos) << failed.message;
}

TEST_F(WallpaperTest, ShellCharactersInTheFileNameStayInTheName) {
    const std::string odd = dir_ / "x; touch pwned $(id).bmp";
    testing::write_file(odd, "BM");
    testing::write_recorder(dir_ / "setbg", record_);
    EnvGuard cmd("TOLVAR_WALLPAPER_CMD", "setbg %f");
    ASSERT_TRUE(set_wallpaper(odd).ok());
    EXPECT_EQ(testing::lines_of(testing::read_file(record_)), std::vector<std::string>{odd});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

}  // namespace
}  // namespace services
