#include "shell/topic_opener.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "menus/menus_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/chapter_table.h"
#include "shell/shell_state.h"
#include "shell/tests/shell_fixture.h"
#include "shell/title_index.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

namespace {

using shell_test::read_file;
using shell_test::ShellFixture;
namespace fs = std::filesystem;
using shell_test::write_file;

// The number of the sample book's title record that holds `title`, read from the title index
// (133-byte records, the title in the first 100 characters), or -1.
int record_number(const std::string& title) {
    std::ifstream in(std::filesystem::path(TOLVAR_SAMPLEBOOK_DIR) / "program" / "encyc.inf",
                     std::ios::binary);
    std::string record(133, ' ');
    for (int n = 0; in.read(record.data(), 133); ++n)
        if (record.substr(0, record.find_last_not_of(' ', 99) + 1) == title) return n;
    return -1;
}

// Sample book records used below (title, chapter, section, page, offset).
const int Saturn = record_number("Saturn");                 // 1, 1, 7, 4386
const int PlanetaryData = record_number("Planetary Data");  // 1, 1, 8
const int TheSun = record_number("The Sun");                // 1, 1, 1
// The sample book's title index holds this many 133-byte records; a number this large is one
// past the last record.
const int RecordCount = static_cast<int>(
    std::filesystem::file_size(std::filesystem::path(TOLVAR_SAMPLEBOOK_DIR) / "program" / "encyc.inf") / 133);

class TopicOpener : public ShellFixture {
  protected:
    std::vector<std::string> sent;
    void SetUp() override {
        ShellFixture::SetUp();
        LOAD_CHAPTER_TABLE();
        CurrentChapter = -1;
        on_command([](const std::string&) {});
    }
    // The main window's command channel records each word and runs `then` on it instead
    // of the page display.
    void on_command(std::function<void(const std::string&)> then) {
        chapter().Text1.Change = [this, then] {
            std::string w = chapter().Text1.Text;
            if (w == "text1") return;
            sent.push_back(w);
            chapter().Text1.Text = "text1";
            then(w);
        };
    }
    // Opens a request in mode 0 and answers the topic number it became.
    std::string open(std::string request, int mode = 0) {
        GOTO_TOPIC(request, mode);
        return request;
    }
    int opened_title_record() {
        // The record whose position is current.
        auto& index = shell::TitleIndex::program_index();
        for (int n = 0; n < index.count(); ++n) {
            auto r = index.record(n);
            if (r->Chapter == CurrentChapter && r->Section == CurrentSection && r->Page == CurrentPage &&
                std::string(r->Title).find('(') == std::string::npos)
                return n;
        }
        return -1;
    }
};

TEST_F(TopicOpener, OpensATitleAndMakesItTheCurrentPage) {
    EXPECT_EQ(open("Saturn"), std::to_string(Saturn));
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentSection, 1);
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_EQ(ArticleOffset, 4386);
    EXPECT_EQ(OpenedTopicChapter, 1);
    EXPECT_EQ(TargetPage, 7);
    EXPECT_EQ(PageCount, 10);
    EXPECT_EQ(sent, std::vector<std::string>{"nso"});
    EXPECT_EQ(HitWidth1, 0);
    EXPECT_EQ(HitWidth3, 0);
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(NavigationMode, "");
    EXPECT_EQ(HistoryMode, 0);  // no chapter was current before
    EXPECT_EQ(SavedChapter, -1);
}

TEST_F(TopicOpener, ATitleWhoseSectionHasNoPageListCountsUpToItsOwnPage) {
    open("Saturn");
    ASSERT_EQ(PageCount, 10);
    // "Planetary Data" lives in the same section: its page list is gone now. The section
    // counts as many pages as the page opened, never fewer.
    fs::remove(program / "c1s1n.idx");
    EXPECT_EQ(open("Planetary Data"), std::to_string(PlanetaryData));
    EXPECT_EQ(CurrentPage, 8);
    EXPECT_EQ(PageCount, 8);
    // An empty page list the same.
    write_file(program / "c1s1n.idx", "");
    open("Saturn");
    EXPECT_EQ(PageCount, 7);
}

TEST_F(TopicOpener, TitleLookUpTable) {
    struct Case {
        const char* request;
        int topic;
    };
    const Case cases[] = {
        {"Saturn", Saturn},
        {"saturn   ", Saturn},
        {"SATURN", Saturn},
        {"  Saturn", Saturn},  // the fold trims leading blanks too
        {"Pel\xE9"
         "e, Mount",
         record_number("Pelee, Mount")},  // accented request, folded index title
        {"C\xF4te d'Azur Observatory", record_number("Cote d'Azur Observatory")},
        {"Saint\x96Saens, Camille", record_number("Saint-Saens, Camille")},  // an en dash folds to "-"
        {"Oumuamua", record_number("'Oumuamua")},                            // held as 'Oumuamua
        {"The) Four Seasons", record_number("(The) Four Seasons")},          // held as (The) Four Seasons
        {"the) rite of spring", record_number("(The) Rite of Spring")},
        {"1812 Overture Finale (sound)", 1},
        {"!Bang", 1},                                  // before every title: record 1
        {"Aardvark", 2},                               // between "1812 ..." and "About the Encyclopedia"
        {"Mars Rover", record_number("May 1, 1996")},  // not in the index: the next record
        {"Zzz", RecordCount},                          // after every title: past the end
    };
    for (const auto& c : cases) EXPECT_EQ(open(c.request), std::to_string(c.topic)) << c.request;
}

// A title stored with a leading "'" or "(" is found by that title as stored too (as a
// bookmark, a note, the history or a poke of the page's own title ask for it), in any letter
// case; a request with such a first character that names no title opens what the search
// lands on, as any title the index lacks does.
TEST_F(TopicOpener, ATitleWithALeadingQuoteOrParenthesisIsFoundAsStored) {
    struct Case {
        const char* request;
        int topic;
    };
    const Case cases[] = {
        {"'Oumuamua", record_number("'Oumuamua")},
        {"'OUMUAMUA  ", record_number("'Oumuamua")},
        {"(The) Four Seasons", record_number("(The) Four Seasons")},
        {"(the) rite of spring", record_number("(The) Rite of Spring")},
        {"'Saturn", 1},  // no such title: before every title, as "!Bang"
        {"(Saturn", 1},
        {"(The) Four", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(open(c.request), std::to_string(c.topic)) << c.request;
}

// A request that reads as the number of a record opens that record; one that names no
// record is a title ("1812" is the title of record 0), and a title that is in no record
// opens the first record that sorts after it ("About the Encyclopedia" after "1812 ...").
TEST_F(TopicOpener, ANumberOfARecordIsATopicNumberAnyOtherATitle) {
    struct Case {
        std::string request;
        int chapter, section, page;
    };
    const Case cases[] = {
        {std::to_string(Saturn), 1, 1, 7},
        {" " + std::to_string(Saturn) + " ", 1, 1, 7},
        {"0", 28, 2, 6},                          // record 0 is "1812"
        {"-5", 28, 2, 6},                         // negative: record 0
        {"1812", 28, 2, 6},                       // the title "1812"
        {std::to_string(RecordCount), 28, 2, 6},  // one past the last record: a title, before "1812"
        {"1e12", 2, 1, 1},
    };
    for (const auto& c : cases) {
        CurrentChapter = 3;
        CurrentSection = 4;
        CurrentPage = 2;
        sent.clear();
        open(c.request);
        EXPECT_EQ(CurrentChapter, c.chapter) << c.request;
        EXPECT_EQ(CurrentSection, c.section) << c.request;
        EXPECT_EQ(CurrentPage, c.page) << c.request;
        EXPECT_EQ(sent, std::vector<std::string>{"nso"}) << c.request;
    }
}

TEST_F(TopicOpener, EmptyRequestOpensTheNextPageOfTheSection) {
    open("Saturn");
    std::string record = std::to_string(PlanetaryData);
    record.insert(0, 5 - record.size(), ' ');
    EXPECT_EQ(open(""), record);  // the page list's record text
    EXPECT_EQ(CurrentPage, 8);
    EXPECT_EQ(opened_title_record(), PlanetaryData);
    EXPECT_EQ(SavedPage, 7);
    open("");
    EXPECT_EQ(CurrentPage, 9);
}

TEST_F(TopicOpener, EmptyRequestWithoutAPagedChapterShowsTheCurrentPageAgain) {
    for (int chapter : {-1, 0, 52}) {
        CurrentChapter = chapter;
        CurrentPage = 4;
        sent.clear();
        HistoryMode = 1;
        EXPECT_EQ(open(""), "");
        EXPECT_EQ(CurrentChapter, chapter);
        EXPECT_EQ(CurrentPage, 4);
        EXPECT_EQ(HistoryMode, 0);
        EXPECT_EQ(sent, std::vector<std::string>{"nso"});
    }
    ContentsNames(3, 0) = "Editorial and Internet Updates";
    CurrentChapter = 4;
    sent.clear();
    open("");
    EXPECT_EQ(CurrentChapter, 4);
    EXPECT_EQ(sent, std::vector<std::string>{"nso"});
}

// A title that sorts after every title reads no record: the position stays, and the current
// page is shown again from its own start, each time. The display of a page leaves
// ArticleOffset at the next page's header, as it is set here; showing from there would open
// the next page. In the update articles the page display goes by the page number alone, and
// in mode 1 nothing is shown and no block is read.
TEST_F(TopicOpener, ATitleAfterEveryTitleShowsTheCurrentPageAgain) {
    open("Planetary Data");
    const int32_t next_page_header = ArticleOffset;
    open("Saturn");
    ASSERT_EQ(ArticleOffset, 4386);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ArticleOffset = next_page_header;
        sent.clear();
        EXPECT_EQ(open("Zzzz"), std::to_string(RecordCount));  // the search ends past the end
        EXPECT_EQ(CurrentChapter, 1);
        EXPECT_EQ(CurrentSection, 1);
        EXPECT_EQ(CurrentPage, 7);
        EXPECT_EQ(PageCount, 10);
        EXPECT_EQ(ArticleOffset, 4386);
        EXPECT_EQ(sent, std::vector<std::string>{"nso"});
    }

    ChartBlock = "old";
    sent.clear();
    open("Zzzz", 1);
    EXPECT_EQ(ChartBlock, "");
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_EQ(ArticleOffset, 4386);
    EXPECT_TRUE(sent.empty());

    ContentsNames(0, 0) = "Editorial and Internet Updates";
    ArticleOffset = next_page_header;
    sent.clear();
    open("Zzzz");
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_EQ(ArticleOffset, next_page_header);
    EXPECT_EQ(sent, std::vector<std::string>{"nso"});
}

TEST_F(TopicOpener, NextPageAfterTheLastPageOpensThePageOpenedLastAgain) {
    CurrentChapter = 1;
    CurrentSection = 1;
    CurrentPage = 10;  // the section's last page
    // The page list gives nothing more, and no page was opened before: nothing opens.
    EXPECT_EQ(open(""), "");
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentPage, 10);
    open("Saturn");
    CurrentPage = 10;
    open("");
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentSection, 1);
    EXPECT_EQ(CurrentPage, 7);
}

TEST_F(TopicOpener, SectionByNameOpensItsFirstPage) {
    GOTO_SECTION("solar system");
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentSection, 1);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(opened_title_record(), TheSun);

    GOTO_SECTION("");  // the first section of the first chapter
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentSection, 1);

    GOTO_SECTION("ROMANTIC ERAS");
    EXPECT_EQ(CurrentChapter, 28);
    EXPECT_EQ(CurrentSection, 2);
    EXPECT_EQ(CurrentPage, 1);

    sent.clear();
    GOTO_SECTION("No Such Section");
    EXPECT_EQ(CurrentChapter, 28);  // nothing opens
    EXPECT_TRUE(sent.empty());
}

TEST_F(TopicOpener, ModeOneReadsTheBlockAndKeepsThePosition) {
    open("Saturn");
    sent.clear();
    EXPECT_EQ(open("Zoom on Rainfall by Season", 1),
              std::to_string(record_number("Zoom on Rainfall by Season")));
    EXPECT_EQ(ChartBlock.rfind("[CHART]\r\nheading=Rainfall by Season (mm)\r\nrowcnt=3\r\n", 0), 0u);
    EXPECT_EQ(ChartBlock.substr(ChartBlock.size() - 3), "\r\n#");
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_TRUE(sent.empty());

    open("Zoom on Planetary Data", 1);
    EXPECT_EQ(ChartBlock.rfind("[TABLE]\r\n", 0), 0u);
}

TEST_F(TopicOpener, ModeOneBlockFormAndRecoveryOfAMovedPage) {
    // A chapter file rewritten with the pages shifted: the start check fails and the page
    // is found again by its quoted title. Empty lines before the block are not part of it.
    std::string chap = read_file(data / "chap3.inf");
    size_t at = chap.find("\"Climate of Three Cities\"");
    ASSERT_NE(at, std::string::npos);
    size_t body = chap.find("\r\n", at) + 2;
    size_t end = chap.find("\r\n#\r\n", body) + 5;
    chap.replace(body, end - body, "\r\n\r\n[CHART]\r\nheading=Rain\r\n#\r\n");
    chap.insert(0, "moved moved moved\r\n");
    write_file(data / "chap3.inf", chap);
    open("Climate of Three Cities", 1);
    EXPECT_EQ(ChartBlock, "[CHART]\r\nheading=Rain\r\n#");
}

TEST_F(TopicOpener, ModeZeroOpensAMovedPageAtItsHeaderLine) {
    // Text added to a page before Saturn moves it; an earlier line that quotes the title is
    // not its header.
    std::string chap = read_file(data / "chap1.inf");
    const size_t header = chap.find("\"Saturn\",");
    ASSERT_EQ(header + 1, 4386u);
    chap.insert(header, "He called it \"Saturn\" at once.\r\n");
    chap.insert(0, "moved\r\n");
    write_file(data / "chap1.inf", chap);
    for (const std::string title : {"Saturn", "The Sun"}) {
        open(title);
        ASSERT_GT(ArticleOffset, 1);
        EXPECT_EQ(chap.substr(size_t(ArticleOffset - 1), title.size() + 3), "\"" + title + "\",");
    }
}

TEST_F(TopicOpener, ModeOneStopsAtTheEndOfAFileWithoutItsHashLine) {
    std::string chap = read_file(data / "chap33.inf");
    size_t at = chap.find("\"Zoom on Rainfall by Season\"");
    write_file(data / "chap33.inf", chap.substr(0, chap.find("rowcnt", at)));
    open("Zoom on Rainfall by Season", 1);
    EXPECT_EQ(ChartBlock, "[CHART]\r\nheading=Rainfall by Season (mm)");
    fs::remove(data / "chap33.inf");
    open("Zoom on Rainfall by Season", 1);
    EXPECT_EQ(ChartBlock, "");
}

TEST_F(TopicOpener, DamagedOrTinyIndexesAlwaysEnd) {
    std::string record = std::string("Alpha") + std::string(95, ' ') + "     " + "     123" + "  1" + "  1" +
                         "    1" + "      0" + "\r\n";
    ASSERT_EQ(record.size(), 133u);
    struct Case {
        const char* name;
        std::string index;
        const char* request;
        const char* topic;
        int chapter;  // CurrentChapter afterwards (3: unchanged)
    };
    const Case cases[] = {
        {"missing", "<missing>", "Alpha", "0", 3},
        {"empty", "", "Alpha", "0", 3},
        {"one record, found", record, "alpha", "0", 1},
        {"one record, before", record, "Aardvark", "1", 3},
        {"one record, after", record, "Omega", "1", 3},
        {"garbage: record 1 read, its numbers 0: no page", std::string(1000, '\xff'), "Alpha", "1", 3},
        {"cut record", record + record.substr(0, 70), "Zulu", "2", 3},
        {"binary zeros", std::string(400, '\0'), "Alpha", "3", 3},
    };
    for (const auto& c : cases) {
        if (std::string(c.index) == "<missing>")
            fs::remove(program / "encyc.inf");
        else
            write_file(program / "encyc.inf", c.index);
        CurrentChapter = 3;
        CurrentPage = 2;
        EXPECT_EQ(open(c.request), c.topic) << c.name;
        EXPECT_EQ(CurrentChapter, c.chapter) << c.name;
    }
}

TEST(TitleIndexProbe, TheMiddleIsRoundedWhole) {
    // A 10-record index, the request equal to record 4's title: records 5, 2 and 4.
    EXPECT_EQ(shell::TitleIndex::probe(0, 10), 5);
    EXPECT_EQ(shell::TitleIndex::probe(0, 5), 2);  // 2.5
    EXPECT_EQ(shell::TitleIndex::probe(2, 5), 4);  // 3.5
    // The whole sum is rounded, not the half alone: (4 - 1) / 2 + 1 = 2.5 is 2, not 3.
    const struct {
        int lo, hi, mid;
    } cases[] = {{1, 4, 2},
                 {3, 6, 4},
                 {5, 10, 8},
                 {0, 3, 2},
                 {0, 1, 0},
                 {1, 2, 2},
                 {86625, 99000, 92812},
                 {86625, 99001, 92813}};
    for (const auto& c : cases)
        EXPECT_EQ(shell::TitleIndex::probe(c.lo, c.hi), c.mid) << c.lo << ".." << c.hi;
}

TEST_F(TopicOpener, TitlesDifferingOnlyInCaseOpenTheRecordTheProbesReach) {
    auto record = [](const std::string& title, int offset) {
        std::string o = std::to_string(offset);
        // Chapter 50 has no chapter file: the record's offset is taken as it stands.
        return title + std::string(100 - title.size(), ' ') + "     " + std::string(8 - o.size(), ' ') + o +
               " 50" + "  1" + "    1" + "      0" + "\r\n";
    };
    const char* titles[] = {"Alpha", "Beta", "Delta Star", "Gamma", "Mercury", "MERCURY"};
    std::string index;
    for (int i = 0; i < 6; ++i) index += record(titles[i], 100 + i);
    write_file(program / "encyc.inf", index);
    // Probes 3 and 4: record 4 is equal to the key and opens; (6 - 3) / 2 + 3 = 4.5 is 4.
    EXPECT_EQ(shell::TitleIndex::program_index().find_title("mercury"), 4);
    EXPECT_EQ(open("Mercury"), "4");
    EXPECT_EQ(ArticleOffset, 104);
    EXPECT_EQ(open("MERCURY"), "4");
}

TEST_F(TopicOpener, ReplacedIndexIsReadAgain) {
    EXPECT_EQ(open("Saturn"), std::to_string(Saturn));
    std::string record = std::string("Saturn") + std::string(94, ' ') + "     " + "     777" + "  2" + "  3" +
                         "    4" + "      0" + "\r\n";
    write_file(program / "encyc.inf", record + record);
    EXPECT_EQ(open("Saturn"), "1");
    EXPECT_EQ(ArticleOffset, 777);
}

TEST_F(TopicOpener, IndexChangedOnDiscIsReadAgainHoweverItChanged) {
    auto record = [](const std::string& title, const std::string& offset) {
        return title + std::string(100 - title.size(), ' ') + "     " + std::string(8 - offset.size(), ' ') +
               offset + "  2" + "  3" + "    4" + "      0" + "\r\n";
    };
    const fs::path encyc = program / "encyc.inf";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> replace;
    };
    const Case cases[] = {
        // Same length and time of change: only the bytes tell.
        {"rewritten in place",
         [&](const std::string& bytes) {
             const auto stamp = fs::last_write_time(encyc);
             write_file(encyc, bytes);
             fs::last_write_time(encyc, stamp);
         }},
        {"moved into place",
         [&](const std::string& bytes) {
             write_file(program / "encyc.tmp", bytes);
             fs::rename(program / "encyc.tmp", encyc);
         }},
    };
    for (const Case& c : cases) {
        write_file(encyc, record("Mars", "111") + record("Saturn", "222"));
        EXPECT_EQ(open("Saturn"), "1") << c.name;
        EXPECT_EQ(ArticleOffset, 222) << c.name;
        c.replace(record("Saturn", "333") + record("Venus", "444"));
        EXPECT_EQ(open("Saturn"), "0") << c.name;
        EXPECT_EQ(ArticleOffset, 333) << c.name;
        EXPECT_EQ(open("Venus"), "1") << c.name;
        EXPECT_EQ(ArticleOffset, 444) << c.name;
    }
}

TEST_F(TopicOpener, IndexCutShortWhileOpenReadsTheLostRecordsAsEmpty) {
    std::string records;
    for (const char* t : {"Alpha", "Beta", "Gamma", "Mercury"})
        records +=
            t + std::string(100 - std::string(t).size(), ' ') + "     " + "     100  2  3    4      0\r\n";
    write_file(program / "encyc.inf", records);
    shell::TitleIndex index(AppPath + "\\encyc.inf");
    ASSERT_EQ(index.count(), 4);
    EXPECT_EQ(index.find_title("beta"), 1);
    // Another program cuts the file to one record; this view, opened before, reads no further.
    fs::resize_file(program / "encyc.inf", 133);
    EXPECT_EQ(index.record(3)->Title, std::string(100, '\0'));
    EXPECT_EQ(index.record(3)->ArticleOffset, 0);
    EXPECT_EQ(index.find_title("mercury"), 4);
    // The topic opener's view sees the change and counts one record.
    EXPECT_EQ(shell::TitleIndex::program_index().count(), 1);
}

// A page start is found by chapter and article offset alone: also for a title whose look-up
// drops its leading "'" or "(", and afresh once the index is rewritten. Asked with a title,
// only a record of that title counts, among the records that share a start (a page and its
// media items).
TEST_F(TopicOpener, PageStartsAreFoundByChapterAndOffset) {
    auto record = [](const std::string& title, int offset, int chapter) {
        char numbers[34];
        std::snprintf(numbers, sizeof numbers, "%8d%3d  1    1      0\r\n", offset, chapter);
        return title + std::string(100 - title.size(), ' ') + "     " + numbers;
    };
    write_file(program / "encyc.inf", record("'Oumuamua", 700, 1) + record("(The) Four Seasons", 900, 28) +
                                          record("Comet (picture):(1", 1200, 1) + record("Comets", 1200, 1) +
                                          record("Oumuamua", 800, 1));
    auto& index = shell::TitleIndex::program_index();
    ASSERT_EQ(index.count(), 5);
    struct Case {
        int chapter;
        int64_t position;
        bool starts;
    } cases[] = {{1, 700, true},   {28, 900, true}, {1, 1200, true}, {1, 800, true},
                 {28, 700, false}, {1, 900, false}, {1, 701, false}, {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(index.page_starts_at(c.chapter, c.position), c.starts) << c.chapter << " " << c.position;
    // A run of positions, its end left out: a start of that chapter inside it or none.
    struct Run {
        int chapter;
        int64_t from, to;
        bool starts;
    } runs[] = {{1, 698, 701, true},     {1, 701, 800, false},   {1, 701, 801, true},
                {28, 1000, 2000, false}, {1, 1201, 3000, false}, {1, -5, 700, false},
                {1, 1200, 1200, false},  {1, 0, 1LL << 40, true}};
    for (const Run& r : runs)
        EXPECT_EQ(index.page_starts_in(r.chapter, r.from, r.to), r.starts)
            << r.chapter << " " << r.from << " " << r.to;
    struct Titled {
        int chapter;
        int64_t from, to;
        const char* title;
        bool starts;
    } titled[] = {{1, 700, 701, "'Oumuamua", true},
                  {1, 700, 701, "Oumuamua", false},
                  {1, 701, 900, "Oumuamua", true},
                  {1, 1200, 1201, "Comets", true},
                  {1, 1200, 1201, "Comets  ", true},
                  {1, 1200, 1201, "comets", false},
                  {1, 1200, 1201, "Comet", false},
                  {1, 1200, 1201, "Comet (picture):(1", true},
                  {1, 1, 1LL << 40, "(The) Four Seasons", false},
                  {28, 899, 901, "(The) Four Seasons", true},
                  {1, 1, 1LL << 40, "", false}};
    for (const Titled& t : titled)
        EXPECT_EQ(index.page_starts_in(t.chapter, t.from, t.to, t.title), t.starts)
            << t.chapter << " " << t.from << " " << t.to << " " << t.title;
    write_file(program / "encyc.inf", record("'Oumuamua", 750, 1));
    auto& rewritten = shell::TitleIndex::program_index();
    EXPECT_FALSE(rewritten.page_starts_at(1, 700));
    EXPECT_TRUE(rewritten.page_starts_at(1, 750));
}

TEST_F(TopicOpener, RequestDuringARenderIsParkedAndReplayed) {
    // The first request's page display runs a render, during which two more requests
    // arrive; only the second is replayed, relative to the interrupted page.
    int renders = 0;
    on_command([&](const std::string& w) {
        if (w != "nso" || renders++ > 0) return;
        RenderState = -1;
        GOTO_TOPIC("Mars", 0);
        EXPECT_EQ(PendingTopic, "-Mars");
        GOTO_TOPIC("Venus", 0);
        EXPECT_EQ(PendingTopic, "-Venus");
        EXPECT_EQ(CurrentChapter, SavedChapter);  // the position goes back while parked
    });
    PageShowMode = 3;
    open("Saturn");
    EXPECT_EQ(RenderState, 0);
    EXPECT_EQ(PendingTopic, "");
    EXPECT_EQ(CurrentPage, 3);  // Venus
    EXPECT_EQ(PageShowMode, 3);
    EXPECT_EQ(sent, (std::vector<std::string>{"nso", "nso"}));
}

TEST_F(TopicOpener, ParkedContentsOrTourIsHandedOn) {
    // A tour of one page, which the project window reads.
    write_file(
        program / "tours" / "planets.tou",
        "[Tolvar Encyclopedia 99]\r\ntitle=Planets\r\nname=Reader\r\ndescript=A tour\r\nSaturn00=Saturn\r\n");
    const std::string tour = AppPath + "\\tours\\planets.tou";
    struct Case {
        const char* pending_project;
        const char* last_command;
        const char* played;
    };
    const Case cases[] = {
        {"contents", "rtc", ""},
        {tour.c_str(), "nso", tour.c_str()},
    };
    for (const auto& c : cases) {
        sent.clear();
        slide_show().Tag = "";
        NavigationMode = "";
        bool first = true;
        on_command([&](const std::string& w) {
            if (!first) return;
            first = false;
            RenderState = -1;
            PendingProjectFile = c.pending_project;
            std::string title = "Saturn";
            GOTO_TOPIC(title, 0);
        });
        open("Saturn");
        EXPECT_EQ(sent.back(), c.last_command) << c.pending_project;
        EXPECT_EQ(PendingTopic, "");
        EXPECT_EQ(RenderState, 0);
        if (*c.played) {
            EXPECT_EQ(PendingProjectFile, c.played);
            EXPECT_EQ(slide_show().Tag.get(), "playit");
            EXPECT_EQ(NavigationMode, "tours");  // chapter.ItemClicked "Run a Tour..."
        } else {
            EXPECT_EQ(NavigationMode, "");
        }
    }
}

// Record lines as the file stores them, for the result list: cut at the CR LF, a last record
// cut short gives the bytes that are there (no NUL padding, even when the record count rounds
// it away), and nothing before the first or past the end of the file.
TEST_F(TopicOpener, StoredLinesAreTheRecordsAsTheFileHoldsThem) {
    const std::string first = std::string("Alpha") + std::string(95, ' ') + "     " + "     100" + "  1" +
                              "  1" + "    1" + "     42";
    const std::string second = "Beta\nwith a line feed";
    const struct {
        std::string file;
        int32_t n;
        std::string line;
    } cases[] = {
        {first + "\r\n" + first + "\r\n", 1, first},
        {first + "\r\n" + second, 1, "Beta"},
        {first + "\r\n" + "Gamma  ", 1, "Gamma  "},  // 2 records by the count
        {first + "\r\n" + "Gamma", 1, "Gamma"},      // 1 record by the count
        {"Delta", 0, "Delta"},                       // no record by the count
        {first + "\r\n", 1, ""},
        {first + "\r\n", -1, ""},
        {first + "\r\n", 2147483647, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        write_file(program / "encyc.inf", c.file);
        EXPECT_EQ(shell::TitleIndex::program_index().stored_line(c.n), c.line) << c.file.size() << " " << c.n;
    }
    fs::remove(program / "encyc.inf");
    EXPECT_EQ(shell::TitleIndex::program_index().stored_line(0), "");
}

}  // namespace
