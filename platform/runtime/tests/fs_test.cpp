#include "platform/runtime/fs.h"

#include <gtest/gtest.h>

#include <vector>

#include "temp_folder.h"

namespace {

using rt_test::error_of;

class Dirs : public rt_test::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        write("app/tours/Beta.KVQ", "b");
        write("app/tours/alpha.kvq", "a");
        write("app/tours/gamma.txt", "g");
        write("app/tours/.hidden.kvq", "h");
        std::filesystem::create_directories(at("app/tours/Sub.kvq"));
    }
    std::vector<std::string> listing(const std::string& pattern, int32_t attributes = rt::vbNormal) {
        std::vector<std::string> out;
        for (std::string n = rt::Dir(pattern, attributes); !n.empty(); n = rt::Dir()) out.push_back(n);
        return out;
    }
};

TEST_F(Dirs, DirListsMatchingFilesSortedWithoutRegardToCase) {
    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        int32_t attributes;
        V names;
    } cases[] = {
        {"C:\\tours\\*.kvq", rt::vbNormal, V{"alpha.kvq", "Beta.KVQ"}},
        {"C:\\TOURS\\*.KVQ", rt::vbNormal, V{"alpha.kvq", "Beta.KVQ"}},
        {"C:\\tours\\*.*", rt::vbNormal, V{"alpha.kvq", "Beta.KVQ", "gamma.txt"}},
        {"C:\\tours\\", rt::vbNormal, V{"alpha.kvq", "Beta.KVQ", "gamma.txt"}},
        {"C:\\tours\\?eta.kvq", rt::vbNormal, V{"Beta.KVQ"}},
        {"C:\\tours\\*.kvq", rt::vbDirectory, V{"alpha.kvq", "Beta.KVQ", "Sub.kvq"}},
        {"C:\\tours\\*.kvq", rt::vbHidden, V{".hidden.kvq", "alpha.kvq", "Beta.KVQ"}},
        {"C:\\tours\\", rt::vbDirectory, V{".", "..", "alpha.kvq", "Beta.KVQ", "gamma.txt", "Sub.kvq"}},
        {"C:\\tours\\BETA.kvq", rt::vbNormal, V{"Beta.KVQ"}},
        {"C:\\tours\\sub.kvq", rt::vbNormal, V{}},  // a folder, not asked for
        {"C:\\tours\\sub.kvq", rt::vbDirectory, V{"Sub.kvq"}},
        {"C:\\tours", rt::vbNormal, V{}},
        {"C:\\nowhere\\*.kvq", rt::vbNormal, V{}},
        {"C:\\tours\\*.doc", rt::vbNormal, V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(listing(c.pattern, c.attributes), c.names) << c.pattern;
}

TEST_F(Dirs, DirWithoutAPatternAfterTheEndIsAnError) {
    EXPECT_EQ(rt::Dir("C:\\tours\\*.txt"), "gamma.txt");
    EXPECT_EQ(rt::Dir(), "");
    EXPECT_EQ(error_of([] { rt::Dir(); }), 5);
    EXPECT_EQ(error_of([] { rt::Dir("X:\\*.*"); }), 68);
}

TEST_F(Dirs, AListedFileThatVanishesFailsAtOpen) {
    std::string first = rt::Dir("C:\\tours\\*.kvq");
    std::filesystem::remove(at("app/tours/alpha.kvq"));
    EXPECT_EQ(first, "alpha.kvq");
    EXPECT_EQ(error_of([&] { rt::Open("C:\\tours\\" + first, rt::OpenMode::Input, 1); }), 53);
    EXPECT_EQ(rt::Dir(), "Beta.KVQ");
}

TEST_F(Dirs, PatternMatching) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.kvq", "*.kvq", true}, {"A.KVQ", "*.kvq", true}, {"a.kvq1", "*.kvq", false},
        {"noext", "*.*", true},   {"abc", "a?c", true},     {"ac", "a?c", false},
        {"abcbc", "a*bc", true},  {"x", "", false},         {"\xC9T\xC9", "\xE9t\xE9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::matches_pattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(Dirs, KillDeletesMatchingFiles) {
    rt::Kill("C:\\tours\\*.KVQ");
    EXPECT_FALSE(exists("app/tours/alpha.kvq"));
    EXPECT_FALSE(exists("app/tours/Beta.KVQ"));
    EXPECT_TRUE(exists("app/tours/gamma.txt"));
    EXPECT_TRUE(exists("app/tours/.hidden.kvq"));
    EXPECT_TRUE(exists("app/tours/Sub.kvq"));
    EXPECT_EQ(error_of([] { rt::Kill("C:\\tours\\*.kvq"); }), 53);
    EXPECT_EQ(error_of([] { rt::Kill("C:\\tours\\sub.kvq"); }), 53);
    rt::Open("C:\\tours\\gamma.txt", rt::OpenMode::Input, 1);
    EXPECT_EQ(error_of([] { rt::Kill("C:\\tours\\GAMMA.TXT"); }), 75);
    rt::Close(1);
    rt::Kill("C:\\tours\\GAMMA.TXT");
    EXPECT_FALSE(exists("app/tours/gamma.txt"));
}

TEST_F(Dirs, NameRenamesAndMoves) {
    rt::Name("C:\\tours\\gamma.txt", "C:\\tours\\Sub.kvq\\moved.txt");
    EXPECT_EQ(read("app/tours/Sub.kvq/moved.txt"), "g");
    EXPECT_EQ(error_of([] { rt::Name("C:\\tours\\gamma.txt", "C:\\x.txt"); }), 53);
    EXPECT_EQ(error_of([] { rt::Name("C:\\tours\\alpha.kvq", "C:\\tours\\BETA.kvq"); }), 58);
    EXPECT_EQ(error_of([] { rt::Name("C:\\tours\\alpha.kvq", "C:\\none\\a.kvq"); }), 76);
    // A new spelling of the same name.
    rt::Name("C:\\tours\\alpha.kvq", "C:\\tours\\ALPHA.KVQ");
    EXPECT_TRUE(exists("app/tours/ALPHA.KVQ"));
    EXPECT_FALSE(exists("app/tours/alpha.kvq"));
}

TEST_F(Dirs, FoldersAndFileFacts) {
    rt::MkDir("C:\\Projects");
    EXPECT_TRUE(std::filesystem::is_directory(at("app/Projects")));
    EXPECT_EQ(error_of([] { rt::MkDir("C:\\projects"); }), 75);
    EXPECT_EQ(error_of([] { rt::MkDir("C:\\a\\b"); }), 76);
    write("app/Projects/p.kvq", "12345");
    EXPECT_EQ(rt::FileLen("C:\\PROJECTS\\P.KVQ"), 5);
    EXPECT_EQ(error_of([] { rt::FileLen("C:\\projects\\none"); }), 53);
    EXPECT_EQ(error_of([] { rt::RmDir("C:\\projects"); }), 75);
    rt::FileCopy("C:\\projects\\p.kvq", "C:\\copy.kvq");
    EXPECT_EQ(read("app/copy.kvq"), "12345");
    EXPECT_EQ(error_of([] { rt::FileCopy("C:\\none", "C:\\copy.kvq"); }), 53);
    EXPECT_EQ(error_of([] { rt::FileCopy("C:\\copy.kvq", "C:\\none\\x"); }), 76);
    rt::Kill("C:\\projects\\p.kvq");
    rt::RmDir("C:\\projects");
    EXPECT_FALSE(exists("app/Projects"));
    EXPECT_EQ(error_of([] { rt::RmDir("C:\\projects"); }), 76);
}

// A name is too long when the folder cannot take it or the temporary written beside it (its
// name with up to 25 characters more); a name that fits is written, one that does not is not.
TEST_F(Dirs, ANameTooLongForTheFolderOrItsTemporaryIsToldSo) {
    struct Case {
        size_t length;
        bool too_long;
    };
    for (const Case c : {Case{8, false}, Case{200, false}, Case{250, true}, Case{260, true}}) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'n');
        const std::string path = "C:\\tours\\" + name;
        EXPECT_EQ(rt::name_too_long(path), c.too_long);
        EXPECT_EQ(rt::replace_file_contents(path, "x"), !c.too_long);
    }
    EXPECT_FALSE(rt::name_too_long("C:\\no such folder\\short.kvq"));
    EXPECT_TRUE(rt::name_too_long("C:\\" + std::string(5000, 'n')));
}

TEST_F(Dirs, AFileIsReadWholeOrItsFirstBytes) {
    write("app/tours/crlf.txt", std::string("a\r\nb\0c\x93", 7));
    EXPECT_EQ(rt::read_file_contents("C:\\TOURS\\CRLF.TXT"), std::string("a\r\nb\0c\x93", 7));
    int64_t length = -1;
    EXPECT_EQ(rt::read_file_contents("C:\\tours\\crlf.txt", 2, &length), "a\r");
    EXPECT_EQ(length, 7);
    EXPECT_EQ(rt::read_file_contents("C:\\tours\\crlf.txt", 0, &length), "");
    EXPECT_EQ(length, 7);
    EXPECT_EQ(rt::read_file_contents("C:\\tours\\gamma.txt", 100, &length), "g");
    EXPECT_EQ(length, 1);
    for (const char* unreadable : {"C:\\tours\\none.txt", "C:\\tours\\Sub.kvq", "C:\\nowhere\\x", "X:\\x"})
        EXPECT_FALSE(rt::read_file_contents(unreadable)) << unreadable;
}

}  // namespace
