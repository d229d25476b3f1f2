#include "platform/runtime/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.h"

namespace {

using rt_test::error_of;

class Paths : public rt_test::TempFolder {};

TEST_F(Paths, MapsNamesWithoutRegardToCase) {
    write("app/data/S/SolarSys.049", "x");
    write("app/Pics/a.bmp", "x");
    struct Case {
        const char* windows;
        std::string linux_rel;
    } cases[] = {
        {"C:\\data\\S\\SolarSys.049", "app/data/S/SolarSys.049"},
        {"C:\\DATA\\s\\solarsys.049", "app/data/S/SolarSys.049"},
        {"c:/Data//S\\SOLARSYS.049", "app/data/S/SolarSys.049"},
        {"C:pics\\A.BMP", "app/Pics/a.bmp"},
        // Names that do not exist are kept as written, from the first missing one on.
        {"C:\\DATA\\New\\File.TXT", "app/data/New/File.TXT"},
        {"C:\\", "app"},
        {"C:", "app"},
        {"\\PICS\\a.bmp", "app/Pics/a.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::map_path(c.windows), at(c.linux_rel)) << c.windows;
}

TEST_F(Paths, PrefersTheExactNameThenTheFirstInByteOrder) {
    write("app/dir/abc.txt", "1");
    write("app/dir/ABC.txt", "2");
    write("app/dir/Abc.TXT", "3");
    EXPECT_EQ(rt::map_path("C:\\dir\\Abc.TXT"), at("app/dir/Abc.TXT"));
    EXPECT_EQ(rt::map_path("C:\\dir\\abc.txt"), at("app/dir/abc.txt"));
    EXPECT_EQ(rt::map_path("C:\\dir\\aBC.txt"), at("app/dir/ABC.txt"));
}

TEST_F(Paths, LinuxAndRelativePathsAreMatchedToo) {
    write("Linux/Name.txt", "x");
    EXPECT_EQ(rt::map_path(at("LINUX/name.TXT")), at("Linux/Name.txt"));
    EXPECT_EQ(rt::map_path(at("linux\\name.txt")), at("Linux/Name.txt"));
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    EXPECT_EQ(rt::map_path("linux\\NAME.txt"), "Linux/Name.txt");
    std::filesystem::current_path(old);
}

TEST_F(Paths, WindowsNamesAreUtf8OnDisk) {
    write("app/Caf\xC3\xA9.txt", "x");
    EXPECT_EQ(rt::map_path("C:\\CAF\xC9.TXT"), at("app/Caf\xC3\xA9.txt"));
    EXPECT_EQ(rt::map_path("C:\\caf\xE9.txt"), at("app/Caf\xC3\xA9.txt"));
}

TEST_F(Paths, DriveTable) {
    std::filesystem::create_directories(at("cd/Book"));
    EXPECT_EQ(error_of([] { rt::map_path("D:\\book"); }), 68);
    rt::set_drive('d', at("cd"));
    EXPECT_EQ(rt::map_path("d:\\BOOK\\x.hlp"), at("cd/Book/x.hlp"));
    EXPECT_EQ(rt::drive_folder('D'), at("cd"));
    rt::set_drive('E', at("no-disc"));
    EXPECT_EQ(error_of([] { rt::map_path("E:\\x"); }), 71);
    rt::set_drive('D', "");
    EXPECT_FALSE(rt::drive_folder('D'));
    EXPECT_EQ(rt::map_path("Z:\\tmp"), "/tmp");
}

TEST_F(Paths, DrivesFromTheEnvironment) {
    std::filesystem::create_directories(at("cd"));
    std::filesystem::create_directories(at("e"));
    std::string spec = "D=" + at("cd") + ";bad;E:=" + at("e") + "/;1=/x";
    setenv("TOLVAR_DRIVES", spec.c_str(), 1);
    rt::reset_paths();
    EXPECT_EQ(rt::drive_folder('D'), at("cd"));
    EXPECT_EQ(rt::drive_folder('E'), at("e"));
    unsetenv("TOLVAR_DRIVES");
    rt::reset_paths();
    EXPECT_FALSE(rt::drive_folder('D'));
}

TEST_F(Paths, AppPathAndWindowsForm) {
    EXPECT_EQ(rt::app_path(), "C:");
    EXPECT_EQ(rt::windows_form(at("app/data/x.txt")), "C:\\data\\x.txt");
    EXPECT_EQ(rt::windows_form(at("app")), "C:");
    EXPECT_EQ(rt::windows_form("/usr/share"), "Z:\\usr\\share");
    rt::set_app_path("D:\\tolvar\\");
    EXPECT_EQ(rt::app_path(), "D:\\tolvar");
    rt::set_app_path("D:\\");
    EXPECT_EQ(rt::app_path(), "D:");
}

TEST_F(Paths, WindowsFolderIsCreatedOnFirstUse) {
    EXPECT_FALSE(exists("windows"));
    EXPECT_EQ(rt::windows_dir(), rt::windows_form(at("windows")));
    EXPECT_TRUE(std::filesystem::is_directory(at("windows")));
    char buffer[512];
    uint32_t n = GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), rt::windows_dir());
    EXPECT_GT(GetWindowsDirectoryA(buffer, 3), 3u);  // too small: the size needed
    // The mapper brings the Windows form back to the folder.
    EXPECT_EQ(rt::map_path(rt::windows_dir() + "\\tolvar99.ini"), at("windows/tolvar99.ini"));
}

TEST_F(Paths, WindowsFolderFromTheEnvironment) {
    setenv("TOLVAR_WINDOWS_DIR", at("envwin").c_str(), 1);
    rt::reset_paths();
    EXPECT_EQ(rt::windows_dir_linux(), at("envwin"));
    unsetenv("TOLVAR_WINDOWS_DIR");
    std::string xdg = at("xdg");
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    rt::reset_paths();
    EXPECT_EQ(rt::windows_dir_linux(), xdg + "/tolvar99/windows");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(Paths, MappingFollowsFilesThatChange) {
    write("app/Notes.txt", "x");
    EXPECT_EQ(rt::map_path("C:\\NOTES.TXT"), at("app/Notes.txt"));
    std::filesystem::rename(at("app/Notes.txt"), at("app/notes.TXT"));
    EXPECT_EQ(rt::map_path("C:\\NOTES.TXT"), at("app/notes.TXT"));
}

TEST_F(Paths, NulInAPathIsABadName) {
    EXPECT_EQ(error_of([] { rt::map_path(std::string_view("C:\\a\0b", 6)); }), 52);
}

}  // namespace
