// Invariants of the sample book that the program tests rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "lib/book.h"
#include "lib/chart_palette.h"
#include "store_check.h"

namespace fs = std::filesystem;
using namespace bookc;
using namespace bookc::testing;

namespace {

const fs::path kOut = TOLVAR_SAMPLEBOOK_DIR;
const fs::path kProgram = kOut / "program";
const fs::path kData = kOut / "cd" / "tolvar99";

struct Page {
    std::string header_title;
    std::vector<std::string> lines;
};

Page read_page(const std::string& chapter_file, long offset) {
    Page p;
    p.header_title = header_title(header_at(chapter_file, offset));
    size_t at = chapter_file.find("\r\n", offset - 1) + 2;
    for (;;) {
        size_t end = chapter_file.find("\r\n", at);
        std::string line = chapter_file.substr(at, end - at);
        if (line == "#" || end == std::string::npos) break;
        p.lines.push_back(line);
        at = end + 2;
    }
    return p;
}

struct SampleBook : ::testing::Test {
    static void SetUpTestSuite() {
        index = new std::vector<Record>(check_store(kOut, "tolvar99"));
        all_pages = new std::vector<Page>(read_pages());
    }
    static void TearDownTestSuite() {
        delete index;
        delete all_pages;
    }
    static std::vector<Record>* index;
    static std::vector<Page>* all_pages;

    static bool finds(const std::string& request) {
        std::string key = lcase(rtrim(fold_accents(request)));
        for (const Record& r : *index)
            if (title_sort_key(r.title) == key) return true;
        return false;
    }
    // Every page the index points at, once; each chapter file is read once.
    static std::vector<Page> read_pages() {
        std::vector<Page> out;
        std::set<std::pair<int, long>> seen;
        std::map<int, std::string> chapters;
        for (const Record& r : *index) {
            if (!seen.insert({r.chapter, r.offset}).second) continue;
            auto [at, added] = chapters.try_emplace(r.chapter);
            if (added) at->second = read_file(kData / ("chap" + std::to_string(r.chapter) + ".inf"));
            out.push_back(read_page(at->second, r.offset));
        }
        return out;
    }
    static const std::vector<Page>& pages() { return *all_pages; }
};
std::vector<Record>* SampleBook::index = nullptr;
std::vector<Page>* SampleBook::all_pages = nullptr;

}  // namespace

TEST_F(SampleBook, EveryLinkOpensATitle) {
    int links = 0;
    for (const Page& p : pages())
        for (const std::string& line : p.lines)
            for (const std::string& target : link_targets(line)) {
                ++links;
                EXPECT_TRUE(finds(target) || finds(strip_link_punctuation(target)) ||
                            link_opens_no_title(target))
                    << p.header_title << " links to " << target;
            }
    EXPECT_GT(links, 50);
}

TEST_F(SampleBook, EveryElementFileAndWhatItNamesExists) {
    int with_elements = 0;
    for (const Page& p : pages()) {
        fs::path file = disk_path(kData / "data", make_element_file_name(p.header_title));
        if (!fs::exists(file)) continue;
        ++with_elements;
        std::string text = read_file(file);
        size_t at = 0;
        int count = -1, seen = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << file;
            std::string line = text.substr(at, end - at);
            at = end + 2;
            if (line[0] == '#') {
                // The viewer drops a "football" topic and leaves "(atlas)" topics to its Atlas button.
                const std::string topic = line.substr(1);
                if (topic == "football" || topic.find("(atlas)") != std::string::npos) continue;
                EXPECT_TRUE(finds(topic)) << p.header_title << " relates to " << topic;
            } else if (count < 0) {
                count = std::stoi(line);
            } else {
                ++seen;
                std::string picture = line.substr(0, line.find(','));
                std::string media =
                    line.substr(picture.size() + 1, line.find(',', picture.size() + 1) - picture.size() - 1);
                if (picture.ends_with(".tbl") || picture.ends_with(".cht"))
                    EXPECT_TRUE(finds(picture.substr(0, picture.size() - 4))) << picture;
                else
                    EXPECT_TRUE(fs::exists(disk_path(kData / "pics", picture_path(picture)))) << picture;
                if (media.ends_with(".wav")) {
                    EXPECT_TRUE(fs::exists(kData / "sounds" / media)) << media;
                }
                if (media.ends_with(".avi")) {
                    EXPECT_TRUE(fs::exists(kData / "movies" / media)) << media;
                }
                EXPECT_EQ(line.back(), '"');
            }
        }
        if (count >= 0) {
            EXPECT_EQ(seen, count) << file;
        }
    }
    EXPECT_GT(with_elements, 40);
}

TEST_F(SampleBook, HoldsThePagesTheProgramTestsNeed) {
    std::set<std::string> titles;
    size_t longest = 0;
    bool table = false, chart = false;
    for (const Page& p : pages()) {
        titles.insert(p.header_title);
        size_t bytes = 0;
        for (const std::string& l : p.lines) {
            bytes += l.size() + 2;
            table |= l == "[TABLE]";
            chart |= l == "[CHART]";
        }
        longest = std::max(longest, bytes);
    }
    EXPECT_GT(longest, 32768u);
    EXPECT_TRUE(table);
    EXPECT_TRUE(chart);
    for (const char* t :
         {"'Oumuamua", "(The) Four Seasons", "1812", "Saint-Sa\xEBns, Camille", "C\xF4te d'Azur Observatory"})
        EXPECT_TRUE(titles.count(t)) << t;
    EXPECT_GE(titles.size(), 60u);
}

TEST_F(SampleBook, HelpFileHasEveryContextTheProgramOpens) {
    std::string help = read_file(kData / "tolvar99.hlp");
    EXPECT_TRUE(help.starts_with("TOLVAR-HELP 1\r\n"));
    for (int context : {0, 90, 140, 150, 210, 220, 240, 350, 530, 540, 1006, 1012})
        EXPECT_NE(help.find("\r\n@@ " + std::to_string(context) + " "), std::string::npos) << context;
}

TEST_F(SampleBook, ProgramAndDataFoldersHoldTheStartFiles) {
    for (const char* f :
         {"menu.dat", "holdp1.inf", "holdp2.inf", "startup.pcx", "dback256.bmp", "bback256.bmp", "dback.bmp",
          "bback.bmp", "dbar.bmp", "feet.bmp", "vidback.bmp", "message.wav", "8oolbar.bmp", "tbar.bmp",
          "contents.jpg", "mover.jpg", "mapdata.dat"})
        EXPECT_TRUE(fs::exists(kProgram / f)) << f;
    EXPECT_TRUE(fs::exists(kData / "movies/startupi.avi"));
    EXPECT_TRUE(read_file(kProgram / "menu.dat").starts_with("Tolvar Encyclopedia 99\r\ntolvar99.exe\r\n"));
    // Both depths of the dialog bitmap: 8-bit palettised and 24-bit.
    EXPECT_EQ(read_file(kProgram / "dback256.bmp")[28], 8);
    EXPECT_EQ(read_file(kProgram / "dback.bmp")[28], 24);
}

// Little-endian 32-bit field of a BMP header.
int32_t bmp_field(const std::string& bmp, size_t at) {
    return int32_t(uint8_t(bmp[at]) | uint8_t(bmp[at + 1]) << 8 | uint8_t(bmp[at + 2]) << 16 |
                   uint32_t(uint8_t(bmp[at + 3])) << 24);
}

TEST_F(SampleBook, DialogHeadingBarsAndThePaletteBitmaps) {
    struct Expect {
        const char* file;
        int width, height, bits;
    } files[] = {{"dbar2.bmp", 800, 21, 24},
                 {"dbar2256.bmp", 800, 21, 8},
                 {"dc.bmp", 16, 16, 8},
                 {"indeo.bmp", 55, 44, 8},  // one toolbar cell: the Create Project button face
                 // The wide picture bar has a caption row under its buttons; the pressed
                 // strip is the button row alone.
                 {"pbar8.bmp", 800, 44, 8},
                 {"pbar8d.bmp", 800, 22, 8},
                 {"pbar.bmp", 640, 22, 8}};
    for (const Expect& e : files) {
        SCOPED_TRACE(e.file);
        std::string bmp = read_file(kProgram / e.file);
        ASSERT_GE(bmp.size(), 54u);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(bmp_field(bmp, 18), e.width);
        EXPECT_EQ(std::abs(bmp_field(bmp, 22)), e.height);
        EXPECT_EQ(bmp[28], e.bits);
    }
    // dc.bmp's colour table is the palette of the book's palettised pictures, and its
    // pixels show each entry once.
    std::string dc = read_file(kProgram / "dc.bmp"), bar = read_file(kProgram / "dbar2256.bmp");
    size_t table = 14 + size_t(bmp_field(dc, 14)), bar_table = 14 + size_t(bmp_field(bar, 14));
    ASSERT_GE(dc.size(), table + 256 * 4 + 256);
    EXPECT_EQ(dc.substr(table, 256 * 4), bar.substr(bar_table, 256 * 4));
    std::set<uint8_t> used(dc.end() - 256, dc.end());
    EXPECT_EQ(used.size(), 256u);
    // indeo.bmp's colour table, realised as the screen palette at 256 colours, is the same
    // 256-entry table.
    std::string indeo = read_file(kProgram / "indeo.bmp");
    size_t indeo_table = 14 + size_t(bmp_field(indeo, 14));
    EXPECT_EQ(bmp_field(indeo, 46), 256);  // colours used: the full table
    ASSERT_GE(indeo.size(), indeo_table + 256 * 4);
    EXPECT_EQ(indeo.substr(indeo_table, 256 * 4), bar.substr(bar_table, 256 * 4));
}

TEST(ChartBarPalette, PixelsKeepTheirColourOffTheChartsEntries) {
    // A grey ramp and the picture bar's blues: every pixel stays near its colour, none on
    // an entry the charts take.
    Image img(256, 8);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 8; ++y)
            img.set(x, y,
                    y < 4 ? Rgb{uint8_t(x), uint8_t(x), uint8_t(x)} : Rgb{80, uint8_t(130 - x / 4), 200});
    const IndexedImage out = to_chart_bar_indexed(img);
    const std::set<int> chart_entries = {37, 40, 69, 83, 216, 244, 250, 251, 253, 254};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x) {
            const int i = out.index[size_t(y) * 256 + x];
            EXPECT_FALSE(chart_entries.count(i)) << x << "," << y;
            const Rgb want = img.at(x, y), got = out.palette[i];
            EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 90)
                << x << "," << y;
        }
}
