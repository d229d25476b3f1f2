#include "lib/book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/compile.h"
#include "lib/media.h"
#include "store_check.h"

namespace fs = std::filesystem;
using namespace bookc;
using bookc::testing::check_store;
using bookc::testing::header_at;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("bookc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

void put(const fs::path& p, const std::string& text) {
    write_file(p, text);
}

// A two-chapter book small enough to read in full.
fs::path small_source(const fs::path& dir) {
    put(dir / "book.txt",
        "product: Test Book\nprogram: testbk.exe\nchapter: Sky\nsection: Planets\nchapter: Sea\nsection: "
        "Waves\nsection: Fish\n");
    put(dir / "media.txt", "pics\\ring.jpg = planet 64x48 rings\nsounds\\beep.wav = tones A4:50\n");
    put(dir / "help.txt",
        "@@ 0 Contents\nFirst paragraph.\n\nSecond paragraph.\n@@ 530 Search\nType words.\n");
    put(dir / "articles/a.txt",
        "title: Saturn\nsection: Planets\npage: 1\nelement: ring.jpg | beep.wav | The \\Bringed\\b planet, "
        "with rings | Saturn's Rings\n"
        "related: Ch\xC3\xA2teau\n\nSaturn has rings. See [[Ch\xC3\xA2teau]].\n");
    put(dir / "articles/b.txt",
        "title: (The) Moon\nsection: Planets\npage: 2\n\nOur moon.\n\nSecond paragraph.\n");
    put(dir / "articles/c.txt",
        "title: Ch\xC3\xA2teau\nsection: Fish\npage: 1\n\nA castle by the sea, near [[the moon|The) "
        "Moon]].\n");
    return dir;
}

// A book of one chapter with one section, `media` its media.txt and `articles` its pages
// (file name, text).
void one_section_source(const fs::path& dir, const std::string& chapter, const std::string& section,
                        const std::string& media,
                        const std::vector<std::pair<std::string, std::string>>& articles) {
    put(dir / "book.txt",
        "product: Test Book\nprogram: testbk.exe\nchapter: " + chapter + "\nsection: " + section + "\n");
    put(dir / "media.txt", media);
    for (const auto& [name, text] : articles) put(dir / "articles" / name, text);
}

}  // namespace

TEST(CompileBook, WritesRecordsThatPointAtTheirPages) {
    TempDir tmp;
    Book book = load_book(small_source(tmp.path / "src"));
    CompileSummary summary = compile_book(book, tmp.path / "out");
    EXPECT_EQ(summary.articles, 3);
    EXPECT_EQ(summary.topics, 4);  // three pages and one media item

    auto index = check_store(tmp.path / "out", "testbk");
    std::vector<std::string> titles;
    for (const auto& r : index) titles.push_back(r.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Chateau", "Saturn", "Saturn's Rings:(1", "(The) Moon"}));

    const fs::path data = tmp.path / "out/cd/testbk";
    std::string chap1 = read_file(data / "chap1.inf");
    EXPECT_EQ(
        chap1,
        "1#\r\n1,0\r\n\"Saturn\",1,ring.jpg,a,beep.wav\r\nSaturn has rings. See \\JCh\xE2teau\\j.\r\n#\r\n"
        "\"(The) Moon\",2,0,a,0\r\nOur moon.\r\n\r\nSecond paragraph.\r\n#\r\n!,!,!,!,!\r\n");
    EXPECT_EQ(read_file(data / "chap2.inf").substr(0, 29), "1#\r\n1,0\r\n!,!,!,!,!\r\n2#\r\n1,0\r\n");
    EXPECT_EQ(header_at(chap1, index[1].offset), "\"Saturn\",1,ring.jpg,a,beep.wav");
    EXPECT_EQ(index[2].offset, index[1].offset);  // the media item opens its page

    EXPECT_EQ(read_file(disk_path(data / "data", make_element_file_name("Saturn"))),
              "1\r\nring.jpg,beep.wav,\"The \\Bringed\\b planet, with rings\"\r\n#Ch\xE2teau\r\n");
    EXPECT_FALSE(fs::exists(data / "data/T"));  // a page without elements or topics has no file
    EXPECT_TRUE(fs::exists(data / "pics/ring.jpg"));
    EXPECT_TRUE(fs::exists(data / "sounds/beep.wav"));

    EXPECT_EQ(
        read_file(tmp.path / "out/program/menu.dat"),
        "Test Book\r\ntestbk.exe\r\nTest Book\r\n#\r\n2\r\n\"Sky\", \"0\"\r\n1\r\n\"Planets\",\"0\"\r\n"
        "\"Sea\", "
        "\"0\"\r\n2\r\n\"Waves\",\"0\"\r\n\"Fish\",\"0\"\r\n#\r\n[sparts]\r\n1-1=2\r\n2-1=0\r\n2-2=1\r\n");
    EXPECT_EQ(read_file(data / "testbk.hlp"),
              "TOLVAR-HELP 1\r\n@@ 0 Contents\r\nFirst paragraph.\r\n\r\nSecond paragraph.\r\n@@ 530 "
              "Search\r\nType words.\r\n");
    EXPECT_EQ(read_file(tmp.path / "out/program/holdp1.inf"),
              std::string("\0\0\2\0\0\0\1\0\2\0\1\0\0\0\1\0", 16));
}

// A block page is listed among the charts and tables by a media item of its own, unless an
// element names it: the article around that element is then the table's entry.
TEST(CompileBook, ABlockPageNamedByAnElementIsListedThroughIt) {
    TempDir tmp;
    const fs::path src = tmp.path / "src";
    one_section_source(
        src, "Sea", "Waves", "",
        {{"a.txt",
          "title: Rivers\nsection: Waves\npage: 1\nelement: river figures.tbl | 0 | Lengths | Rivers "
          "(table)\n\n"
          "The longest rivers.\n"},
         {"b.txt", "title: River Figures\nsection: Waves\npage: 2\n\n[TABLE]\nA\tB\nNile\t6650\n"},
         {"c.txt", "title: Peaks\nsection: Waves\npage: 3\n\n[TABLE]\nA\tB\nEverest\t8849\n"}});
    // Nothing drawn: this test reads the records; the first one draws the pictures and bitmaps.
    compile_book(load_book(src), tmp.path / "out", {false, false});
    std::vector<std::string> titles;
    for (const auto& r : check_store(tmp.path / "out", "testbk")) titles.push_back(r.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Peaks", "Peaks (table):(1", "River Figures", "Rivers",
                                                "Rivers (table):(1"}));
}

TEST(CompileBook, APicturePageWithoutTextKeepsOneEmptyTextLine) {
    // Layout "e" with no text keeps an empty line, which the viewer shows as the picture
    // alone; any other page without text has no text line.
    TempDir tmp;
    const fs::path src = tmp.path / "src";
    one_section_source(
        src, "Sky", "Planets", "pics\\ring.jpg = planet 64x48 rings\n",
        {{"a.txt", "title: Alone\nsection: Planets\npage: 1\nlayout: e\nelement: ring.jpg | 0 | \n\n\n"},
         {"b.txt", "title: Beside\nsection: Planets\npage: 2\nelement: ring.jpg | 0 | \n"}});
    compile_book(load_book(src), tmp.path / "out", {false, false});
    EXPECT_EQ(read_file(tmp.path / "out/cd/testbk/chap1.inf"),
              "1#\r\n1,0\r\n\"Alone\",1,ring.jpg,e,0\r\n\r\n#\r\n\"Beside\",2,ring.jpg,a,0\r\n#\r\n"
              "!,!,!,!,!\r\n");
}

TEST(CompileBook, ReplacesItsOwnOutputButNoOtherFolder) {
    TempDir tmp;
    Book book = load_book(small_source(tmp.path / "src"));
    CompileOptions quick{false, false};
    compile_book(book, tmp.path / "out", quick);
    put(tmp.path / "out/program/stale.inf", "old");
    compile_book(book, tmp.path / "out", quick);
    EXPECT_FALSE(fs::exists(tmp.path / "out/program/stale.inf"));

    put(tmp.path / "other/keep.txt", "mine");
    EXPECT_THROW(compile_book(book, tmp.path / "other", quick), std::runtime_error);
    EXPECT_TRUE(fs::exists(tmp.path / "other/keep.txt"));
}

TEST(Validate, ReportsEachFault) {
    struct Case {
        std::string name, article, message;
    } cases[] = {
        {"broken link", "title: A\nsection: Planets\npage: 1\n\nSee [[Nowhere]].\n",
         "link to a title that is not in the book: Nowhere"},
        {"bracket title by its written name", "title: A\nsection: Planets\npage: 1\n\nSee [[(The) Moon]].\n",
         "not in the book: (The) Moon"},
        {"numeric target", "title: 1999\nsection: Planets\npage: 1\nrelated: 1999\n\nx\n", ""},
        {"hash line", "title: A\nsection: Planets\npage: 1\n\nOne\n#\nTwo\n", "cannot be \"#\""},
        {"a river in chapter 2", "title: A\nsection: Waves\npage: 1\n\nThe River Nile floods.\n",
         "chapter 2 cannot hold \"River \": the viewer shows it as \"R \""},
        {"a lake in chapter 2", "title: A\nsection: Fish\npage: 1\n\nLake Malawi.\n",
         "cannot hold \"Lake \""},
        {"duplicate title", "title: saturn\nsection: Planets\npage: 1\n\nx\n", "title used twice"},
        {"gap in pages", "title: A\nsection: Planets\npage: 4\n\nx\n", "without gaps"},
        {"missing picture", "title: A\nsection: Planets\npage: 1\nelement: none.jpg | 0 | x\n\nx\n",
         "picture not in media.txt"},
        {"quote in caption", "title: A\nsection: Planets\npage: 1\nelement: ring.jpg | 0 | say \"hi\"\n\nx\n",
         "double quote"},
        {"table page with topics", "title: A\nsection: Planets\npage: 1\nrelated: Saturn\n\n[TABLE]\na\tb\n",
         "table or chart page"},
        {"table page with an element",
         "title: A\nsection: Planets\npage: 1\nelement: a.tbl | 0 | x\n\n[TABLE]\na\tb\n",
         "table or chart page"},
        {"chart page naming another chart",
         "title: A\nsection: Planets\npage: 1\nelement: saturn.cht | 0 | x\n\n"
         "[CHART]\nheading=x\n",
         "table or chart page"},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        small_source(tmp.path);
        fs::remove(tmp.path / "articles/b.txt");
        fs::remove(tmp.path / "articles/c.txt");
        put(tmp.path / "articles/a.txt", "title: Saturn\nsection: Planets\npage: 2\n\nx\n");
        put(tmp.path / "articles/z.txt", c.article);
        std::vector<std::string> errors = validate(load_book(tmp.path));
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        if (c.message.empty()) {
            EXPECT_NE(all.find("not in the book: 1999"), std::string::npos) << c.name << ": " << all;
        } else {
            EXPECT_NE(all.find(c.message), std::string::npos) << c.name << ": " << all;
        }
    }
}

TEST(Validate, AChartPageMayNameItsOwnChart) {
    TempDir tmp;
    small_source(tmp.path);
    put(tmp.path / "articles/z.txt",
        "title: Rain Chart\nsection: Planets\npage: 3\nlayout: c\nelement: rain chart.cht | 0 | Rain\n\n"
        "[CHART]\nheading=Rain\nrowcnt=1\n");
    std::string all;
    for (const auto& e : validate(load_book(tmp.path))) all += e + "\n";
    EXPECT_EQ(all.find("table or chart page"), std::string::npos) << all;
}

TEST(Links, ExpandAndYieldTheirTargets) {
    EXPECT_EQ(expand_links("a [[Saturn]] b [[the ring|Saturn's Rings]]"),
              "a \\JSaturn\\j b \\Jthe ring\\KSaturn's Rings\\k\\j");
    EXPECT_EQ(link_targets("\\J\\BSat\\burn\\j and \\Jx \\KThe) Moon\\k\\j"),
              (std::vector<std::string>{"Saturn", "The) Moon"}));
}

TEST(Synthetic, ThirtyThousandArticlesFillBothItemTables) {
    TempDir tmp;
    const int n = 30010;
    CompileSummary s = compile_book(synthetic_book(n), tmp.path, {false, false});
    EXPECT_EQ(s.articles, n);
    EXPECT_EQ(s.topics, n);
    EXPECT_EQ(fs::file_size(tmp.path / "program/encyc.inf"), static_cast<uintmax_t>(n) * kTitleRecordSize);
    check_store(tmp.path, "tolvar99");
}

TEST(Riff, WaveAndAviChunkSizesAddUp) {
    std::string wav = encode_wav(render_tones({{440, 100}}, 8000), 8000);
    ASSERT_GE(wav.size(), 44u);
    auto u32 = [](const std::string& s, size_t at) {
        return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
               uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(wav, 4) + 8, wav.size());
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(wav, 40), 800u * 2);  // 100 ms at 8 kHz, 16-bit mono

    for (AviCodec codec : {AviCodec::Dib, AviCodec::Mjpeg}) {
        std::string avi = encode_avi(16, 8, 5, 3, codec, [](int i) {
            return Image(16, 8, {uint8_t(i * 80), 0, 0});
        });
        EXPECT_EQ(avi.substr(0, 4), "RIFF");
        EXPECT_EQ(avi.substr(8, 4), "AVI ");
        EXPECT_EQ(u32(avi, 4) + 8, avi.size());
        size_t idx = avi.find("idx1");
        ASSERT_NE(idx, std::string::npos);
        EXPECT_EQ(u32(avi, idx + 4), 3u * 16);
        size_t movi = avi.find("movi");
        // Each index entry's offset, counted from "movi", lands on its chunk id.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(avi.substr(movi + u32(avi, idx + 8 + 16 * k + 8), 4), avi.substr(idx + 8 + 16 * k, 4));
    }
}

// The "On this day" pages: every date of each year in its section, February 29 of a common
// year a page of its own that says so, the weekday and the day of the year right, and the
// events on their days.
TEST(OnThisDay, APageForEveryDateOfEachYear) {
    TempDir dir;
    put(dir.path / "book.txt",
        "product: T\nprogram: t.exe\nchapter: Days\nsection: Days of 1996\nsection: Days of 1997\n");
    put(dir.path / "articles" / "a.txt", "title: A\nsection: Days of 1996\npage: 367\n\nText.\n");
    put(dir.path / "on-this-day.txt",
        "year: 1996 | Days of 1996\nyear: 1997 | Days of 1997\n"
        "event: 1997-07-04 | A landing on [[Mars|A]].\n"
        "anniversary: 03-05 | 1770 | An old event, with a [[link|A]].\n");
    const Book book = load_book(dir.path);
    ASSERT_EQ(book.articles.size(), 1u + 2 * 366);
    auto page = [&](const std::string& title) -> const Article* {
        for (const Article& a : book.articles)
            if (a.title == title) return &a;
        return nullptr;
    };
    struct Case {
        const char* title;
        int section, page;
        const char* first_line;
    } cases[] = {
        {"January 1, 1996", 1, 1,
         "January 1, 1996 was a Monday, the 1st day of 1996; 365 days of the year were still to come."},
        {"February 29, 1996", 1, 60,
         "February 29, 1996 was a Thursday, the 60th day of 1996; 306 days of the year were still to come."},
        {"February 29, 1997", 2, 60,
         "1997 was not a leap year: its February had 28 days, and the day after \\JFebruary 28, 1997\\j was "
         "\\JMarch 1, 1997\\j."},
        {"March 5, 1997", 2, 65,
         "March 5, 1997 was a Wednesday, the 64th day of 1997; 301 days of the year were still to come."},
        {"December 30, 1997", 2, 365,
         "December 30, 1997 was a Tuesday, the 364th day of 1997; 1 day of the year was still to come."},
        {"December 31, 1997", 2, 366, "December 31, 1997 was a Wednesday, the last day of 1997."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Article* a = page(c.title);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->section, c.section);
        EXPECT_EQ(a->page, c.page);
        ASSERT_FALSE(a->lines.empty());
        EXPECT_EQ(a->lines[0], c.first_line);
    }
    const Article* landing = page("July 4, 1997");
    ASSERT_NE(landing, nullptr);
    EXPECT_NE(std::find(landing->lines.begin(), landing->lines.end(), "A landing on \\JMars\\KA\\k\\j."),
              landing->lines.end());
    for (const char* title : {"March 5, 1996", "March 5, 1997"}) {
        const Article* a = page(title);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(std::find(a->lines.begin(), a->lines.end(),
                            "\\B1770:\\b An old event, with a \\Jlink\\KA\\k\\j."),
                  a->lines.end());
    }
    // The same day of the other year, linked; February 29 of the common year links to the leap
    // year's only.
    EXPECT_EQ(page("March 5, 1997")->lines.back(), "The same day in \\JMarch 5, 1996\\j.");
    EXPECT_EQ(page("February 29, 1997")->lines.back(),
              "February 29 of a leap year: \\JFebruary 29, 1996\\j.");
    EXPECT_EQ(page("February 29, 1996")->lines.back(), page("February 29, 1996")->lines.front());
}
