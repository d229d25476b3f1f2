#include "platform/gdi/font_names.h"

#include <gtest/gtest.h>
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
