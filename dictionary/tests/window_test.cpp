// The dictionary window over small generated dictionaries: the index search, the list and its
// scroll range, selection, links, bad files and the error log.
#include "dictionary/tests/dictionary_fixture.h"

#include "dictionary/entry_format.h"
#include "dictionary/share_lib.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "textengine/textengine_state.h"

using namespace dictionary_test;

namespace {

const std::vector<std::string> kFruit = {
    "<hw>apple</hw> \\In.\\i a fruit.",  "<hw>banana</hw> \\In.\\i a fruit.",
    "<hw>cherry</hw> \\In.\\i a fruit.", "<hw>date</hw> \\In.\\i a fruit.",
    "<hw>fig</hw> \\In.\\i a fruit.",    "<hw>grape</hw> \\In.\\i a fruit.",
    "<hw>kiwi</hw> \\In.\\i a fruit.",   "<hw>lemon</hw> \\In.\\i a fruit.",
    "<hw>lime</hw> \\In.\\i a fruit.",   "<hw>mango</hw> \\In.\\i a fruit.",
    "<hw>melon</hw> \\In.\\i a fruit.",  "<hw>nectarine</hw> \\In.\\i a fruit.",
    "<hw>olive</hw> \\In.\\i a fruit.",  "<hw>orange</hw> \\In.\\i a fruit.",
    "<hw>papaya</hw> \\In.\\i a fruit.", "<hw>peach</hw> \\In.\\i a fruit.",
    "<hw>pear</hw> \\In.\\i a fruit.",   "<hw>plum</hw> \\In.\\i a fruit.",
    "<hw>quince</hw> \\In.\\i a fruit.", "<hw>raisin</hw> \\In.\\i a fruit.",
    "<hw>sloe</hw> \\In.\\i a fruit.",   "<hw>tangerine</hw> \\In.\\i a fruit.",
    "<hw>ugli</hw> \\In.\\i a fruit.",   "<hw>\\bz\\iest</hw> \\In.\\i peel.",
};

struct FindCase {
    std::string word;
    bool exact;
    int32_t expected;
};

TEST_F(DictionaryTest, FindEntryByTable) {
    write_set(kFruit);
    Dictionary_form& d = open();
    const int32_t n = int32_t(kFruit.size());
    ASSERT_EQ(d.EntryCount, n);
    const FindCase cases[] = {
        {"apple", false, 1},  {"apple", true, 1},   {"zest", false, n},
        {"zest", true, n},    {"a", false, 1},      {"a", true, 0},
        {"zzz", false, n},    {"zzz", true, 0},     {"coconut", false, 4},
        {"coconut", true, 0}, {"apple ", false, 2}, {"APPLE", false, 1},
        {"Lemon", true, 8},   {"", false, 1},       {std::string(10000, 'q'), false, 19},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(d.FIND_ENTRY(c.word, c.exact), c.expected) << "'" << c.word.substr(0, 20) << "'";
}

TEST_F(DictionaryTest, OpeningWithoutAWordShowsTheFirstEntry) {
    write_set(kFruit);
    Dictionary_form& d = open();
    EXPECT_EQ(d.SelectedRow, 0);
    EXPECT_EQ(d.TopEntry, 1);
    EXPECT_EQ(d.txtEntry.Text.get(), "apple");
    EXPECT_EQ(d.RawDefinition, "\\Bapple\\b \\In.\\i a fruit.");
    EXPECT_EQ(d.DefinitionText, "\\Bapple\\b \\In.\\i a fruit.\\p");  // not the main dictionary
    EXPECT_TRUE(d.picEntries.Visible);
    EXPECT_TRUE(d.closeit.Visible);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(TextFontName, "Arial");
}

TEST_F(DictionaryTest, AListShorterThanAPageShowsEachEntryInItsOwnRow) {
    write_set({"<hw>one</hw> first.", "<hw>three</hw> third.", "<hw>two</hw> second."});
    Dictionary_form& d = open();
    ASSERT_GT(d.RowsPerPage, 3);
    EXPECT_EQ(d.vscEntries.Min.get(), d.vscEntries.Max.get());
    EXPECT_EQ(d.TopEntry, 1);
    const char* keys[] = {"one", "three", "two"};
    for (int row = 0; row < 3; ++row) {
        click_row(d, row);
        EXPECT_EQ(d.txtEntry.Text.get(), keys[row]);
    }
    d.LookUpEntry("two", false);
    EXPECT_EQ(d.SelectedRow, 2);
    click_row(d, 5);  // below the last entry: nothing is read
    EXPECT_EQ(d.txtEntry.Text.get(), "");
    EXPECT_EQ(log_text(), "");
}

TEST_F(DictionaryTest, TheScrollRangeOfALargeIndex) {
    write_set(numbered_entries(40000));
    Dictionary_form& d = open();
    const int32_t n = 40000, r = d.RowsPerPage;
    EXPECT_TRUE(d.LargeIndex);
    EXPECT_EQ(d.vscEntries.Min.get(), -32768);
    EXPECT_EQ(d.vscEntries.Max.get(), n - r - 32769);
    struct {
        int32_t entry, value, top;
    } cases[] = {{1, -32768, 1},
                 {2, -32767, 2},
                 {32769, 0, 32769},
                 {n - r, n - r - 32769, n - r},
                 {n, n - r - 32769, n - r}};
    for (const auto& c : cases) {
        d.ScrollToEntry(c.entry);
        EXPECT_EQ(d.vscEntries.Value.get(), c.value) << c.entry;
        EXPECT_EQ(d.TopEntry, c.top) << c.entry;
    }
    d.LookUpEntry("w40000", false);  // on the last page: its own row there
    EXPECT_EQ(d.SelectedRow, r);
    EXPECT_EQ(d.txtEntry.Text.get(), "w40000");
}

TEST_F(DictionaryTest, TheScrollRangeOfASmallIndex) {
    write_set(numbered_entries(300));
    Dictionary_form& d = open();
    EXPECT_FALSE(d.LargeIndex);
    EXPECT_EQ(d.vscEntries.Min.get(), 1);
    EXPECT_EQ(d.vscEntries.Max.get(), 300 - d.RowsPerPage);
    d.ScrollToEntry(150);
    EXPECT_EQ(d.TopEntry, 150);
    d.ScrollToEntry(299);
    EXPECT_EQ(d.TopEntry, 300 - d.RowsPerPage);
}

TEST_F(DictionaryTest, TypingScrollsAndEnterOpensTheTypedWordsEntry) {
    write_set(kFruit);
    Dictionary_form& d = open();
    d.txtEntry.Text = "da";
    EXPECT_EQ(d.TopEntry, 4);  // date
    d.txtEntry.Text = "me";
    const int32_t top = 24 - d.RowsPerPage;
    EXPECT_EQ(d.TopEntry, top);  // melon lies on the last page, below its top row
    EXPECT_EQ(d.RawDefinition, "\\Bapple\\b \\In.\\i a fruit.");
    int16_t key = 13;
    d.txtEntry_KeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(d.txtEntry.Text.get(), "melon");
    EXPECT_EQ(d.SelectedRow, 11 - top);
    EXPECT_EQ(d.TopEntry, top);
    d.txtEntry.Text = "";
    EXPECT_EQ(d.TopEntry, 1);
}

// 99,999 headwords: more than the list's 16-bit scroll bar counts, so its values are spread
// over the whole list; every word opens its own entry, and the list reaches the last one.
TEST_F(DictionaryTest, AListLongerThanTheScrollBarListsAndOpensEveryEntry) {
    const int32_t n = 99999;
    write_set(numbered_entries(n));
    Dictionary_form& d = open();
    const int32_t r = d.RowsPerPage, last_top = n - r;
    EXPECT_EQ(d.vscEntries.Min.get(), -32768);
    EXPECT_EQ(d.vscEntries.Max.get(), 32767);
    auto word = [](int32_t i) {
        char w[16];
        std::snprintf(w, sizeof w, "w%05d", i);
        return std::string(w);
    };
    // Looked up by its word, each entry opens, in the top row or, on the last page, in its own.
    for (int32_t e : {1, 65536, 65537, 65551, 65552, 98303, 98304, 98320, last_top, last_top + 1, n}) {
        d.LookUpEntry(word(e), true);
        EXPECT_EQ(d.txtEntry.Text.get(), word(e));
        EXPECT_EQ(d.TopEntry, std::min(e, last_top)) << e;
        EXPECT_EQ(d.SelectedRow, e - std::min(e, last_top)) << e;
    }
    // The scroll bar's ends show the list's ends; a value between shows its share of the list.
    struct {
        int16_t value;
        int32_t top;
    } ends[] = {{-32768, 1}, {32767, last_top}, {0, 1 + int32_t(int64_t(32768) * (last_top - 1) / 65535)}};
    for (const auto& c : ends) {
        d.vscEntries.Value = c.value;
        EXPECT_EQ(d.TopEntry, c.top) << c.value;
    }
    // The arrows move the list by one row and the track by a page, and the thumb follows.
    forms::ScrollBar& bar = d.vscEntries;
    d.ScrollToEntry(70000);
    ASSERT_EQ(d.TopEntry, 70000);
    bar.step(1, false);
    EXPECT_EQ(d.TopEntry, 70001);
    bar.step(1, true);
    EXPECT_EQ(d.TopEntry, 70001 + r);
    bar.step(-1, false);
    EXPECT_EQ(d.TopEntry, 70000 + r);
    EXPECT_EQ(bar.Value.get(), d.scroll_value_for(70000 + r));
    d.ScrollToEntry(last_top - 2);
    bar.step(1, false);
    bar.step(1, false);
    EXPECT_EQ(d.TopEntry, last_top);
    click_row(d, r);
    EXPECT_EQ(d.txtEntry.Text.get(), word(n));
}

TEST_F(DictionaryTest, HeadwordCodesAreLeftOutOfTheList) {
    write_set(kFruit);
    Dictionary_form& d = open();
    d.LookUpEntry("zest", true);
    EXPECT_EQ(d.txtEntry.Text.get(), "zest");
    EXPECT_EQ(d.RawDefinition, "\\B\\bz\\iest\\b \\In.\\i peel.");
}

// A shown entry's raw text is its line with the headword tag made bold codes and its accents
// folded, as the plain steps make it, for tag ends inside, at the end of and past the line.
TEST_F(DictionaryTest, AShownEntrysRawTextByTable) {
    struct Case {
        std::string line;
        int16_t tag_end;
    };
    const std::string accented = " \x96 caf\xE9 " + std::string(20, 'x') + "na\xEFve \x97 \xC0 end.";
    const Case cases[] = {
        {"<hw>\xC9t\xE9</hw>" + accented, 8},
        {"<hw>hw</hw>", 7},
        {"<hw>x</hw>y", 6},
        {"<hw>", 0},
        {"<hw>word", 900},
        {"plain \xE0 line", 3},
        {"<hw>abc</hw>" + accented, 2},
    };
    std::string index, text;
    for (size_t i = 0; i < std::size(cases); ++i) {
        index += record(std::string(1, char('a' + i)), int32_t(text.size() + 1), cases[i].tag_end);
        text += cases[i].line + (i + 1 < std::size(cases) ? "\r\n" : "");
    }
    write_raw("test", index, text);
    Dictionary_form& d = open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string key(1, char('a' + i));
        std::string plain = cases[i].line;
        if (rt::Left(plain, 4) == "<hw>") {
            const int32_t tag = std::max<int32_t>(cases[i].tag_end, 5);
            plain = "\\B" + rt::Mid(plain, 5, tag - 5) + "\\b" + rt::Mid(plain, tag + 5);
        }
        d.LookUpEntry(key, true);
        EXPECT_EQ(d.txtEntry.Text.get(), key);
        EXPECT_EQ(d.RawDefinition, d.FoldAccents(plain)) << key;
    }
}

// The files stay open between look-ups; files written anew while the window is open are read
// afresh, and an entry text that changed in place is read anew too.
TEST_F(DictionaryTest, FilesChangedWhileTheWindowIsOpenAreReadAfresh) {
    write_set(kFruit);
    Dictionary_form& d = open();
    d.LookUpEntry("fig", true);
    EXPECT_EQ(d.RawDefinition, "\\Bfig\\b \\In.\\i a fruit.");
    write_set({"<hw>fig</hw> \\In.\\i a tree and its soft sweet fruit.", "<hw>yam</hw> \\In.\\i a tuber."});
    let_kept_files_age();
    d.LookUpEntry("yam", true);
    EXPECT_EQ(d.txtEntry.Text.get(), "yam");
    EXPECT_EQ(d.RawDefinition, "\\Byam\\b \\In.\\i a tuber.");
    d.LookUpEntry("fig", true);
    EXPECT_EQ(d.RawDefinition, "\\Bfig\\b \\In.\\i a tree and its soft sweet fruit.");
    const fs::path dat = root_ / "data" / "diction" / "test.dat";
    {
        std::fstream text(dat, std::ios::in | std::ios::out | std::ios::binary);
        text.seekp(0);
        text << "<hw>FIG";  // same length, same file
    }
    fs::last_write_time(dat, fs::last_write_time(dat) + std::chrono::seconds(2));
    let_kept_files_age();
    d.LookUpEntry("fig", true);
    EXPECT_EQ(d.RawDefinition, "\\BFIG\\b \\In.\\i a tree and its soft sweet fruit.");
    EXPECT_EQ(log_text(), "");
}

// Files cut short while the window is open: a look-up reads the window's copies or what is
// left of the files, never past their ends; once the copies have aged, what is left.
TEST_F(DictionaryTest, FilesCutShortWhileTheWindowIsOpenAreReadSafely) {
    write_set(numbered_entries(100));
    Dictionary_form& d = open();
    d.LookUpEntry("w00090", true);
    ASSERT_EQ(d.RawDefinition, "\\Bw00090\\b \\In.\\i entry 90.");
    const fs::path hw = root_ / "data" / "diction" / "test.hw", dat = root_ / "data" / "diction" / "test.dat";
    std::string text;
    {
        std::ifstream in(dat, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t ninth = text.find("<hw>w00009");
    ASSERT_NE(ninth, std::string::npos);
    fs::resize_file(hw, 10 * 66);  // records 1 to 10
    fs::resize_file(dat, ninth);   // the entries before the ninth
    for (const char* word : {"w00090", "w00009", "w00010", "w00005"}) d.LookUpEntry(word, true);
    EXPECT_EQ(d.RawDefinition, "\\Bw00005\\b \\In.\\i entry 5.");
    d.txtEntry.Text = "w0009";
    click_row(d, 0);

    let_kept_files_age();
    d.LookUpEntry("w00005", true);
    EXPECT_EQ(d.RawDefinition, "\\Bw00005\\b \\In.\\i entry 5.");
    for (const char* word : {"w00009", "w00010"}) {  // listed, but their entries are gone
        d.LookUpEntry(word, true);
        EXPECT_EQ(d.txtEntry.Text.get(), word);
        EXPECT_EQ(d.RawDefinition, "");
    }
    d.LookUpEntry("w00090", true);  // no longer listed
    EXPECT_EQ(d.TopEntry, 1);
    EXPECT_EQ(d.txtEntry.Text.get(), "");
    d.txtEntry.Text = "w0009";
    click_row(d, 0);
}

TEST_F(DictionaryTest, AnExactLookUpThatFailsResetsTheList) {
    write_set(numbered_entries(100));
    Dictionary_form& d = open();
    d.LookUpEntry("w00050", false);
    const std::string shown = d.RawDefinition;
    d.LookUpEntry("nothing", true);
    EXPECT_EQ(d.TopEntry, 1);
    EXPECT_EQ(d.txtEntry.Text.get(), "");
    EXPECT_EQ(d.RawDefinition, shown);
}

// After an exact look-up that finds nothing, the list shows its first page unselected, as
// printing it afresh shows it: from another page, and from the first page with a row selected.
TEST_F(DictionaryTest, AFailedExactLookUpLeavesTheListOnItsFirstPageUnselected) {
    write_set(numbered_entries(100));
    Dictionary_form& d = open();
    gdi::Surface* image = d.picEntries.persistent_surface();
    ASSERT_NE(image, nullptr);
    const auto pixels = [&] {
        image->flush();
        std::vector<uint32_t> all;
        for (int y = 0; y < image->height(); ++y)
            all.insert(all.end(), image->row(y), image->row(y) + image->width());
        return all;
    };
    struct {
        const char* shown;  // the word looked up before
        int row;            // the row then clicked
    } cases[] = {{"w00050", 2}, {"w00001", 3}};
    for (const auto& c : cases) {
        d.LookUpEntry(c.shown, true);
        click_row(d, c.row);
        ASSERT_EQ(d.SelectedRow, c.row);
        d.LookUpEntry("nothing", true);
        EXPECT_EQ(d.TopEntry, 1) << c.shown;
        EXPECT_EQ(d.SelectedRow, -1) << c.shown;
        const std::vector<uint32_t> shown = pixels();
        int32_t first = 1;
        d.GetMatch(first);
        EXPECT_TRUE(shown == pixels()) << c.shown;
    }
}

TEST_F(DictionaryTest, AnIndexThatTurnsUnreadableLeavesTheListOnEntryOne) {
    write_set(numbered_entries(100));
    Dictionary_form& d = open();
    d.txtEntry.Text = "w0005";
    EXPECT_EQ(d.TopEntry, 50);
    fs::remove(root_ / "data" / "diction" / "test.hw");
    let_kept_files_age();
    d.txtEntry.Text = "w0006";
    EXPECT_EQ(d.vscEntries.Value.get(), d.vscEntries.Min.get());
    EXPECT_EQ(d.TopEntry, 1);
    click_row(d, 0);
    int16_t key = 13;
    d.txtEntry_KeyPress(key);
    // The failures are logged (those of one second share one line, the last).
    EXPECT_NE(log_text().find("ShowDefinition (53: "), std::string::npos) << log_text();
}

// A definition with links; a click on a link looks up its cleaned words.
TEST_F(DictionaryTest, LinkClicksLookUpTheCleanedWord) {
    write_set({"<hw>cat</hw> see \\J(dog 12,\\j here.", "<hw>dog</hw> a dog.", "<hw>emu</hw> an emu."});
    Dictionary_form& d = open();
    d.LookUpEntry("cat", false);
    const rt::Array<LinkAreaRecord>& areas = d.pane.LinkAreas;
    ASSERT_TRUE(areas.contains(0));
    const LinkAreaRecord link = areas(0);
    ASSERT_EQ(link.LinkText, "(dog 12,");
    d.Picture1_MouseDown(1, 0, float(link.Left + 1), float(link.Top + 1));
    EXPECT_EQ(d.txtEntry.Text.get(), "dog");
    // The area keeps its own text: a second click looks up the same word.
    d.LookUpEntry("cat", false);
    d.Picture1_MouseDown(1, 0, float(link.Left + 1), float(link.Top + 1));
    d.Picture1_MouseDown(1, 0, float(link.Left + 1), float(link.Top + 1));
    EXPECT_EQ(d.txtEntry.Text.get(), "dog");
}

struct CleanCase {
    const char* link;
    const char* looked_up;  // the key shown afterwards
};

TEST_F(DictionaryTest, LinkTextsAreCleanedByTable) {
    write_set({"<hw>a 1</hw> x.", "<hw>dog</hw> x.", "<hw>dog)</hw> x.", "<hw>dog (x)</hw> x.",
               "<hw>eel</hw> x.", "<hw>zz</hw> x."});
    Dictionary_form& d = open();
    const CleanCase cases[] = {
        {"dog 12,", "dog"}, {"(dog)", "dog"}, {"dog)", "dog"},      {"dog (x)", "dog (x)"},
        {"'dog';", "dog"},  {"a 1", "a 1"},   {"\xC9\xC9L", "eel"},
    };
    for (const CleanCase& c : cases) {
        d.pane.LinkAreas.ReDim(0, 1);
        d.pane.LinkAreas(0) = LinkAreaRecord{10, 10, 100, 100, c.link, ""};
        d.Picture1_MouseDown(1, 0, 50, 50);
        EXPECT_EQ(d.txtEntry.Text.get(), c.looked_up) << c.link;
    }
}

// The window folds a shown entry as the table folds a word, with the accented letter, a dash
// and a sign that stays at every place of a long run of plain characters (runs shorter and
// longer than the 8 and 32 characters that are looked at together).
TEST_F(DictionaryTest, EntriesFoldAsTheTableFoldsWords) {
    write_set(kFruit);
    Dictionary_form& d = open();
    for (const char* odd : {"\xC9", "\x96", "\xD7", "\x80", "\xFF\xE6"})
        for (const size_t length : {size_t{20}, size_t{75}})
            for (size_t at = 0; at < length; ++at) {
                const std::string text = std::string(at, 'a') + odd + std::string(length - at, 'z');
                EXPECT_EQ(d.FoldAccents(text), dictionary::fold_accents(text)) << at;
            }
}

TEST_F(DictionaryTest, ClosingRestoresTheFontsAndEmptiesTheWord) {
    write_set(kFruit);
    DictionaryWord = "fig";
    Dictionary_form& d = open();
    EXPECT_EQ(d.txtEntry.Text.get(), "fig");
    d.closeit_Click();
    EXPECT_EQ(DictionaryWord, "");
    EXPECT_EQ(TextFontName, "Times New Roman");
    EXPECT_EQ(TextFontSize, 12);
}

TEST_F(DictionaryTest, AMissingFileClosesTheWindowWithItsMessage) {
    write_set(kFruit);
    fs::remove(root_ / "data" / "diction" / "test.dat");
    std::string message;
    program_->on_modal("amsgbox", [&](forms::Form& f) {
        message = f.find_control("Label1")
                      ? static_cast<forms::Label*>(f.find_control("Label1"))->Caption.get()
                      : std::string();
        f.unload();
    });
    show_dictionary();
    EXPECT_EQ(message, "test dictionary file not found.");
    EXPECT_EQ(TextFontName, "Times New Roman");
    EXPECT_EQ(forms::form_instance<Dictionary_form>(), nullptr);
}

// Damaged files: never a crash or a hang, the list and definition show what can be read.
TEST_F(DictionaryTest, DamagedFilesGivePlainResults) {
    const std::string text =
        "<hw>alpha</hw> first.\r\n<hw>beta</hw> second.\r\ngamma plain\n<hw>delta</hw> last";
    struct {
        const char* what;
        std::string index;
    } cases[] = {
        {"ragged length", record("alpha", 1, 10) + record("beta", 24, 9) + "xyz"},
        {"offset below 1", record("alpha", 0, 10) + record("beta", -5, 9)},
        {"offset past the text", record("alpha", 100000, 10) + record("beta", int32_t(text.size()) + 1, 9)},
        {"tag end 0 or past its line", record("alpha", 1, 0) + record("beta", 24, 900)},
        {"unsorted keys", record("zeta", 1, 10) + record("alpha", 24, 9) + record("mid", 48, 6)},
        {"empty index", ""},
        {"LF and no line end", record("gamma", 48, 6) + record("delta", 60, 10)},
    };
    for (const auto& c : cases) {
        write_raw("test", c.index, text);
        Dictionary_form& d = open();
        for (const char* w : {"alpha", "beta", "mid", "zzz", ""}) {
            d.txtEntry.Text = w;
            d.LookUpEntry(w, false);
            d.LookUpEntry(w, true);
        }
        for (int row = 0; row < 4; ++row) click_row(d, row);
        d.closeit_Click();
        forms::release<Dictionary_form>();
        SUCCEED() << c.what;
    }
}

TEST_F(DictionaryTest, AnEntryOverThirtyTwoKilobytesIsShown) {
    std::string big = "<hw>big</hw> \\In.\\i ";
    while (big.size() < 40000) big += "word \\Iesp.\\i ";
    write_set({big, "<hw>small</hw> x."}, "maindict");
    DictionaryName = "maindict";
    Dictionary_form& d = open();
    EXPECT_EQ(d.txtEntry.Text.get(), "big");
    EXPECT_GT(d.DefinitionText.size(), 32767u);
}

TEST_F(DictionaryTest, TwoErrorsInOneSecondLeaveTheLaterLine) {
    write_set(kFruit);
    Dictionary_form& d = open();
    rt::set_clock([] { return int64_t(1700000000000); });
    d.slWriteErrLog("GetMatch", 53);
    d.slWriteErrLog("ShowDefinition", 62);
    rt::reset_clock();
    std::string log = log_text();
    EXPECT_EQ(log.find("GetMatch"), std::string::npos);
    EXPECT_NE(log.find("ShowDefinition (62: "), std::string::npos);
    EXPECT_NE(log.find("[dd-mm hh:mm:ss=Module:Subroutine (Error: Description)]"), std::string::npos);
}

TEST_F(DictionaryTest, AnUnwritableLogIsSkipped) {
    write_set(kFruit);
    Dictionary_form& d = open();
    d.WinDir = "Q:\\nowhere\\";
    d.slWriteErrLog("GetMatch", 53);
    EXPECT_EQ(d.slFindReplace(std::string(40000, 'a') + "\\b", "\\b", "", false, false).size(), 40002u);
}

TEST_F(DictionaryTest, WinDirEndsInOneBackslash) {
    write_set(kFruit);
    Dictionary_form& d = open();
    ASSERT_FALSE(d.WinDir.empty());
    EXPECT_EQ(d.WinDir.back(), '\\');
    EXPECT_NE(d.WinDir.substr(d.WinDir.size() - 2), "\\\\");
    EXPECT_EQ(d.CrLf, "\r\n");
    EXPECT_TRUE(d.slExist(d.DictionaryFolder));
    EXPECT_FALSE(d.slExist(d.DictionaryFolder.substr(0, d.DictionaryFolder.size() - 1)));
}

}  // namespace

namespace {

TEST_F(DictionaryTest, ScrollingTheDefinitionDrawsTheLinesBelowAndTheirLinks) {
    std::string entry = "<hw>long</hw>";
    for (int i = 1; i <= 30; ++i) entry += " line " + std::to_string(i) + "\\p";
    entry += "see \\Jthe end\\j.";
    write_set({entry, "<hw>the end</hw> x."}, "nat_hist");
    DictionaryName = "nat_hist";
    Dictionary_form& d = open();
    ASSERT_TRUE(d.VScroll1.Visible);
    const rt::Array<LinkAreaRecord>& areas = d.pane.LinkAreas;
    ASSERT_TRUE(areas.contains(0));
    d.VScroll1.Value = d.VScroll1.Max;
    ASSERT_TRUE(areas.contains(0));
    EXPECT_EQ(areas(0).LinkText, "the end");
    EXPECT_LT(int(areas(0).Top), int(d.Picture1.ScaleHeight));  // now drawn in the pane
    d.Picture1_MouseDown(1, 0, float(areas(0).Left + 1), float(areas(0).Top + 1));
    EXPECT_EQ(d.txtEntry.Text.get(), "the end");
}

}  // namespace
