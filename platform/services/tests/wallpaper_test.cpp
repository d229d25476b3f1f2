#include "platform/services/wallpaper.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// A fake gsettings: "set" calls are recorded one a line; "get" gives the picture-uri set
// last, or with `keeps` false the desktop's default, as without a settings store.
void write_gsettings(const std::string& path, const std::string& record, bool keeps) {
    const std::string store = record + ".store";
    testing::write_script(
        path,
        "case \"$1\" in\n"
        "set) printf '%s|' \"$@\" >> '" +
            record + "'; echo >> '" + record +
            "'\n"
            "     [ \"$3\" = picture-uri ] && printf \"'%s'\\n\" \"$4\" > '" +
            store +
            "' ;;\n"
            "get) " +
            (keeps ? "cat '" + store + "'" : std::string("echo \"'file:///usr/share/default.png'\"")) +
            " ;;\n"
            "esac\n");
}

TEST_F(WallpaperTest, DesktopSettingIsSetForLightAndDark) {
    write_gsettings(dir_ / "gsettings", record_, true);
    for (const char* desktop : {"GNOME", "ubuntu:GNOME", "Budgie:GNOME"}) {
        SCOPED_TRACE(desktop);
        std::filesystem::remove(record_);
        EnvGuard current("XDG_CURRENT_DESKTOP", desktop);
        WallpaperResult r = set_wallpaper(picture_);
        ASSERT_TRUE(r.ok()) << r.message;
        const std::string uri = "file://" + dir_.path() + "/lion%201.bmp";
        EXPECT_EQ(
            testing::lines_of(testing::read_file(record_)),
            (std::vector<std::string>{"set|org.gnome.desktop.background|picture-uri|" + uri + "|",
                                      "set|org.gnome.desktop.background|picture-uri-dark|" + uri + "|"}));
    }
}

// gsettings stores the setting on any desktop, and without a settings store it keeps it
// nowhere: neither counts as done. A desktop that does not read the GNOME setting is named.
TEST_F(WallpaperTest, ASettingNoDesktopReadsIsNotReportedAsDone) {
    write_gsettings(dir_ / "gsettings", record_, false);
    EnvGuard gnome("XDG_CURRENT_DESKTOP", "GNOME");
    WallpaperResult forgotten = set_wallpaper(picture_);
    EXPECT_EQ(forgotten.status, WallpaperStatus::Failed);
    EXPECT_EQ(forgotten.message, "The desktop did not keep the background picture.");

    write_gsettings(dir_ / "gsettings", record_, true);
    std::filesystem::remove(record_);
    for (const char* desktop : {"KDE", "XFCE", "X-Cinnamon"}) {
        EnvGuard other("XDG_CURRENT_DESKTOP", desktop);
        WallpaperResult r = set_wallpaper(picture_);
        EXPECT_EQ(r.status, WallpaperStatus::NoMethod) << desktop;
        EXPECT_EQ(r.message, std::string("This program cannot set the background picture of the ") + desktop +
                                 " desktop.");
    }
    EnvGuard none("XDG_CURRENT_DESKTOP", nullptr);
    EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere");
    EXPECT_EQ(set_wallpaper(picture_).status, WallpaperStatus::NoMethod);
    EXPECT_FALSE(std::filesystem::exists(record_));  // gsettings was never asked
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
