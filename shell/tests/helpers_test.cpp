#include "shell/helpers.h"
#include "shell/element_file.h"

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "shell/shell_state.h"
#include "shell/tests/shell_fixture.h"

namespace {

using shell_test::ShellFixture;
namespace fs = std::filesystem;

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
};

TEST(ReplaceAll, ReplacesEveryOccurrenceWithoutOverlapOrRescan) {
    const ReplaceCase cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"aaaa", "aa", "b", "bb"},
        {"a", "a", "aa", "aa"},
        {"Abc", "a", "x", "Abc"},
        {"no match here", "zz", "y", "no match here"},
        {"1/2 and 1/2", "1/2", "\xBD", "\xBD and \xBD"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(REPLACE_ALL(c.text, c.find, c.replacement), c.expected) << c.text;
}

TEST(ReplaceAll, OccurrenceEndingAfterPosition32766Overflows) {
    struct Case {
        int leading;  // characters before the occurrence of "ab"
        bool overflows;
    };
    for (Case c : {Case{32764, false}, Case{32765, true}, Case{40000, true}}) {
        std::string text(c.leading, 'x');
        text += "ab";
        try {
            std::string r = REPLACE_ALL(text, "ab", "c");
            EXPECT_FALSE(c.overflows) << c.leading;
            EXPECT_EQ(r.size(), text.size() - 1);
        } catch (const rt::Error& e) {
            EXPECT_TRUE(c.overflows) << c.leading;
            EXPECT_EQ(e.number(), rt::errnum::Overflow);
        }
    }
    // A long text is fine as long as no occurrence lies past the limit.
    std::string long_text = "ab" + std::string(40000, 'x');
    EXPECT_EQ(REPLACE_ALL(long_text, "ab", "c").size(), 40001u);
    // The caller's statement is skipped and its text keeps its value.
    std::string kept = "keep";
    RT_SKIP(kept = REPLACE_ALL(std::string(32766, 'x') + "ab", "ab", "c"));
    EXPECT_EQ(kept, "keep");
}

TEST(ReplaceAll, EmptySearchTextIsAnInvalidCall) {
    EXPECT_THROW(REPLACE_ALL("abc", "", "x"), rt::Error);
}

TEST(ReplaceAllUnlessDigit, LeavesTheTextWhenTheFirstOccurrenceIsFollowedByADigit) {
    const ReplaceCase cases[] = {
        {"1/4 and 1/45", "1/4", "\xBC",
         "\xBC and \xBC"
         "5"},
        {"1/45 and 1/4", "1/4", "\xBC", "1/45 and 1/4"},
        {"1/4", "1/4", "\xBC", "\xBC"},
        {"none", "1/4", "\xBC", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(REPLACE_ALL_UNLESS_DIGIT(c.text, c.find, c.replacement), c.expected) << c.text;
    EXPECT_THROW(REPLACE_ALL_UNLESS_DIGIT(std::string(32764, 'x') + "1/4", "1/4", "q"), rt::Error);
}

TEST(ShellSort, SortsElementsOneToTheUpperBound) {
    struct Case {
        std::optional<int32_t> upper;
        bool descending;
        std::vector<int32_t> expected;  // elements 0..4
    };
    const Case cases[] = {
        {std::nullopt, false, {7, 1, 3, 5, 9}},
        {std::nullopt, true, {7, 9, 5, 3, 1}},
        {2, false, {7, 3, 5, 9, 1}},
        {0, false, {7, 5, 3, 9, 1}},
    };
    for (const auto& c : cases) {
        rt::Array<int32_t> a(4);
        int32_t start[] = {7, 5, 3, 9, 1};
        for (int i = 0; i <= 4; ++i) a(i) = start[i];
        SHELL_SORT(a, c.upper, c.descending);
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(a(i), c.expected[i]) << "element " << i;
    }
}

TEST(ShellSort, LargeArraysComeOutOrderedAndBadBoundsFail) {
    rt::Array<int32_t> a(1000);
    for (int i = 1; i <= 1000; ++i) a(i) = (i * 7919) % 1009 - 500;
    SHELL_SORT(a);
    for (int i = 2; i <= 1000; ++i) ASSERT_LE(a(i - 1), a(i));
    SHELL_SORT(a, std::nullopt, true);
    for (int i = 2; i <= 1000; ++i) ASSERT_GE(a(i - 1), a(i));

    rt::Array<int32_t> empty;
    EXPECT_THROW(SHELL_SORT(empty), rt::Error);
    rt::Array<int32_t> small(3);
    EXPECT_THROW(SHELL_SORT(small, 10), rt::Error);
}

TEST_F(ShellFixture, MakeElementFileNameFollowsTheNameRule) {
    fs::create_directories(data / "data");
    const std::pair<const char*, const char*> cases[] = {
        {"Solar System", "S\\SolarSys.049"},
        {"Oak", "O\\Oak.176"},
        {"Ab", "A\\Ab.065"},
        {"Caf\xE9 (History)", "C\\Caf\xE9Hist.132"},
        {"X", "X\\X.000"},
        {"", "\\.000"},
        {"Anglo-Saxons", "A\\Anglo_Sa.113"},
        {"What Is a Star?", "W\\WhatIsaS.985"},
        {"..\\..\\etc", "e\\etc.217"},
    };
    for (const auto& [title, expected] : cases) EXPECT_EQ(MAKE_ELEMENT_FILE_NAME(title), expected) << title;
    // The letter folders are created below the data folder.
    EXPECT_TRUE(fs::is_directory(data / "data" / "S"));
    EXPECT_TRUE(fs::is_directory(data / "data" / "e"));
    EXPECT_FALSE(fs::exists(root / "etc"));
    // Without the data folder the letter folder cannot be made; the name still comes back.
    fs::remove_all(data / "data");
    EXPECT_EQ(MAKE_ELEMENT_FILE_NAME("Oak"), "O\\Oak.176");
}

TEST_F(ShellFixture, FileExistsSeesNormalFilesOnly) {
    EXPECT_TRUE(FILE_EXISTS(AppPath + "\\menu.dat"));
    EXPECT_TRUE(FILE_EXISTS(AppPath + "\\MENU.DAT"));
    EXPECT_TRUE(FILE_EXISTS(AppPath + "\\c1s*n.idx"));
    EXPECT_FALSE(FILE_EXISTS(AppPath + "\\nothing.dat"));
    EXPECT_FALSE(FILE_EXISTS(DataDir));                    // a folder's own path
    EXPECT_THROW(FILE_EXISTS("Q:\\menu.dat"), rt::Error);  // a drive that is not there
}

TEST_F(ShellFixture, WindowsFolderComesWithoutClosingBackslash) {
    std::string w = GET_WINDOWS_FOLDER();
    ASSERT_FALSE(w.empty());
    EXPECT_NE(w.back(), '\\');
    EXPECT_EQ(rt::map_path(w), windows.string());
    EXPECT_GE(GET_PROCESSOR_TYPE(), 386);
}

}  // namespace
