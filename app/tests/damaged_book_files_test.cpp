// Book files that are missing, emptied or replaced by other bytes, met on the reader's road:
// each is named to the reader as what it is, and nothing of a damaged file is shown as a
// page. A start page that opens nothing leaves the reader on the contents screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "menus/menus_state.h"
#include "platform/runtime/paths.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/element_file.h"
#include "shell/file_faults.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/usertools_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

class DamagedBookFiles : public ViewerTest {
  protected:
    // Every program message box from now on is answered with OK, its text noted in told_.
    void note_messages(int boxes = 4) {
        ViewerTest::note_messages(told_, boxes, [this] {
            save("message_" + std::to_string(told_.size()));
            const auto* box = forms::form_instance<shell::amsgbox_form>();
            headings_.push_back(box ? box->shown_words() : "");
        });
    }
    // The book started with these arguments, the start video closed, the boxes noted.
    void start_with(const std::string& arguments) {
        told_.clear();
        headings_.clear();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        note_messages();
        ASSERT_TRUE(start_and_show(arguments));
        p().advance(50);
    }
    // The screen as a PNG, for people to look at, when TOLVAR_SHOW_SCREEN_DIR names a folder.
    void save(const std::string& name) {
        if (const char* dir = std::getenv("TOLVAR_SHOW_SCREEN_DIR"))
            p().save_screen(std::string(dir) + "/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name +
                            ".png");
    }
    bool on_contents_screen() { return chapter().tcontents.Visible; }
    fs::path cd() const { return root_ / "tolvar99"; }
    fs::path program() const { return root_ / "program"; }
    // Bytes of a picture of the book, to stand in the place of a text file.
    std::string picture_bytes() const { return read_file((program() / "contents.jpg").string()); }
    enum class Damage { Removed, Emptied, LongLine, Picture };
    // A way of damaging a book file, and the word the program's message ends with for it.
    struct DamageCase {
        const char* name;
        Damage how;
        const char* state;
    };
    static constexpr DamageCase kRemoved{"removed", Damage::Removed, "missing."},
        kEmptied{"emptied", Damage::Emptied, "empty."}, kLongLine{"long line", Damage::LongLine, "damaged."},
        kPicture{"picture", Damage::Picture, "damaged."};
    // The book file at `path` removed, emptied, made one line of 3 MB or replaced by a picture.
    void damage(const std::string& path, Damage how) {
        switch (how) {
            case Damage::Removed:
                fs::remove(path);
                break;
            case Damage::Emptied:
                write_file(path, "");
                break;
            case Damage::LongLine:
                write_file(path, std::string(3 << 20, 'x') + "\r\n");
                break;
            case Damage::Picture:
                write_file(path, picture_bytes());
                break;
        }
    }
    std::vector<std::string> told_;
    std::vector<std::string> headings_;  // each box's heading and text, as shown
};

}  // namespace

// The title index removed, emptied, one long line or a picture in its place: the index is
// named with what is wrong with it, the start page asked for opens nothing, the contents
// screen stays, and no chapter file of an impossible number is asked for.
TEST_F(DamagedBookFiles, ADamagedTitleIndexIsNamedAndNoPageOpens) {
    for (const DamageCase& c : {kRemoved, kEmptied, kLongLine, kPicture}) {
        SCOPED_TRACE(c.name);
        prepare();
        const std::string index = (program() / "encyc.inf").string();
        damage(index, c.how);
        start_with("noprint /p=\"Saturn\"");
        save(std::string("start_") + c.name);
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], "The title index " + index + " is " + c.state);
        EXPECT_TRUE(on_contents_screen());
        EXPECT_FALSE(shell::page_opened());
        // A link or a poke later on opens nothing either, and is not told twice.
        open_page("Jupiter");
        EXPECT_TRUE(on_contents_screen());
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// A chapter file emptied, made one line of 3 MB, or a picture in its place: the file is
// named as empty or damaged, and nothing of it is shown: the page the reader was on stays, also when
// the page is poked, and a start page in that file leaves the contents screen.
TEST_F(DamagedBookFiles, ADamagedChapterFileIsNamedAndShowsNothingOfIt) {
    for (const DamageCase& c : {kEmptied, kLongLine, kPicture}) {
        SCOPED_TRACE(c.name);
        prepare();
        damage((cd() / "chap1.inf").string(), c.how);
        start_with("noprint");
        open_page("Glaciers");  // chapter 3: whole
        ASSERT_EQ(PageTitle, "Glaciers");
        const std::string glaciers = PageText;
        open_page("Saturn");  // chapter 1
        save(c.name);
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], "The chapter file " + (cd() / "chap1.inf").string() + " is " + c.state);
        EXPECT_EQ(PageTitle, "Glaciers");
        EXPECT_EQ(PageText, glaciers);
        EXPECT_EQ(CurrentChapter, 3);
        open_page("Saturn");  // told once
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_EQ(PageTitle, "Glaciers");
        shell::open_poked_title("Saturn");
        p().advance(20);
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_EQ(PageTitle, "Glaciers");

        prepare();
        damage((cd() / "chap1.inf").string(), c.how);
        start_with("noprint /p=\"Saturn\"");
        save(std::string(c.name) + "_at_start");
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_TRUE(on_contents_screen());
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// menu.dat removed, emptied, one long line or a picture in its place: the file is named with
// what is wrong with it, in a box headed with the program's name, and nothing else is told:
// the book's folder is found by the program's own file name, and its pages open.
TEST_F(DamagedBookFiles, ADamagedBookFileIsNamedAndTheBookIsStillFound) {
    for (const DamageCase& c : {kRemoved, kEmptied, kLongLine, kPicture}) {
        SCOPED_TRACE(c.name);
        prepare();
        const std::string menu = (program() / "menu.dat").string();
        damage(menu, c.how);
        start_with("noprint");
        save(std::string("start_") + c.name);
        ASSERT_EQ(told_.size(), 1u);
        const std::string told = "The book file " + menu + " is " + c.state;
        EXPECT_EQ(told_[0], told);
        EXPECT_EQ(headings_[0], "tolvar99: " + told);
        EXPECT_EQ(chapter().Caption.get(), "tolvar99");
        EXPECT_TRUE(on_contents_screen());
        open_page("Saturn");
        save(std::string("saturn_") + c.name);
        EXPECT_EQ(PageTitle, "Saturn");
        EXPECT_EQ(PictureFile, "saturn.jpg");
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// Saturn's chapter file changed in place, byte for byte, and Saturn opened. A page's header
// lies where the title index says the page starts: a paragraph elsewhere is Saturn's text
// whatever its form (a quoted word, commas, numbers, the whole form of a header, even the
// next page's header word for word), and nothing is told. The "#" line after Saturn's text
// with one bit flipped, made blank, emptied, removed or holding anything more than "#" is
// damage: Saturn shows its own text and picture up to the next indexed header (which the
// lost bytes of an emptied or removed line move back, and the bytes gained move on), nothing
// of the next page's text or table, and the chapter file is named as damaged, once; Next Page
// still opens the table page whole.
TEST_F(DamagedBookFiles, APageEndsAtItsEndLineOrBeforeTheNextIndexedHeader) {
    prepare();
    start_with("noprint");
    open_page("Saturn");
    ASSERT_EQ(PageTitle, "Saturn");
    const std::string saturn = PageText, picture = PictureFile;
    ASSERT_TRUE(told_.empty());
    // Saturn's second paragraph, as the chapter file holds it and as the page shows it (its
    // link takes in the full stop there), and the headers of Saturn and the page after it.
    std::string paragraph, saturn_header, next_header;
    {
        const std::string bytes = read_file((cd() / "chap1.inf").string());
        const size_t at = bytes.find("Saturn is a gas giant like \\JJupiter\\j.");
        ASSERT_NE(at, std::string::npos);
        paragraph = bytes.substr(at, bytes.find("\r\n", at) - at);
        const size_t saturn_at = bytes.rfind("\r\n\"Saturn\",", at) + 2;
        saturn_header = bytes.substr(saturn_at, bytes.find("\r\n", saturn_at) - saturn_at);
        const size_t next_at = bytes.find("\r\n\"Planetary Data\",", at) + 2;
        next_header = bytes.substr(next_at, bytes.find("\r\n", next_at) - next_at);
    }
    ASSERT_TRUE(viewer::is_page_header(saturn_header)) << saturn_header;
    ASSERT_TRUE(viewer::is_page_header(next_header)) << next_header;
    const size_t paragraph_text = saturn.find("Saturn is a gas giant like");
    ASSERT_NE(paragraph_text, std::string::npos);
    const size_t paragraph_shown = saturn.find("\\p", paragraph_text) - paragraph_text;
    const size_t paragraph_length = paragraph.size();
    const std::string voyager =
        "\"Voyager 1\", 1980, flew past Saturn in November, then, left the planets behind for good.";
    struct Case {
        std::string name;
        std::string line;      // the second paragraph's place ("" to keep it)
        const char* end_line;  // the "#" line after Saturn's text, line end included (null: kept)
    };
    std::vector<Case> cases = {
        {"a year after the name",
         "\"Titan\", 1655, is the year Christiaan Huygens found Saturn's largest moon.", nullptr},
        {"quoted speech", "\"Rings,\" said Galileo, 1610, \"or ears?\"", nullptr},
        {"no page number", "\"Titan\",the largest,0,a,0", nullptr},
        {"three fields", "\"Cassini\",1997,2017", nullptr},
        {"six fields", "\"Moons\",146,0,a,0,and counting", nullptr},
        {"a layout of words", "\"Titan\",1655,0,a few,0", nullptr},
        {"five fields", "\"Titan\", 1655, Huygens found it, in a small telescope, then", nullptr},
        // Lines of the whole form of a header, none where the index has a page start.
        {"the form of a header", voyager, nullptr},
        {"its own header", saturn_header, nullptr},
        {"the next page's header", next_header, nullptr},
        // Real damage.
        {"# became a quote", "", "\"\r\n"},
        {"# became c after a line of header form", voyager, "c\r\n"},
        {"# became c after the next page's header", next_header, "c\r\n"},
        {"a blank after # after a line of header form", voyager, "# \r\n"},
    };
    for (const auto& [damage, end_line] : kEndLineDamages) cases.push_back({damage, "", end_line});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        const std::string chapter_file = (cd() / "chap1.inf").string();
        std::string bytes = read_file(chapter_file);
        std::string expected = saturn;
        if (!c.line.empty()) {
            // The line takes the paragraph's place and length, so that every offset holds.
            const size_t at = bytes.find(paragraph);
            ASSERT_NE(at, std::string::npos);
            ASSERT_LE(c.line.size(), paragraph_length);
            const std::string line = c.line + std::string(paragraph_length - c.line.size(), '.');
            bytes.replace(at, paragraph_length, line);
            expected.replace(paragraph_text, paragraph_shown, line);
        }
        if (c.end_line) {
            const size_t end_line = bytes.find("\r\n#\r\n\"Planetary Data\"");
            ASSERT_NE(end_line, std::string::npos);
            bytes.replace(end_line + 2, 3, c.end_line);
        }
        write_file(chapter_file, bytes);
        start_with("noprint");
        open_page("Saturn");
        save(c.name);
        EXPECT_EQ(PageTitle, "Saturn");
        EXPECT_EQ(PictureFile, picture);
        EXPECT_EQ(PageText.find("The eight planets"), std::string::npos);  // the next page's text
        EXPECT_EQ(PageText, expected);
        EXPECT_NE(PageText.find("lakes of liquid methane"), std::string::npos);  // the last paragraph
        if (!c.end_line) {
            EXPECT_TRUE(told_.empty()) << told_.front();
            continue;
        }
        EXPECT_EQ(told_, std::vector<std::string>{"The chapter file " + chapter_file + " is damaged."});
        open_page("Saturn");  // told once
        EXPECT_EQ(told_.size(), 1u);
        chapter().next_step_mousedown(1, 0, 0, 0);
        p().advance(20);
        save(c.name + "_next");
        EXPECT_EQ(PageTitle, "Planetary Data");
        EXPECT_EQ(PictureFile, "zoom on planetary data.tbl");
        EXPECT_NE(PageText.find("The eight planets"), std::string::npos);
        EXPECT_NE(PageText.find("Scroll the table to see every planet."),
                  std::string::npos);  // its last line
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// The damaged "#" line before a page whose title begins with "'" or "(", whose look-up by
// title drops that first character: the page before still ends at the next page's header
// (the index places a page there by chapter and offset), shows its own text only, and the
// chapter file is named as damaged; Next Page opens the next page whole.
TEST_F(DamagedBookFiles, AnEndLineDamagedBeforeATitleWithAQuoteOrParenthesis) {
    struct Case {
        const char* page;  // the page whose "#" line is damaged
        int chapter;
        const char* next;       // the next page, its title starting with "'" or "("
        const char* last_line;  // the last words of the page's own text
    } cases[] = {
        {"Planetary Data", 1, "'Oumuamua", "Scroll the table to see every planet."},
        {"Lute", 28, "(The) Four Seasons", "rather than which notes to play."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        prepare();
        start_with("noprint");
        open_page(c.page);
        ASSERT_EQ(PageTitle, c.page);
        const std::string own = PageText;
        ASSERT_NE(own.find(c.last_line), std::string::npos);
        chapter().next_step_mousedown(1, 0, 0, 0);
        p().advance(20);
        ASSERT_EQ(PageTitle, c.next);
        const std::string next = PageText;
        ASSERT_TRUE(told_.empty()) << told_.front();

        const std::string chapter_file = (cd() / ("chap" + std::to_string(c.chapter) + ".inf")).string();
        std::string bytes = read_file(chapter_file);
        const size_t end_line = bytes.find("\r\n#\r\n\"" + std::string(c.next) + "\",");
        ASSERT_NE(end_line, std::string::npos);
        bytes[end_line + 2] = 'c';
        write_file(chapter_file, bytes);
        start_with("noprint");
        open_page(c.page);
        save(std::string(c.page) + "_damaged");
        EXPECT_EQ(PageTitle, c.page);
        EXPECT_EQ(PageText, own);
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], "The chapter file " + chapter_file + " is damaged.");
        chapter().next_step_mousedown(1, 0, 0, 0);
        p().advance(20);
        save(std::string(c.page) + "_next");
        EXPECT_EQ(PageTitle, c.next);
        EXPECT_EQ(PageText, next);
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// The table and the chart that an article shows from a page of "Tables and Charts" (Zoom on
// Rivers shows the table of Zoom on Longest Rivers, a table page after it; Zoom on Sunshine the
// chart of Zoom on Sunshine Hours, a chart page after it), the "#" line after that page's
// block made "c", blank, emptied, removed or holding more than "#": the article's pane draws
// the block page's own table or chart, cell for cell and value for value as in the sound book,
// on the same screen, nothing of the next page's block; the chapter file is named as damaged,
// once. The next block page still opens whole.
TEST_F(DamagedBookFiles, ATableOrChartOfAnotherPageEndsWithThatPage) {
    struct Block {
        const char* article;
        const char* page;  // the block page the article's element names
        const char* next;  // the block page after it
    } blocks[] = {
        {"Zoom on Rivers", "Zoom on Longest Rivers", "Zoom on Peak Heights"},
        {"Zoom on Sunshine", "Zoom on Sunshine Hours", "Zoom on Rainfall by Season"},
    };
    // What the pane draws: the table's cells row by row, or the chart's title, names and values.
    auto drawn = [] {
        std::vector<std::string> out;
        if (PictureFile.ends_with("tbl")) {
            out.push_back(std::to_string(TableColumnCount) + " columns, " + std::to_string(TableRowCount));
            for (int r = 0; r <= TableRowCount - 3; ++r)
                for (int c = 0; c < TableColumnCount; ++c) out.push_back(TableCells(r, c));
        } else {
            out.push_back(ChartTitle + ", " + std::to_string(ChartRowCount) + " rows");
            for (int s = 0; s < ChartSeriesCount; ++s) out.push_back(ChartSeriesNames(s));
            for (int r = 0; r < ChartRowCount; ++r)
                for (int c = 0; c <= ChartSeriesCount; ++c) out.push_back(ChartData(r, c));
        }
        return out;
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.article);
        prepare();
        start_with("noprint");
        open_page(b.article);
        ASSERT_EQ(PageTitle, b.article);
        ASSERT_TRUE(chapter().picbuf1.Visible);
        const std::vector<std::string> sound = drawn();
        const std::vector<uint32_t> sound_screen = p().screen().pixels;
        ASSERT_GT(sound.size(), 10u);
        open_page(b.next);
        const std::string next_text = PageText;
        ASSERT_TRUE(told_.empty()) << told_.front();
        for (const auto& [damage, end_line] : kEndLineDamages) {
            SCOPED_TRACE(damage);
            prepare();
            const std::string chapter_file = (cd() / "chap33.inf").string();
            std::string bytes = read_file(chapter_file);
            const size_t at = bytes.find("\r\n#\r\n\"" + std::string(b.next) + "\",");
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at + 2, 3, end_line);
            write_file(chapter_file, bytes);
            start_with("noprint");
            open_page(b.article);
            save(std::string(b.article) + "_" + damage);
            EXPECT_EQ(PageTitle, b.article);
            EXPECT_EQ(drawn(), sound);
            EXPECT_TRUE(p().screen().pixels == sound_screen) << "the pane does not show the sound block";
            EXPECT_EQ(told_, std::vector<std::string>{"The chapter file " + chapter_file + " is damaged."});
            open_page(b.article);  // told once
            EXPECT_EQ(told_.size(), 1u);
            open_page(b.next);
            EXPECT_EQ(PageText, next_text);
            EXPECT_EQ(told_.size(), 1u);
            EXPECT_TRUE(p().unanswered().empty());
        }
    }
}

// Saturn's page element file removed, emptied, one long line or a picture in its place:
// Saturn shows its text without pictures or related topics. A missing or empty file is a page
// without elements, and a count line that is no number lists none, without a word; only a
// file of other bytes than text is named, once.
TEST_F(DamagedBookFiles, OnlyAPageElementFileOfOtherBytesIsNamed) {
    for (const DamageCase& c : {kRemoved, kEmptied, kLongLine, kPicture}) {
        SCOPED_TRACE(c.name);
        prepare();
        start_with("noprint");
        open_page("Saturn");
        ASSERT_EQ(MediaCount, 2);
        const std::string element_file = DataDir + "\\data\\" + MAKE_ELEMENT_FILE_NAME("Saturn");
        open_page("Jupiter");
        damage(rt::map_path(element_file), c.how);
        open_page("Saturn");
        save(std::string("saturn_") + c.name);
        EXPECT_EQ(PageTitle, "Saturn");
        EXPECT_NE(PageText.find("Saturn is the sixth planet"), std::string::npos);
        EXPECT_NE(PageText.find("lakes of liquid methane"), std::string::npos);
        EXPECT_EQ(MediaCount, 0);
        EXPECT_EQ(RelatedCount, 0);
        EXPECT_FALSE(chapter().picbuf1.Visible);
        if (c.how == Damage::Picture) {
            ASSERT_EQ(told_.size(), 1u);
            EXPECT_EQ(told_[0], "The page element file " + shell::file_place(element_file) + " is damaged.");
            open_page("Jupiter");
            open_page("Saturn");  // told once
            EXPECT_EQ(told_.size(), 1u);
        } else {
            EXPECT_TRUE(told_.empty()) << told_.front();
        }
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// Jupiter's table element, stepped to with the picture bar's Next button, whose block cannot
// be read: its page is no page of the book, the chapter file of its page (Zoom on Planetary
// Data) removed, emptied or one line of 3 MB, its page's marker damaged or its block gone, or
// the element naming a page without a block. The pane shows nothing and the file at fault is
// named as a damaged page element file is, once: the chapter file of the page the element
// names, or the element file when the book has no such page.
TEST_F(DamagedBookFiles, AnElementWhoseBlockCannotBeReadIsNamed) {
    enum class Where { ElementFile, BlockChapter, Chapter1 };
    struct Case {
        const char* name;
        std::function<void(const fs::path& element_file, const fs::path& block_chapter)> damage;
        Where named;
        const char* state;
    };
    auto rename_table = [this](const fs::path& element_file, const std::string& table) {
        std::string bytes = read_file(element_file.string());
        const size_t at = bytes.find("zoom on planetary data.tbl");
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 26, table);
        write_file(element_file.string(), bytes);
    };
    auto change_block = [this](const fs::path& block_chapter, const std::string& from,
                               const std::string& to) {
        std::string bytes = read_file(block_chapter.string());
        const size_t page = bytes.find("\"Zoom on Planetary Data\",");
        ASSERT_NE(page, std::string::npos);
        const size_t at = bytes.find(from, page);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, from.size(), to);
        write_file(block_chapter.string(), bytes);
    };
    const Case cases[] = {
        {"no such page",
         [&](const fs::path& e, const fs::path&) { rename_table(e, "zoom on no planets.tbl"); },
         Where::ElementFile, "damaged."},
        {"chapter file removed", [](const fs::path&, const fs::path& c) { fs::remove(c); },
         Where::BlockChapter, "missing."},
        {"chapter file emptied", [this](const fs::path&, const fs::path& c) { write_file(c.string(), ""); },
         Where::BlockChapter, "empty."},
        {"chapter file one line of 3 MB",
         [this](const fs::path&, const fs::path& c) {
             write_file(c.string(), std::string(3 << 20, 'x') + "\r\n");
         },
         Where::BlockChapter, "damaged."},
        {"marker damaged", [&](const fs::path&, const fs::path& c) { change_block(c, "[TABLE]", "[TABLx]"); },
         Where::BlockChapter, "damaged."},
        {"block gone",
         [&](const fs::path&, const fs::path& c) {
             std::string bytes = read_file(c.string());
             const size_t page = bytes.find("\"Zoom on Planetary Data\",");
             ASSERT_NE(page, std::string::npos);
             const size_t block = bytes.find("\r\n", page) + 2;
             bytes.replace(block, bytes.find("\r\n#\r\n", block) + 2 - block, "");
             write_file(c.string(), bytes);
         },
         Where::BlockChapter, "damaged."},
        {"a page without a block", [&](const fs::path& e, const fs::path&) { rename_table(e, "saturn.tbl"); },
         Where::Chapter1, "damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        start_with("noprint");
        const std::string element_file = DataDir + "\\data\\" + MAKE_ELEMENT_FILE_NAME("Jupiter");
        // The chapter file that holds the table's page.
        fs::path block_chapter;
        for (const auto& e : fs::directory_iterator(cd()))
            if (e.path().filename().string().starts_with("chap") &&
                read_file(e.path().string()).find("\"Zoom on Planetary Data\",") != std::string::npos)
                block_chapter = e.path();
        ASSERT_FALSE(block_chapter.empty());
        c.damage(rt::map_path(element_file), block_chapter);
        if (HasFatalFailure()) return;
        open_page("Jupiter");
        ASSERT_EQ(PageTitle, "Jupiter");
        ASSERT_GE(MediaCount, 2);
        ASSERT_TRUE(told_.empty()) << told_.front();
        auto& m = chapter();
        const int next = media::picbar_button_width() + 12;
        p().click("chapter.picbar", next, 5);
        p().pump();
        save(c.name);
        EXPECT_EQ(MediaIndex, 1);
        EXPECT_FALSE(m.picbuf1.Visible);
        EXPECT_EQ(BusyFlag, 0);
        const std::string named =
            c.named == Where::ElementFile    ? "The page element file " + shell::file_place(element_file)
            : c.named == Where::BlockChapter ? "The chapter file " + block_chapter.string()
                                             : "The chapter file " + (cd() / "chap1.inf").string();
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], named + " is " + c.state);
        // Jupiter again, and its table: told once.
        open_page("Saturn");
        open_page("Jupiter");
        EXPECT_TRUE(m.picbuf1.Visible);
        p().click("chapter.picbar", next, 5);
        p().pump();
        EXPECT_EQ(MediaIndex, 1);
        EXPECT_FALSE(m.picbuf1.Visible);
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// "1812" is a title of the book (record 0), not a record number: the index has 1328 records.
// Record numbers still open their records, and a start page that is in no record of the
// index leaves the contents screen in place.
TEST_F(DamagedBookFiles, ATitleThatReadsAsANumberOpensThatTitle) {
    prepare();
    start_with("noprint /p=\"1812\"");
    save("start_1812");
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(PageTitle, "1812");
    EXPECT_FALSE(on_contents_screen());
    open_page("Saturn");
    shell::open_poked_title("1812");
    p().advance(20);
    EXPECT_EQ(PageTitle, "1812");
    open_page("2");  // record 2
    EXPECT_EQ(PageTitle, "About the Encyclopedia");
    EXPECT_TRUE(told_.empty());

    prepare();
    start_with("noprint /p=\"Zzz No Such Title\"");
    save("start_no_such_title");
    EXPECT_TRUE(on_contents_screen());
    EXPECT_FALSE(shell::page_opened());
    EXPECT_TRUE(told_.empty());
}

// Media that cannot be had: a start film that is empty or not a film ends as a played one
// does, and the start goes on; a page sound that is in neither folder does not show as
// playing, and the player says it was not located, at the page and at the button.
TEST_F(DamagedBookFiles, UnplayableStartFilmsEndAndMissingSoundsAreTold) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "not a film" : "emptied");
        prepare();
        write_file((cd() / "movies" / "startupi.avi").string(),
                   text ? "These are words, not a film.\r\n" : "");
        bool ended_by_itself = false;
        p().on_modal("vidstart", [&](forms::Form& f) {
            p().advance(300);
            ended_by_itself = !f.loaded();
            if (f.loaded()) f.unload();
        });
        note_messages();
        told_.clear();
        ASSERT_TRUE(start_and_show("noprint"));
        EXPECT_TRUE(ended_by_itself);
        EXPECT_TRUE(on_contents_screen());
    }

    fs::remove(cd() / "sounds" / "chant.wav");
    ASSERT_EQ(SoundOn, 1);  // page sounds start with their page
    open_page("Gregorian Chant");
    save("missing_sound");
    const std::string told =
        "The sound file " + SoundDir + "chant.wav was not located, and could not be loaded.";
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], told);
    chapter_form& m = chapter();
    EXPECT_TRUE(m.playpausebut.Visible);
    EXPECT_EQ(m.playpausebut.Picture.get(), m.play.Picture.get());
    EXPECT_FALSE(m.Timer3.Enabled);
    p().click("chapter.playpausebut");
    p().advance(20);
    ASSERT_EQ(told_.size(), 2u);
    EXPECT_EQ(told_[1], told);
    EXPECT_EQ(m.playpausebut.Picture.get(), m.play.Picture.get());
    EXPECT_TRUE(p().unanswered().empty());
}

// ext.dat missing, emptied, one long line or without one key: the items whose captions it
// does not give keep their icons without captions, and nothing is told. Only an ext.dat of
// other bytes than text is named, once the menus are built.
TEST_F(DamagedBookFiles, OnlyAMenuCaptionFileOfOtherBytesIsNamed) {
    struct Case {
        const char* name;
        std::optional<Damage> how;  // none: the key prog1 taken out
        const char* state;          // the message's last word, "" for no message
    };
    const Case cases[] = {
        {"removed", Damage::Removed, ""},         {"emptied", Damage::Emptied, ""},
        {"long line", Damage::LongLine, ""},      {"no prog1", std::nullopt, ""},
        {"picture", Damage::Picture, "damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        const std::string ext = (program() / "ext.dat").string();
        if (c.how) {
            damage(ext, *c.how);
        } else {
            std::string text = read_file(ext);
            const size_t at = text.find("prog1=");
            ASSERT_NE(at, std::string::npos);
            text.erase(at, text.find('\n', at) + 1 - at);
            write_file(ext, text);
        }
        start_with("noprint");
        save(std::string("menus_") + c.name);
        ASSERT_TRUE(chapter().MnuClass);
        EXPECT_EQ(Prog1Caption, "");
        if (*c.state) {
            ASSERT_EQ(told_.size(), 1u);
            EXPECT_EQ(told_[0], "The menu caption file " + ext + " is " + c.state);
        } else {
            EXPECT_TRUE(told_.empty()) << (told_.empty() ? "" : told_[0]);
            if (!c.how) EXPECT_EQ(Prog2Caption, "Internet Update...");
        }
    }
}

// Saturn's page list (the section has 10 pages, Saturn is the 7th) removed, emptied, cut
// to its first five records, or given three records of another section: the list is named
// with what is wrong with it, once; the counter never counts fewer pages than the page
// shown; Next Page and Back go only where the list leads, else the reader stays on Saturn.
TEST_F(DamagedBookFiles, ADamagedPageListIsNamedAndLeadsNowhereElse) {
    struct Case {
        const char* name;
        std::optional<Damage> how;  // none: cut or lengthened by `records`
        int records;                // records kept (cut) or added from another section
        const char* state;
        int count;         // pages of the section afterwards
        const char* next;  // the title after Next Page
        const char* back;  // the title after Back from Saturn
    };
    const char* last_step = "You are already at the last step in this section!";
    const Case cases[] = {
        {"removed", Damage::Removed, 0, "missing.", 7, "Saturn", "Saturn"},
        {"emptied", Damage::Emptied, 0, "empty.", 7, "Saturn", "Saturn"},
        {"cut in half", std::nullopt, 5, "damaged.", 7, "Saturn", "Saturn"},
        {"three records more", std::nullopt, 13, "damaged.", 10, "Planetary Data", "Jupiter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        const std::string list = (program() / "c1s1n.idx").string();
        if (c.how) {
            damage(list, *c.how);
        } else if (c.records < 10) {
            write_file(list, read_file(list).substr(0, size_t(c.records) * 7));
        } else {
            write_file(list, read_file(list) + read_file((program() / "c1s2n.idx").string()).substr(0, 21));
        }
        start_with("noprint");
        open_page("Jupiter");
        open_page("Saturn");
        save(std::string("saturn_") + c.name);
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], "The page list " + list + " is " + c.state);
        EXPECT_EQ(PageTitle, "Saturn");
        EXPECT_EQ(CurrentPage, 7);
        EXPECT_EQ(PageCount, c.count);

        chapter().back_mousedown(1, 0, 0, 0);
        p().advance(20);
        EXPECT_EQ(PageTitle, c.back);
        EXPECT_EQ(told_.size(), 1u);
        open_page("Saturn");
        chapter().next_step_mousedown(1, 0, 0, 0);
        p().advance(20);
        EXPECT_EQ(PageTitle, c.next);
        if (std::string(c.next) == "Saturn") {
            ASSERT_EQ(told_.size(), 2u);
            EXPECT_EQ(told_[1], last_step);
        }
        EXPECT_EQ(CurrentChapter, 1);
        EXPECT_EQ(CurrentSection, 1);
        // The End button goes to the last page the section has.
        chapter().endd_mousedown(1, 0, 0, 0);
        p().advance(20);
        EXPECT_EQ(CurrentPage, c.count);
        EXPECT_EQ(CurrentChapter, 1);
        EXPECT_EQ(CurrentSection, 1);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// An item table of other bytes gives every item a book that is none; one with a few bytes
// flipped makes four articles pictures. Either way the search shows its count and names the
// table, for a word search and for a category.
TEST_F(DamagedBookFiles, ADamagedItemTableIsNamedWithTheSearchResult) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped bytes" : "picture");
        prepare();
        const std::string table = (program() / "holdp1.inf").string();
        std::string bytes = read_file(table);
        if (flipped) {
            // Among items 10, 20, 30 ... four articles (type 0) get type 1: one bit flipped.
            int flips = 0;
            for (size_t at = 40; at + 4 <= bytes.size() && flips < 4; at += 40)
                if (bytes[at] == 0 && bytes[at + 1] == 0) bytes[at] = 1, ++flips;
            ASSERT_EQ(flips, 4);
        } else {
            bytes = picture_bytes().substr(0, bytes.size());
        }
        write_file(table, bytes);
        start_with("noprint");
        chapter().search_mousedown(1, 0, 0, 0);
        p().advance(5);
        if (flipped) {
            p().click("itemsearch.search(1)");
            p().advance(5);
        } else {
            word_search("saturn");
        }
        save(flipped ? "articles" : "word_search");
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], "The item table " + table + " is damaged.");
    }
}

// The item table is checked against the title index once for both, not at every search; a
// title index rewritten while the program runs (as the indexing tool does) is checked again
// at the next search: one whose records give items other books names the item table.
TEST_F(DamagedBookFiles, ATitleIndexRewrittenAfterASearchIsCheckedAgain) {
    prepare();
    start_with("noprint");
    chapter().search_mousedown(1, 0, 0, 0);
    p().advance(5);
    word_search("saturn");
    word_search("jupiter");
    EXPECT_TRUE(told_.empty());
    // Every record's book moved on by one: each article now disagrees with its item.
    const std::string index = (program() / "encyc.inf").string();
    std::string bytes = read_file(index);
    for (size_t at = 0; at + 133 <= bytes.size(); at += 133) {
        const int book = std::atoi(bytes.substr(at + 113, 3).c_str());
        const std::string moved = std::to_string(book % 20 + 1);
        bytes.replace(at + 113, 3, std::string(3 - moved.size(), ' ') + moved);
    }
    write_file(index, bytes);
    word_search("saturn");
    save("rewritten_index");
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], "The item table " + (program() / "holdp1.inf").string() + " is damaged.");
}
