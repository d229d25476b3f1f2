#include "shell/chapter_table.h"

#include <gtest/gtest.h>

#include "shell/shell_state.h"
#include "shell/tests/shell_fixture.h"

namespace {

using shell_test::ShellFixture;
namespace fs = std::filesystem;
using shell_test::write_file;

const char* const Head = "Book\r\nbook.exe\r\nBook\r\n#\r\n";
const char* const Example =
    "2\r\n\"Nature\", \"0\"\r\n2\r\n\"Plants\",\"0\"\r\n\"Animals\",\"0\"\r\n"
    "\"History\", \"x\"\r\n1\r\n\"Egypt\",\"0\"\r\n#\r\n";

class ChapterTable : public ShellFixture {
  protected:
    void load(const std::string& menu) {
        write_file(program / "menu.dat", menu);
        LOAD_CHAPTER_TABLE();
    }
};

TEST_F(ChapterTable, ReadsChaptersSectionsAndAttributes) {
    load(std::string(Head) + Example);
    EXPECT_EQ(ChapterCount, 2);
    EXPECT_EQ(ContentsNames(0, 0), "Nature");
    EXPECT_EQ(ContentsNames(0, 2), "Animals");
    EXPECT_EQ(ContentsNames(1, 1), "Egypt");
    EXPECT_EQ(ContentsNames(2, 0), "");
    EXPECT_EQ(ContentsAttributes(1, 0), "x");
    EXPECT_EQ(ContentsAttributes(0, 1), "0");
}

TEST_F(ChapterTable, HeadLinesUpToTheExactSeparatorAreSkipped) {
    struct Case {
        std::string head;
        int16_t chapters;
    };
    const Case cases[] = {
        {"a\r\nb\r\n#\r\n", 2},
        {std::string(), 0},                          // no head at all: the table is never found
        {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n#\r\n", 2},  // many head lines
        {"a\r\nb\r\n# \r\n#\r\n", 2},                // "# " is not the separator
        {"a\nb\n#\n", 2},                            // LF line ends
    };
    for (const auto& c : cases) {
        load(c.head + Example);
        EXPECT_EQ(ChapterCount, c.chapters) << c.head;
        EXPECT_EQ(ContentsNames(1, 1), c.chapters ? "Egypt" : "") << c.head;
    }
}

TEST_F(ChapterTable, ReadingTwiceRecreatesTheTables) {
    load(std::string(Head) + Example);
    ContentsNames(40, 40) = "stale";
    LOAD_CHAPTER_TABLE();
    EXPECT_EQ(ContentsNames(40, 40), "");
    EXPECT_EQ(ContentsNames(0, 0), "Nature");
}

TEST_F(ChapterTable, DamagedFilesGiveWhatCouldBeRead) {
    struct Case {
        const char* name;
        std::string body;
        int16_t chapters;
        const char* chapter0;
        const char* last_section;  // entry (0, 1)
    };
    const Case cases[] = {
        {"no separator", "Book\r\nbook.exe\r\n2\r\n\"A\",0\r\n", 0, "", ""},
        {"count only", std::string(Head) + "3\r\n", 0, "", ""},
        {"cut in a section", std::string(Head) + "1\r\n\"A\",0\r\n2\r\n\"S1\",0\r\n", 1, "A", "S1"},
        {"cut in a name", std::string(Head) + "1\r\n\"A", 0, "A", ""},
        {"count too big", std::string(Head) + "900\r\n\"A\",0\r\n1\r\n\"S1\",0\r\n", 1, "A", "S1"},
        {"negative count", std::string(Head) + "-4\r\n\"A\",0\r\n", 0, "", ""},
        {"section count too big", std::string(Head) + "2\r\n\"A\",0\r\n99\r\n\"S1\",0\r\n", 1, "A", ""},
        {"garbage count", std::string(Head) + "zz\r\n\"A\",0\r\n", 0, "", ""},
        {"huge count", std::string(Head) + "99999999999\r\n\"A\",0\r\n", 0, "", ""},
        {"binary", std::string(Head) + std::string("\x01\x00\xff\"\r\n,,,\"", 10), 0, "", ""},
    };
    for (const auto& c : cases) {
        load(c.body);
        EXPECT_EQ(ChapterCount, c.chapters) << c.name;
        EXPECT_EQ(ContentsNames(0, 0), c.chapter0) << c.name;
        EXPECT_EQ(ContentsNames(0, 1), c.last_section) << c.name;
    }
}

TEST_F(ChapterTable, MissingFileLeavesAnEmptyTable) {
    fs::remove(program / "menu.dat");
    ContentsNames(0, 0) = "old";
    ChapterCount = 5;
    LOAD_CHAPTER_TABLE();
    EXPECT_EQ(ChapterCount, 0);
    EXPECT_EQ(ContentsNames(0, 0), "");
}

TEST_F(ChapterTable, SampleBookTable) {
    LOAD_CHAPTER_TABLE();
    EXPECT_EQ(ChapterCount, 35);
    EXPECT_EQ(ContentsNames(0, 0), "Astronomy");
    EXPECT_EQ(ContentsNames(0, 1), "The Solar System");
    EXPECT_EQ(ContentsNames(2, 4), "Maps and Landscapes");
    EXPECT_EQ(ContentsNames(2, 5), "");
    std::string title, file;
    shell::read_menu_head(title, file);
    EXPECT_EQ(title, "Tolvar Encyclopedia 99");
    EXPECT_EQ(file, "tolvar99.exe");
}

}  // namespace
