// The search window on the sample book: opening, collapsing and hiding it, its command
// channel, the category lists, word searches through the options dialog and direct ones,
// the title type-ahead and Go To, and the update-article lists.
#include <gtest/gtest.h>

#include <chrono>

#include "app/tests/viewer_fixture.h"
#include "menus/menus_state.h"
#include "platform/forms/tooltip.h"
#include "platform/runtime/text.h"
#include "search/itemsearch.h"
#include "search/result_records.h"
#include "search/search_state.h"
#include "search/string_search.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

class SearchWindow : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        ASSERT_TRUE(start_and_show());
        chapter().search_mousedown(1, 0, 0, 0);
        p().advance(5);
    }
    itemsearch_form& s() { return itemsearch(); }
    std::string caption() { return s().Label1(5).Caption; }
    // The title a result row shows (the part before ":(").
    std::string row_title(int32_t row) {
        const std::string text = s().ResultRowText.contains(row) ? s().ResultRowText(row) : std::string();
        return text.substr(0, text.find(":("));
    }
    // Runs a word search through the options dialog.
    void word_search(const std::string& p1, const std::string& p2 = {}, const std::string& p3 = {},
                     int join = 0, bool updates = false) {
        p().on_modal("string_search", [=, this](forms::Form& f) {
            auto& d = static_cast<string_search_form&>(f);
            p().advance(5);
            d.Text2.Text = p1;
            d.Text1.Text = p2;
            d.Text3.Text = p3;
            d.Combo1.ListIndex = join;
            d.Check3D1.Value = updates;
            d.Command1_Click();
        });
        s().request(SearchRequest::word_search);
    }
    std::string selected_title() {
        const int32_t row = s().SelectedPosition - (s().VScroll1.Value + 32500);
        return s().ResultRowText.contains(row) ? s().ResultRowText(row) : std::string("?");
    }
};

TEST_F(SearchWindow, OpensExpandedWithTheArticlesOfEveryBook) {
    ASSERT_EQ(SearchWindowOpen, 1);
    EXPECT_TRUE(s().Visible);
    EXPECT_TRUE(s().search(0).Visible);
    EXPECT_TRUE(s().button_pressed(1));
    EXPECT_EQ(caption(), "1296 Articles");
    EXPECT_EQ(s().result_count(), 1296);
    EXPECT_EQ(s().ResultRowText(0), "1812");
    EXPECT_EQ(s().SelectedPosition, -1);
    // The dialog background lies under the whole window: the back colour that the heading
    // service gives the form shows nowhere along its foot.
    const float tpp = TwipsPerPixel;
    const int left = int(s().Left / tpp), top = int(s().Top / tpp);
    const int width = int(s().Width / tpp), height = int(s().Height / tpp);
    for (int x = left + 4; x < left + width - 4; x += 8)
        EXPECT_NE(p().screen_pixel(x, top + height - 4), 0x80FFFFu) << x;
    p().save_screen((root_ / "search.png").string());
}

// Each category button lists the sample book's items of its kind, for the whole collection
// and for one book: the count in the result caption and the first row.
TEST_F(SearchWindow, ListsEachCategoryForAllBooksAndForOne) {
    struct Case {
        int16_t book_row;  // 0 the whole collection, 2 Earth Science
        int16_t button;
        const char* caption;
        const char* first;
    };
    const Case cases[] = {
        {0, 1, "1296 Articles", "1812"},
        {0, 2, "22 Photographs and Illustrations", "Comet (picture)"},
        {0, 3, "2 Movies and Animations", "Earth's Orbit (video)"},
        {0, 4, "6 Sounds", "1812 Overture Finale (sound)"},
        {0, 5, "38 Pictures, Movies, Tables, Graphs, and Sounds", "1812 Overture Finale (sound)"},
        {0, 6, "8 Charts and Tables", "Climate of Three Cities (chart)"},
        {2, 1, "26 Articles", "Climate of Three Cities"},
        {2, 2, "8 Photographs and Illustrations", "Glacier (picture)"},
        {2, 3, "1 Movies and Animations", "Waves (video)"},
        {2, 4, "0 Sounds", ""},
        {2, 5, "13 Pictures, Movies, Tables, Graphs, and Sounds", "Climate of Three Cities (chart)"},
        {2, 6, "4 Charts and Tables", "Climate of Three Cities (chart)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.book_row) + " " + std::to_string(c.button));
        s().DISPLAY_CHAPTER(c.book_row);
        EXPECT_EQ(s().FilterBook, c.book_row == 0 ? 0 : c.book_row + 1);
        p().click("itemsearch.search(" + std::to_string(c.button) + ")");
        p().advance(5);
        for (int16_t k = 1; k <= 6; ++k) EXPECT_EQ(s().button_pressed(k), k == c.button) << k;
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(row_title(0), c.first);
    }
}

TEST_F(SearchWindow, AnswersWordSearchesThroughTheDialog) {
    word_search("Planet");
    EXPECT_EQ(caption(), "18 Articles containing 'planet'.");
    EXPECT_EQ(s().FilterMediaType, -1);
    EXPECT_TRUE(s().button_pressed(0));
    EXPECT_EQ(s().SelectedPosition, 0);

    word_search("planet", "ring", "saturn", 1);
    EXPECT_EQ(caption(), "1 Articles containing 'planet' and 'ring' and 'saturn'.");
    EXPECT_EQ(s().ResultRowText(0), "Saturn");

    word_search("planet", "ring", "saturn", 0);
    EXPECT_EQ(caption(), "24 Articles containing 'planet' or 'ring' or 'saturn'.");

    bool refused = false;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        refused = true;
        f.unload();
    });
    word_search("the");
    EXPECT_TRUE(refused);
    EXPECT_EQ(caption(), "0 Articles containing 'the'.");
    EXPECT_EQ(s().result_count(), 0);
}

TEST_F(SearchWindow, CancelKeepsTheListAndUpdateRows) {
    word_search("jupiter");
    const std::string before = caption();
    p().on_modal("string_search",
                 [](forms::Form& f) { static_cast<string_search_form&>(f).Command2_Click(); });
    s().request(SearchRequest::word_search);
    EXPECT_EQ(caption(), before);
    EXPECT_TRUE(SearchPhrase1.empty());
}

TEST_F(SearchWindow, SneakySearchRunsWithoutTheDialog) {
    SearchPhrase1 = "Jupiter";
    NavigationMode = "sneaky";
    s().request(SearchRequest::quick_search);
    NavigationMode = "";
    EXPECT_EQ(s().Label2.Caption.get(), "");
    EXPECT_EQ(caption(), "9 Articles containing 'jupiter'.");
    for (const std::string& form : p().unanswered()) EXPECT_NE(form, "string_search");
    s().search6_click();
    EXPECT_EQ(PageTitle, s().ResultRowText(0));
    // The page display marked the search word in the text it showed.
    EXPECT_NE(rt::InStr(1, PageText, "\\2\\BJupiter", rt::vbTextCompare), 0);
}

TEST_F(SearchWindow, TypeAheadFindsTitlesAndGoToOpensThem) {
    const std::string before = PageTitle;
    s().search6_click();  // no chosen row: nothing opens
    EXPECT_EQ(PageTitle, before);

    struct Case {
        const char* typed;
        const char* title;
    } cases[] = {{"sat", "Saturn"},
                 {"SATURN", "Saturn"},
                 {"the) four", "(The) Four Seasons"},
                 // Typed with its leading character, as the list shows it.
                 {"(The) Four Seasons", "(The) Four Seasons"},
                 {"(the) fo", "(The) Four Seasons"},
                 {"'Oum", "'Oumuamua"},
                 {"'", "1812"},
                 {"", "1812"},
                 {"zzzz", nullptr}};
    for (const Case& c : cases) {
        s().Text1.Text = c.typed;
        if (c.title) {
            EXPECT_EQ(selected_title(), c.title) << c.typed;
        }
    }
    EXPECT_EQ(s().SelectedPosition, s().result_count() - 1) << "past the last title: the last entry";

    s().Text1.Text = "sat";
    s().search6_click();
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(HighlightHits, 0);
}

// On a list of one page the typed title is selected on its own row, whichever row that is,
// and the line under the list describes that row.
TEST_F(SearchWindow, TypeAheadOnAShortListSelectsTheTypedRow) {
    word_search("jupiter");
    ASSERT_EQ(caption(), "9 Articles containing 'jupiter'.");
    struct Case {
        const char* typed;
        const char* title;
    } cases[] = {{"jupiter", "Jupiter"},
                 {"plan", "Planetary Data"},
                 {"sat", "Saturn"},
                 {"yearly", "Yearly Sky Fact File"},
                 {"f", "Finding Your Way Around"}};
    for (const Case& c : cases) {
        s().Text1.Text = c.typed;
        EXPECT_EQ(selected_title(), c.title) << c.typed;
    }
    s().Text1.Text = "Jupiter";
    EXPECT_EQ(s().infolabel.Caption.get(), "Astronomy \r\nArticle with 1 picture, 1 table");
}

TEST_F(SearchWindow, GoToAPictureOpensItsElement) {
    s().search_click(2);
    s().Text1.Text = "saturn";
    EXPECT_EQ(selected_title(), "Saturn (picture):(1");
    s().search6_click();
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(RequestedMediaIndex, 0);

    // Elements from 10 up: every digit after ":(" counts.
    for (const auto& [typed, element] : {std::pair<const char*, int>{"gallery m", 9}, {"gallery t", 11}}) {
        s().search_click(2);
        s().Text1.Text = typed;
        s().search6_click();
        EXPECT_EQ(PageTitle, "Zoom Gallery: Twelve Pictures") << typed;
        EXPECT_EQ(MediaIndex, element) << typed;
    }

    // A table listed by "Tables & Charts" opens the article whose element it is, which shows
    // the table beside its text.
    s().search_click(6);
    s().Text1.Text = "yearly t";
    EXPECT_EQ(selected_title(), "Yearly Tide Table (table):(1");
    s().search6_click();
    EXPECT_EQ(PageTitle, "Yearly Tide Table");
    EXPECT_EQ(PictureFile, "zoom on tides of the year.tbl");
    EXPECT_EQ(ChartBlock.rfind("[TABLE]", 0), 0u);
}

TEST_F(SearchWindow, CollapsesHidesAndComesBackThroughTheChannel) {
    const float full = s().Height;
    s().request(SearchRequest::collapse);
    EXPECT_FALSE(s().search(0).Visible);
    EXPECT_LT(s().Height.get(), full);
    EXPECT_EQ(s().Label2.Caption.get(), "");
    s().max_Click();
    EXPECT_FALSE(s().Visible);
    EXPECT_EQ(SearchWindowOpen, 1);

    s().request(SearchRequest::go_to_page);
    EXPECT_TRUE(s().Visible);
    EXPECT_TRUE(s().search(0).Visible);
    EXPECT_EQ(s().Height.get(), full);
    EXPECT_TRUE(s().button_pressed(1));

    BusyFlag = -1;
    s().max_Click();
    EXPECT_TRUE(s().Visible) << "no hiding while a command runs";
    BusyFlag = 0;
}

TEST_F(SearchWindow, ListsAndSearchesTheUpdateArticles) {
    // Only this test's update articles: the sample book's own go first.
    for (const auto& e : fs::directory_iterator(root_ / "program"))
        if (e.path().extension() == ".w98") fs::remove(e.path());
    write_file((root_ / "program" / "a1.w98").string(),
               "\"Nile Delta Update\",1,0\r\nThe delta of the Nile.\r\n");
    write_file((root_ / "program" / "b2.w98").string(),
               "\"Lava Update\",1,0\r\nFresh lava" + std::string(9000, '.') + " and a nile mention.\r\n");
    write_file((root_ / "program" / "c3.w98").string(), std::string("\0\xff\x01binary", 9));
    s().DISPLAY_CHAPTER(31);
    EXPECT_EQ(s().FilterBook, 32);
    EXPECT_EQ(SearchUpdatesOnly, -1);
    EXPECT_EQ(caption(), "3 Articles");
    EXPECT_EQ(s().ResultRowText(0), "Nile Delta Update");
    EXPECT_FALSE(s().Text1.Enabled);
    s().search_click(2);
    EXPECT_EQ(caption(), "0 Photographs and Illustrations");
    EXPECT_EQ(s().VScroll1.Tag.get(), "0");

    word_search("NILE", "", "", 0, true);
    EXPECT_EQ(caption(), "2 Articles containing 'NILE'.");
    word_search("nile", "lava", "", 1, true);
    EXPECT_EQ(caption(), "1 Articles containing 'nile'  and  'lava'.");
    EXPECT_EQ(s().ResultRowText(0), "Lava Update");

    // Cancel after an update list keeps it an update list.
    p().on_modal("string_search",
                 [](forms::Form& f) { static_cast<string_search_form&>(f).Command2_Click(); });
    s().request(SearchRequest::word_search);
    EXPECT_EQ(SearchUpdatesOnly, -1);
    s().LastScrollValue = -1;
    s().VScroll1_Change();
    EXPECT_EQ(s().ResultRowText(0), "Lava Update");
    ContentsNames(31, 0) = "Editorial and Internet Updates";
    s().search6_click();
    EXPECT_EQ(CurrentChapter, 32);
    EXPECT_EQ(CurrentSection, 1);
}

TEST_F(SearchWindow, PainterTakesPositionsPastThirtyThousandFromTheHighArray) {
    SearchResultsHigh.ReDim(0, 40);
    for (int32_t i = 0; i < 30000; ++i) SearchResults(i) = 1;    // "1812 Overture Finale (sound)"
    for (int32_t i = 0; i <= 40; ++i) SearchResultsHigh(i) = 2;  // "About the Encyclopedia"
    s().ListMode = "array";
    s().VScroll1.Tag = "30040";
    s().VScroll1.Max = static_cast<int16_t>(30040 - s().VScroll1.LargeChange - 32501);
    BusyFlag = -1;
    s().VScroll1.Value = 29999 - 32500;
    BusyFlag = 0;
    s().LastScrollValue = -1;
    s().VScroll1_Change();
    EXPECT_EQ(s().ResultRowText(0), "1812 Overture Finale (sound):(1");
    EXPECT_EQ(s().ResultRowText(1), "About the Encyclopedia");
    s().Picture1_MouseDown(1, 0, 0, float(s().Picture1.ScaleHeight / (s().VScroll1.LargeChange + 1) * 1.5));
    EXPECT_EQ(s().SelectedPosition, 30000);
    EXPECT_EQ(CurrentTopicNumber, 2);
}

TEST_F(SearchWindow, GoToReadsEveryDigitOfTheElementNumber) {
    s().search_click(2);
    s().Text1.Text = "saturn";
    const int32_t row = s().SelectedPosition - (s().VScroll1.Value + 32500);
    for (const auto& [text, index] :
         {std::pair<const char*, int>{"Twelve:(12", 11}, {"Ten:(10/12)", 9}, {"One:(1", 0}, {"None", 0}}) {
        s().ResultRowText(row) = text;
        s().LastScrollValue = s().VScroll1.Value.get();
        RequestedMediaIndex = -5;
        // While a render runs the page request is parked, so the element asked for stays.
        RenderState = -1;
        s().search6_click();
        RenderState = 0;
        PendingTopic.clear();
        EXPECT_EQ(RequestedMediaIndex, index) << text;
    }
}

TEST_F(SearchWindow, ListsOnlyItemsTheTitleIndexHolds) {
    const std::string index = read_file((root_ / "program" / "encyc.inf").string());
    write_file((root_ / "program" / "encyc.inf").string(), index.substr(0, 10 * 133));
    s().search_click(1);
    EXPECT_GT(s().result_count(), 0);
    EXPECT_LE(s().result_count(), 10);
    EXPECT_EQ(caption(), std::to_string(s().result_count()) + " Articles");
    write_file((root_ / "program" / "dindex.dat").string(), "");  // offsets past its end
    s().search_click(5);
    s().Text1.Text = "1812";
    EXPECT_EQ(selected_title(), "1812 Overture Finale (sound):(1");
}

TEST_F(SearchWindow, BookMenuChoiceFiltersTheListAndUnloadForgetsTheQuery) {
    s().search_click(2);
    ChapterMenuForSearch = -1;
    chapter().ItemClicked("Encyclopedia A-Z");
    EXPECT_EQ(s().FilterBook, 2);
    EXPECT_EQ(ChapterMenuForSearch, 0);
    EXPECT_TRUE(s().button_pressed(2)) << "the pressed category runs again";
    EXPECT_EQ(caption(), "0 Photographs and Illustrations");
    chapter().ItemClicked("Entire CD-ROM");
    EXPECT_EQ(s().FilterBook, 0);

    SearchPhrase1 = "lava";
    HighlightHits = -1;
    s().unload();
    EXPECT_EQ(SearchWindowOpen, 0);
    EXPECT_EQ(SearchPhrase1, "");
    EXPECT_EQ(HighlightHits, 0);
}

TEST_F(SearchWindow, PointingShowsTipsAndDescribesTheRow) {
    s().search_click(2);
    const float rowH = s().Picture1.ScaleHeight / (s().VScroll1.LargeChange + 1);
    s().Picture1_MouseMove(0, 0, 10 * 15, rowH / 2);
    EXPECT_FALSE(s().Picture1.ToolTipText.get().empty());
    EXPECT_EQ(s().iconholder.Tag.get(), "0");
    s().Picture1_MouseMove(0, 0, 100 * 15, rowH / 2);
    EXPECT_EQ(s().iconholder.Tag.get(), "");
    s().Picture1_MouseDown(2, 0, 100 * 15, rowH / 2);
    EXPECT_EQ(s().SelectedPosition, 0);
    EXPECT_NE(s().infolabel.Caption.get().find("Picture"), std::string::npos) << s().infolabel.Caption.get();
    const std::string info = s().infolabel.Caption;
    s().Picture1_MouseDown(1, 0, 0, rowH * (s().VScroll1.LargeChange + 0.5f) + 100000);
    EXPECT_EQ(s().infolabel.Caption.get(), info) << "below the last row nothing changes";
}

TEST_F(SearchWindow, ButtonsIconsAndRowsShowTheirTipsWhenThePointerRests) {
    // From the main window's Print button, whose tip the main window draws in its strip, to
    // a category button: the strip goes, the button's own tip shows after the rest.
    p().move_to("chapter.sound", 130, 10);
    EXPECT_TRUE(chapter().helpbar.Visible);
    p().move_to("itemsearch.search(2)");
    EXPECT_FALSE(chapter().helpbar.Visible);
    p().advance(600);
    ASSERT_NE(forms::tooltip::window(), nullptr);
    EXPECT_EQ(forms::tooltip::text(), "Picture");

    s().search_click(2);
    p().pump();
    const int row_px = int(s().Picture1.ScaleHeight / (s().VScroll1.LargeChange + 1) / TwipsPerPixel);
    // The book's name over a row's icon, the row's title and media over its text.
    p().move_to("itemsearch.Picture1", 12, row_px / 2);
    p().advance(600);
    ASSERT_NE(forms::tooltip::window(), nullptr);
    const std::string book = forms::tooltip::text();
    EXPECT_EQ(book, s().Picture1.ToolTipText.get());
    EXPECT_TRUE(book.size() > 2 && book.front() == ' ' && book.back() == ' ') << book;
    p().move_to("itemsearch.Picture1", 120, row_px + row_px / 2);
    p().advance(600);
    ASSERT_NE(forms::tooltip::window(), nullptr);
    EXPECT_EQ(forms::tooltip::text(), s().Picture1.ToolTipText.get());
    EXPECT_EQ(forms::tooltip::text().rfind(" " + search::row_label(s().ResultRowText(1)) + " (", 0), 0u)
        << forms::tooltip::text();
    if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
        p().save_screen(std::string(keep) + "/search_row_tip.png");

    // The result caption's tip is its caption.
    p().move_to("itemsearch.Label1(5)");
    p().advance(600);
    EXPECT_EQ(forms::tooltip::text(), caption());
}

}  // namespace

TEST_F(SearchWindow, APageWithMediaFoldsTheWindowAndOneWithoutClearsThePicture) {
    GOTO_TOPIC("Saturn", 0);
    p().pump();
    EXPECT_FALSE(s().search(0).Visible);  // folded to its heading
    EXPECT_TRUE(s().Visible);

    s().min_click();  // unfolded again
    ASSERT_TRUE(s().search(0).Visible);
    GOTO_TOPIC("i.t.a.", 0);
    p().pump();
    EXPECT_TRUE(s().search(0).Visible);
    EXPECT_FALSE(chapter().picbuf1.Visible);
    EXPECT_EQ(LayoutCode, "c");
}

// The result list's rows are the title index's records as the file holds them when the list
// is drawn: a title rewritten in the file shows at the next listing.
TEST_F(SearchWindow, RowsShowTheTitleIndexFileAsItIsWhenListed) {
    const std::string path = (root_ / "program" / "encyc.inf").string();
    std::string index = read_file(path);
    const auto row_of = [&](int32_t topic) {
        return rt::RTrim(index.substr(static_cast<size_t>(topic) * 133, 99));
    };
    s().search_click(1);
    ASSERT_GT(s().result_count(), 3);
    const int32_t top = s().VScroll1.Value + 32500;
    for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(s().ResultRowText(r), row_of(search::result_at(top + r))) << r;

    const int32_t topic = search::result_at(top + 1);
    index.replace(static_cast<size_t>(topic) * 133, 14, "Renamed Title ");
    write_file(path, index);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    s().search_click(1);
    EXPECT_EQ(search::result_at(top + 1), topic);
    EXPECT_EQ(s().ResultRowText(1).rfind("Renamed Title ", 0), 0u) << s().ResultRowText(1);
    EXPECT_EQ(s().ResultRowText(1), row_of(topic));
}
