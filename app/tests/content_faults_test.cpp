// Damaged and missing content met on the reader's road: each is named to the reader once,
// in plain words that say which file it is, and the program goes on; a caption of some
// hundred thousand characters is cut for its strip as quickly as a short one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "menus/menus_state.h"
#include "platform/runtime/paths.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/picker.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

class ContentFaults : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        start_book();
    }
    // Every program message box from now on is answered with OK, its text noted in told_.
    void note_messages(int boxes = 4) {
        ViewerTest::note_messages(told_, boxes, [this] { save("message_" + std::to_string(told_.size())); });
    }
    // The messages that name this text.
    // The screen as a PNG, for people to look at, when TOLVAR_SHOW_SCREEN_DIR names a folder.
    void save(const std::string& name) {
        if (const char* dir = std::getenv("TOLVAR_SHOW_SCREEN_DIR"))
            p().save_screen(std::string(dir) + "/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name +
                            ".png");
    }
    fs::path cd() const { return root_ / "tolvar99"; }
    fs::path program() const { return root_ / "program"; }
    std::vector<std::string> told_;
};

// The element file of Saturn, the one picture page used below, and the caption of its
// first element replaced by a very long one.
TEST_F(ContentFaults, AVeryLongCaptionIsCutToItsStripAndThePageShows) {
    open_page("Saturn");
    const std::string element_file = rt::map_path(DataDir + "\\data\\" + ElementFileName);
    ASSERT_TRUE(fs::exists(element_file)) << element_file;
    std::string caption;
    while (caption.size() < 300000) caption += "Saturn & its rings seen from far away, ";
    write_file(element_file, "1\r\nsaturn.jpg,0,\"" + caption + "\"\r\n");
    open_page("Jupiter");
    open_page("Saturn");
    ASSERT_EQ(MediaItems(0, 2).size(), caption.size());
    save("page");
    auto& bar = chapter().picbar;
    ASSERT_TRUE(bar.Visible);
    // The strip holds the caption's beginning (its "&" doubled, as the strip writes it) and
    // "...", within its width.
    const std::string shown = bar.Text;
    ASSERT_GT(shown.size(), 10u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    std::string doubled;
    for (char ch : caption.substr(0, shown.size())) doubled += ch == '&' ? "&&" : std::string(1, ch);
    EXPECT_EQ(doubled.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << shown;
    EXPECT_LE(bar.TextWide, bar.Xresolution);
    int white = 0;
    for (int y = chapter().edit_text.Yresolution; y < bar.Yresolution; ++y)
        for (int x = 0; x < bar.Xresolution; ++x)
            white += bar.image().pixel_color(x, y) == COLORREF(0xFFFFFF);
    EXPECT_GT(white, 50) << "the caption is written into the strip";

    // The bar's caption button shows the whole caption in the caption window.
    chapter_form& m = chapter();
    const float tpp = static_cast<float>(TwipsPerPixel), x = (3 * media::picbar_button_width() + 12) * tpp;
    m.picbar_MouseMove(0, 0, x, 5 * tpp);
    m.picbar_MouseDown(1, 0, x, 5 * tpp);
    m.picbar_mouseup(1, 0, x, 5 * tpp);
    m.picbar_Click();
    p().advance(20);
    ASSERT_NE(CaptionWindowOpen, 0);
    EXPECT_TRUE(ccaption().Visible);
    EXPECT_EQ(MediaCaption.size(), caption.size());
    save("caption_window");
}

TEST_F(ContentFaults, AMissingChapterFileIsNamedOnce) {
    fs::remove(cd() / "chap1.inf");
    note_messages();
    open_page("Saturn");
    open_page("Jupiter");  // the same chapter: told already
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], "The chapter file " + (cd() / "chap1.inf").string() + " is missing.");
    EXPECT_TRUE(chapter().Visible);
}

// A dictionary file cut short, or its text made one line of 3 MB (every entry's offset then
// lies inside that line): the file is named when the dictionary is asked for, each time, and
// the window does not open, so no junk is listed as headwords; the fonts come back. The whole
// dictionary opens again once its file is mended.
TEST_F(ContentFaults, ADamagedDictionaryIsNamedAndNotListed) {
    struct Case {
        const char* name;
        const char* file;
        size_t keep;  // bytes kept of it; 0: one line of 3 MB in its place
    } cases[] = {{"index cut", "maindict.hw", 66 * 3 + 10},
                 {"text cut", "maindict.dat", 40},
                 {"text one line", "maindict.dat", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        start_book();
        const std::string font = TextFontName;
        const fs::path path = cd() / "diction" / c.file;
        const std::string whole = read_file(path.string());
        write_file(path.string(), c.keep ? whole.substr(0, c.keep) : std::string(3 << 20, 'x') + "\r\n");
        told_.clear();
        note_messages(2);
        int opened = 0;
        p().on_modal("Dictionary", [&](forms::Form& f) {
            ++opened;
            f.unload();
        });
        chapter().ItemClicked(Dict1Caption);
        save(std::string(c.name) + "_asked");
        chapter().ItemClicked(Dict1Caption);  // asked again: named again
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(told_.size(), 2u);
        EXPECT_EQ(told_[0], "The dictionary file " + path.string() + " is damaged.");
        EXPECT_EQ(told_[1], told_[0]);
        EXPECT_EQ(TextFontName, font);
        EXPECT_TRUE(p().unanswered().empty());
        write_file(path.string(), whole);
        chapter().ItemClicked(Dict1Caption);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(told_.size(), 2u);
    }
}

TEST_F(ContentFaults, ADamagedSearchIndexIsNamedWithItsResult) {
    // The head line of the pair "SA" loses its line end.
    const std::string index = (program() / "smlindex.kwi").string();
    std::string bytes = read_file(index);
    const size_t sa = 286 * ('S' - 'A') + 11 * ('A' - 'A');
    bytes[sa + 9] = 'x';
    write_file(index, bytes);
    chapter().search_mousedown(1, 0, 0, 0);
    p().advance(5);
    note_messages();
    word_search("saturn");
    EXPECT_EQ(itemsearch().Label1(5).Caption.get(), "0 Articles containing 'saturn'.");
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], "The search index " + index + " is damaged.");
}

TEST_F(ContentFaults, DamagedTourFilesAreNamedOnceAndLeftOut) {
    const fs::path tours = program() / "tours";
    write_file((tours / "broken.kvq").string(), std::string("\x00\x01garbage\r\n\xff\r\n", 14));
    write_file((tours / "cut.kvq").string(), "[" + ProgramTitle + "]\r\nauthor=x\r\n");
    write_file((tours / "other.kvq").string(), "[Another Book]\r\nauthor=x\r\nname=Elsewhere\r\n");
    note_messages();
    std::vector<std::string> listed;
    auto pick = [&] {
        listed.clear();
        p().on_modal("hgoto", [&](forms::Form& f) {
            auto& d = static_cast<hgoto_form&>(f);
            for (int i = 0; i < d.List1.ListCount; ++i) listed.push_back(d.List1.List(i));
            d.Command2_Click();
        });
        chapter().ItemClicked("Run a Tour...");
    };
    pick();
    EXPECT_EQ(listed, std::vector<std::string>{"Music Through the Ages"});
    ASSERT_EQ(told_.size(), 1u);
    // In the order the folder lists them.
    EXPECT_TRUE(told_[0] == "The tour files broken.kvq and cut.kvq in " + tours.string() + " are damaged." ||
                told_[0] == "The tour files cut.kvq and broken.kvq in " + tours.string() + " are damaged.")
        << told_[0];
    pick();  // told once
    EXPECT_EQ(told_.size(), 1u);
    EXPECT_EQ(listed, std::vector<std::string>{"Music Through the Ages"});
}

}  // namespace
