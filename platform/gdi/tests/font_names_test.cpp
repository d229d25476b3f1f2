#include "platform/gdi/font_names.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using gdi::RememberedFont;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tolvar_font_names_" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// What one run remembered the next finds, under the same stamp only; an answer whose key or
// file name could not be written as a line is not kept.
TEST(FontNames, AnswersComeBackUnderTheSameStampOnly) {
    TempDir dir;
    const std::string file = (dir.path / "cache" / "font-names").string();
    const RememberedFont arial{true, "/usr/share/fonts/a b/Sans.ttf", 1, "Liberation Sans", false, true,
                               false};
    const RememberedFont none{};
    {
        gdi::FontNameMemory first(file, 7);
        EXPECT_EQ(first.find("arial|bn"), nullptr);
        first.add("arial|bn", arial);
        first.add("no such face|rn", none);
        first.add("tab\tname|rn", arial);
        ASSERT_NE(first.find("arial|bn"), nullptr);
    }
    gdi::FontNameMemory next(file, 7);
    ASSERT_NE(next.find("arial|bn"), nullptr);
    EXPECT_EQ(*next.find("arial|bn"), arial);
    ASSERT_NE(next.find("no such face|rn"), nullptr);
    EXPECT_EQ(*next.find("no such face|rn"), none);
    EXPECT_EQ(next.find("tab\tname|rn"), nullptr);
    gdi::FontNameMemory other_fonts(file, 8);
    EXPECT_EQ(other_fonts.find("arial|bn"), nullptr);
    // A damaged file is read as no answers.
    std::ofstream(file) << "tolvar99 font names 1\n7\narial|bn\t1\n";
    EXPECT_EQ(gdi::FontNameMemory(file, 7).find("arial|bn"), nullptr);
    gdi::FontNameMemory nowhere("", 7);
    nowhere.add("arial|bn", arial);
    EXPECT_EQ(nowhere.find("arial|bn"), nullptr);
}

// The file and the folder made for it are the user's alone, also a file an earlier version
// left open to others; what a run killed while writing the file left beside it (the temporary
// of a process that has ended) goes at the next start, though that start writes nothing, and
// a running writer's stays.
TEST(FontNames, TheFileIsTheUsersAloneAndAKilledWritesLeftoverGoesAtTheNextStart) {
    TempDir dir;
    const fs::path folder = dir.path / "cache" / "tolvar99", file = folder / "font-names";
    const RememberedFont arial{true, "/usr/share/fonts/Sans.ttf", 0, "Liberation Sans", false, false, false};
    gdi::FontNameMemory(file.string(), 7).add("arial|rn", arial);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700));

    std::fflush(nullptr);
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const fs::path killed = folder / (".font-names.~" + std::to_string(ended) + "-0.tmp");
    const fs::path running = folder / (".font-names.~" + std::to_string(::getpid()) + "-7.tmp");
    for (const fs::path& left : {killed, running}) std::ofstream(left) << "tolvar99 font names 1\n";
    fs::permissions(file, fs::perms(0644));
    const gdi::FontNameMemory next(file.string(), 7);
    ASSERT_NE(next.find("arial|rn"), nullptr);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
}

// The stamp changes with any folder's modification time at any depth and with the extra
// text; it stays while nothing changes.
TEST(FontNames, TheStampFollowsTheFoldersAndTheExtra) {
    TempDir dir;
    const fs::path deep = dir.path / "fonts" / "truetype" / "family";
    fs::create_directories(deep);
    const std::vector<std::string> roots{(dir.path / "fonts").string(), (dir.path / "missing").string()};
    const uint64_t stamp = gdi::font_tree_stamp(roots, "x");
    EXPECT_EQ(gdi::font_tree_stamp(roots, "x"), stamp);
    EXPECT_NE(gdi::font_tree_stamp(roots, "y"), stamp);
    std::ofstream(deep / "New.ttf") << "font";
    fs::last_write_time(deep, fs::last_write_time(deep) + std::chrono::seconds(1));
    const uint64_t added = gdi::font_tree_stamp(roots, "x");
    EXPECT_NE(added, stamp);
    fs::create_directories(dir.path / "missing");
    EXPECT_NE(gdi::font_tree_stamp(roots, "x"), added);
}

}  // namespace
