// The page display in the running program: pages opened by title, their text, media list,
// layout and position; paging past a section's end; notes; update texts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/element_file.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/loop_post.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/page_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class PageDisplay : public ViewerTest {
  protected:
    void open(const std::string& title) { open_page(title); }
};

}  // namespace

TEST_F(PageDisplay, APageOpenedByTitleHasItsTextMediaAndPosition) {
    start_book();
    open("Saturn");
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(PageHeading, "Saturn");
    EXPECT_EQ(PageText.rfind("\\HSaturn\\h\\b\\pSaturn is the sixth planet", 0), 0u) << PageText;
    EXPECT_NE(PageText.find("like \\JJupiter.\\j"), std::string::npos) << PageText;
    EXPECT_NE(PageText.find("\\p\\i\\BSee Also:\\b\\p\\JJupiter\\j\\p\\JOumuamua\\j\\p"), std::string::npos);
    EXPECT_EQ(LayoutCode, "c");
    EXPECT_EQ(MediaCount, 2);
    EXPECT_EQ(MediaItems(0, 0), "saturn.jpg");
    EXPECT_EQ(MediaItems(1, 0), "x\\satu0002.jpg");
    EXPECT_EQ(MediaItems(0, 2), "\\BSaturn\\b and its rings");
    EXPECT_EQ(RelatedCount, 2);
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(PageShowMode, 0);
    EXPECT_GT(CurrentTopicNumber, -1);
    EXPECT_EQ(VisitedPages(VisitedCount - 1), "Saturn");
    // ArticleOffset now points at the next page's header.
    std::string chap1 = read_file((root_ / "tolvar99" / "chap1.inf").string());
    ASSERT_GT(ArticleOffset, 1);
    EXPECT_EQ(chap1.substr(size_t(ArticleOffset - 1), 14), "\"Planetary Dat")
        << chap1.substr(size_t(ArticleOffset - 1), 30);
    // Layout "c": the text window docked in the main window's lower right corner.
    const float px = float(TwipsPerPixel);
    auto& ta = textarea();
    EXPECT_TRUE(ta.Visible);
    EXPECT_FLOAT_EQ(ta.Left + ta.Width, chapter().Left + chapter().ScaleWidth - 5 * px);
    EXPECT_FLOAT_EQ(ta.Top + ta.Height, chapter().Top + chapter().Height - 5 * px);
    p().save_screen((root_ / "saturn.png").string());
}

TEST_F(PageDisplay, PagingPastTheSectionsEndAsksAndPutsTheLastPageBack) {
    start_book();
    open("Comets");
    const rt::Long page = CurrentPage;
    for (const char* button : {"Command3D1", "command3"}) {
        std::string asked;
        p().on_modal("amsgbox", [&](forms::Form& f) {
            asked = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            p().advance(5);  // the box's buttons show
            p().click(std::string("amsgbox.") + button);
        });
        // The next page's header is the section's end marker.
        shell::send_command(shell::Command::show_page);
        EXPECT_EQ(asked, "This section is complete. Would you like to return to the contents?");
        EXPECT_EQ(PageTitle, "Comets");
        EXPECT_EQ(CurrentPage, page);
        EXPECT_EQ(BusyFlag, 0);
        EXPECT_EQ(SectionComplete, 1);
    }
    // After Yes the contents screen shows.
    EXPECT_TRUE(chapter().tcontents.Visible);
}

TEST_F(PageDisplay, NotesFromTheNoteFileAreShownWhateverTheirLength) {
    start_book();
    write_file(windows_file("tolvar99.uat"),
               "[USERTEXT]\r\n\"Saturn\"=Hi\r\n\"Comets\"=line one##line two\r\n");
    open("Saturn");
    EXPECT_EQ(NoteShown, 1);
    EXPECT_EQ(added_text().Text5.Text.get(), "Hi");
    EXPECT_EQ(chapter().edit_text.Tag.get(), "Hide Note");
    open("Comets");
    EXPECT_EQ(added_text().Text5.Text.get(), "line one\r\nline two");
    // A note longer than 9999 characters comes back whole.
    const std::string long_note(12000, 'n');
    write_file(windows_file("tolvar99.uat"), "[USERTEXT]\r\n\"Saturn\"=" + long_note + "\r\n");
    open("Saturn");
    EXPECT_EQ(added_text().Text5.Text.get(), long_note);
    open("Jupiter");
    EXPECT_EQ(NoteShown, 0);
    EXPECT_EQ(chapter().edit_text.Tag.get(), "Add Note");
}

// Saturn's picture bar, with its caption strip, lies in the main window's lower-left corner,
// where a page's note window goes: the note sits above it, so that a press on the bar's
// buttons (CAPT among them) or on the strip reaches them.
TEST_F(PageDisplay, ANoteLeavesThePictureBarAndItsCaptionStripUncovered) {
    start_book();
    write_file(windows_file("tolvar99.uat"), "[USERTEXT]\r\n\"Saturn\"=A note on the rings\r\n");
    open("Saturn");
    chapter_form& m = chapter();
    added_text_form& note = added_text();
    ASSERT_TRUE(note.Visible);
    ASSERT_TRUE(m.picbar.Visible);
    const float p = 15, inside_top = m.Top + m.Height - static_cast<float>(m.scale_height());
    const float bar_left = m.Left + m.picbar.Left, bar_top = inside_top + m.picbar.Top;
    ASSERT_LT(bar_left, note.Left + note.Width);  // the bar lies in the note's corner
    EXPECT_EQ(note.Left.get(), m.Left + 5 * p);
    EXPECT_EQ(note.Top + note.Height, bar_top - 5 * p);
    // Below the main window's bars.
    EXPECT_GE(note.Top.get(), inside_top + m.aheading.Height + m.sound.Height + m.panel3d5.Height);
}

TEST_F(PageDisplay, SearchWordsAreMarkedInTextAndCaptionOnce) {
    start_book();
    SearchPhrase1 = "rings";
    HighlightHits = -1;
    HighlightTerms.ReDim(0, 1);
    HighlightTerms(0) = "rings";
    open("Saturn");
    EXPECT_NE(PageText.find("bright \\2\\Brings\\c\\b,"), std::string::npos) << PageText;
    // A word that ends the caption is not marked; the first caption with a mark is shown.
    EXPECT_EQ(MediaItems(0, 2), "\\BSaturn\\b and its rings");
    EXPECT_EQ(MediaItems(1, 2), "The \\1\\Brings\\c\\b seen nearly edge on");
    EXPECT_EQ(MediaIndex, 1);
    EXPECT_EQ(HighlightHits, 0);
    open("Saturn");
    EXPECT_EQ(PageText.find("\\2\\B"), std::string::npos);
}

TEST_F(PageDisplay, UpdateTextIsAppendedAndAnEmptyFileIsNone) {
    start_book();
    open("Saturn");
    const std::string update = (root_ / "program" / (std::to_string(CurrentTopicNumber) + ".i98")).string();
    write_file(update, "\\BNew:\\b the\r\n bridge opened.\\p");
    open("Saturn");
    EXPECT_EQ(UpdateTextPresent, -1);
    EXPECT_NE(PageText.find("\\BUpdate Obtained from the Internet:\\b\\p\\p\\BNew:\\b the bridge opened.\\p"),
              std::string::npos);
    write_file(update, "");
    open("Saturn");
    EXPECT_EQ(UpdateTextPresent, 0);
    EXPECT_EQ(PageText.find("Update Obtained"), std::string::npos);
}

TEST_F(PageDisplay, ARequestedRowPastTheListShowsTheFirstElement) {
    start_book();
    RequestedMediaIndex = 40;
    open("Saturn");
    EXPECT_EQ(MediaIndex, 0);
    EXPECT_EQ(PictureFile, "saturn.jpg");
    EXPECT_EQ(RequestedMediaIndex, 0);
}

TEST_F(PageDisplay, RecentPagesKeepTheTitlesLeft) {
    start_book();
    open("Saturn");
    open("Comets");
    bool found = false;
    for (int i = 0; i < 100; ++i) found = found || RecentPages(i) == "Saturn";
    EXPECT_TRUE(found);
}

TEST(HistoryLists, AFullListDropsItsOldestEntry) {
    rt::Array<std::string> list;
    rt::Integer index = 0;
    for (int i = 0; i < 2005; ++i) add_history_key(list, index, "k" + std::to_string(i));
    EXPECT_EQ(index, 2001);
    EXPECT_EQ(list(2000), "k2004");
    EXPECT_EQ(list(0), "k4");
}

TEST_F(PageDisplay, UpdateArticlesInNameOrderThenTheSectionsEnd) {
    start_book();
    ASSERT_EQ(ContentsNames(31, 0), "Editorial and Internet Updates");
    const char* titles[] = {"Comet Seen Over the Desert", "New Moons of Saturn", "Lost Manuscript Found"};
    for (int n = 1; n <= 3; ++n) {
        CurrentChapter = 32;
        CurrentSection = 1;
        CurrentPage = n;
        open("");
        EXPECT_EQ(PageTitle, titles[n - 1]);
        EXPECT_EQ(PageCount, 7);
        EXPECT_EQ(CurrentTopicNumber, -1);
        EXPECT_EQ(LayoutCode, n == 1 ? "c" : "g");
    }
    CurrentPage = 1;
    open("");
    EXPECT_EQ(MediaCount, 1);
    EXPECT_EQ(MediaItems(0, 0), "comet.jpg");
    EXPECT_EQ(MediaItems(0, 2), "A bright comet over the dunes");
    EXPECT_NE(PageText.find("Observers in the desert saw"), std::string::npos);
    // ArticleOffset is the position after the article's "#" line, as on a chapter page.
    const std::string article = read_file((root_ / "program" / "ed1.w98").string());
    EXPECT_EQ(ArticleOffset, rt::Long(int32_t(article.find("\r\n#\r\n") + 6)));
    // The long one (over 8 KB) is read whole.
    CurrentPage = 5;
    open("");
    EXPECT_EQ(PageTitle, "Glacier Retreat Measured");
    EXPECT_NE(PageText.find("aurora borealis"), std::string::npos);
    // Page 8 puts page 7 back and asks.
    CurrentPage = 7;
    open("");
    const std::string last = PageTitle;
    p().on_modal("amsgbox", [&](forms::Form&) {
        p().advance(5);
        p().click("amsgbox.Command3D1");
    });
    CurrentPage = 8;
    open("");
    EXPECT_EQ(PageTitle, last);
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_EQ(SectionComplete, 1);
}

TEST_F(PageDisplay, AFieldCodedEntryWithItsContinuation) {
    start_book();
    open("Zoller, Anna");
    EXPECT_EQ(PageHeading, "Zoller, Anna - (1)");
    EXPECT_EQ(PageText.rfind("\\HZoller, Anna - (1)\\h\\b\\p\\BSex:\\b \\1\\IFemale\\i\\c\\p", 0), 0u)
        << PageText;
    EXPECT_NE(PageText.find("\\BPronunciation:\\b \\1\\Izoller\\i\\c\\b"), std::string::npos);
    EXPECT_NE(PageText.find("\\BLife:\\b \\1(1901\x97"
                            "1980)\\c"),
              std::string::npos)
        << PageText;
    EXPECT_NE(PageText.find("\\BArea:\\b  12 sq km"), std::string::npos);
    EXPECT_NE(PageText.find("\\BSee:\\b \\JZone of Costa Rica (atlas)\\j - \\JWorld Oceans Atlas\\j\\j"),
              std::string::npos);
    EXPECT_NE(PageText.find("A painter \xAE of \xBD mile long murals \x97 and of \\BPopulation:\\b (1990)"),
              std::string::npos)
        << PageText;
    EXPECT_EQ(PageText.find("hidden"), std::string::npos);
    EXPECT_EQ(CoordinateText1, "Sydney");
    EXPECT_EQ(CoordinateText2,
              "33\xB0S 151\xB0"
              "E");
    EXPECT_EQ(LayoutCode, "g");
    EXPECT_NE(PageText.find("\\BSee Also:\\b\\p\\JWorld Oceans Atlas\\j\\p\\JZebra Finch\\j\\p\\JZone of "
                            "Costa Rica (atlas)\\j\\p"),
              std::string::npos);
    // Layout "g": the text window spread over the page area.
    const float px = float(TwipsPerPixel);
    auto& ta = textarea();
    EXPECT_TRUE(ta.Visible);
    EXPECT_FLOAT_EQ(ta.Left, chapter().Left + 50 * px);
    EXPECT_FLOAT_EQ(ta.Width, chapter().ScaleWidth - 100 * px);
    p().save_screen((root_ / "zoller.png").string());
}

TEST_F(PageDisplay, AtlasPagesGetTheirMaskAndTheBar) {
    start_book();
    open("World Oceans Atlas");
    EXPECT_EQ(PageButtonMask, "1101111");  // "world": all but Government
    EXPECT_EQ(textarea().atlasbar.Tag.get(), "");
    EXPECT_EQ(AtlasLinkPresent, -1);
    open("Zone of the Indian Ocean (atlas)");
    EXPECT_EQ(PageButtonMask, "1001101");
    EXPECT_EQ(textarea().atlasbar.Tag.get(), "show");
    EXPECT_EQ(MediaItems(0, 2), "The Indian Ocean \x97 between Africa, Asia and Australia");
    open("Zone of Costa Rica (atlas)");
    EXPECT_EQ(PageButtonMask, "1111011");
    EXPECT_EQ(textarea().atlasbar.Tag.get(), "show");
    EXPECT_EQ(RelatedCount, 1);  // "football" is dropped
    open("Saturn");
    EXPECT_EQ(textarea().atlasbar.Tag.get(), "");
}

TEST_F(PageDisplay, APlaceholderPageGivesWayToItsUpdate) {
    start_book();
    open("Zebra Finch");
    EXPECT_EQ(UpdateTextPresent, -1);
    EXPECT_EQ(PageText.rfind("The zebra finch is a small bird of Australia.\\p", 0), 0u) << PageText;
    EXPECT_EQ(MediaCount, 3);
    open("Jupiter");  // its update file has 0 bytes
    EXPECT_EQ(UpdateTextPresent, 0);
}

TEST_F(PageDisplay, ModesOneAndFive) {
    start_book();
    open("Saturn");
    const int visited = VisitedCount;
    const rt::Long offset = ArticleOffset;
    PageShowMode = 5;
    open("Saturn");
    EXPECT_EQ(VisitedCount, visited);
    EXPECT_EQ(PageShowMode, 0);
    EXPECT_EQ(PageTitle, "Saturn");
    PageShowMode = 1;
    open("Jupiter");
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(PageHeading, "Jupiter");
    EXPECT_EQ(PageText.rfind("\\HJupiter\\h\\b\\p", 0), 0u);
    EXPECT_EQ(RelatedCount, 2);
    EXPECT_EQ(VisitedCount, visited);
    (void)offset;
}

TEST_F(PageDisplay, ATourAtASectionsEndLoopsOnOrStops) {
    start_book();
    open("Comets");
    TourRunning = 1;
    LoopDocumentary = -1;
    shell::send_command(shell::Command::show_page);
    p().advance(20);
    EXPECT_EQ(PageTitle, "Stars");
    EXPECT_EQ(CurrentSection, 2);
    EXPECT_EQ(BusyFlag, 0);
    open("Comets");
    LoopDocumentary = 0;
    shell::send_command(shell::Command::show_page);
    EXPECT_EQ(TourRunning, 0);
    EXPECT_TRUE(chapter().tcontents.Visible);
}

TEST_F(PageDisplay, DamagedContentNeverStopsTheDisplay) {
    start_book();
    open("Saturn");
    const rt::Long saturn_offset = SavedArticleOffset;
    // A binary update text and a binary note file.
    write_file((root_ / "program" / (std::to_string(CurrentTopicNumber) + ".i98")).string(),
               std::string("\0\x01\xff\r\n\x80", 6));
    write_file(windows_file("tolvar99.uat"), std::string("\0\xff[USERTEXT]\r\n\"Saturn\"=\x01\x02", 20));
    open("Saturn");
    EXPECT_EQ(UpdateTextPresent, -1);
    EXPECT_EQ(BusyFlag, 0);
    // An offset inside a line finds no header there: the display goes on.
    open("Saturn");
    ArticleOffset = rt::Long(ArticleOffset + 5);
    shell::send_command(shell::Command::show_page);
    EXPECT_EQ(BusyFlag, 0);
    // A page of a 100 KB line, a short header with an open quote, a page number that is no
    // number, and an element file whose count disagrees with its lines.
    const std::string chap = (root_ / "tolvar99" / "chap1.inf").string();
    std::string text = read_file(chap);
    const size_t at = text.find("\"Saturn\",");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"Open quote,x\r\n" + std::string(100000, 'a') + "\r\n#\r\n");
    write_file(chap, text);
    ArticleOffset = rt::Long(int32_t(at) + 1);
    CurrentPage = 4;
    shell::send_command(shell::Command::show_page);
    EXPECT_EQ(PageTitle, "Open quote,x");
    EXPECT_EQ(CurrentPage, 4);  // the page number read was no number
    EXPECT_GT(PageText.size(), 100000u);
    // A missing chapter file leaves the page as it was.
    fs::remove(chap);
    ArticleOffset = saturn_offset;
    shell::send_command(shell::Command::show_page);
    EXPECT_EQ(PageTitle, "Open quote,x");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(PageDisplay, AProjectPageShowsItsEntryAndTheProjectNote) {
    start_book();
    const std::string project = (root_ / "program" / "trip.prj").string();
    write_file(project, "[Notes]\r\n\"Saturn\"=Visited in May\r\n");
    ProjectFile = "D:\\program\\trip.prj";
    ProjectMode = -1;
    slide_show().found_list.AddItem("Saturn");
    ProjectPages(0) = "My trip: Saturn";
    slide_show().found_list.ListIndex = 0;
    open("Saturn");
    EXPECT_EQ(PageText, "\\HMy trip: Saturn\\hVisited in May\\p\\p");
    EXPECT_EQ(PageHeading, "My trip: Saturn");
    EXPECT_EQ(PageFooter, "");
    ProjectMode = 0;
}

TEST_F(PageDisplay, ATopicAskedForDuringTheRenderIsParkedAndOpenedAfter) {
    start_book();
    std::string parked;
    textengine::post_to_loop([&] {
        parked = "during the render";
        std::string t = "Comets";
        GOTO_TOPIC(t, 0);
        parked = PendingTopic;
    });
    open("Saturn");
    EXPECT_EQ(parked, "-Comets");
    EXPECT_EQ(PageTitle, "Comets");
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(PendingTopic.empty());
}

// A page without elements takes the picture pane, its shadows and its bar away; a picture
// page after it, opened or gone back to, shows its picture again with its bar.
TEST_F(PageDisplay, TheTextOnlyLayoutAndBackToAPicturePage) {
    start_book_on({1024, 768, 32, 15});
    chapter_form& m = chapter();
    auto pane_shows = [&] {
        return m.picbuf1.Visible && m.picbar.Visible && m.shape1.Visible && m.shape3.Visible &&
               m.picbuf1.Contents != 0;
    };
    open("Minerals");
    ASSERT_TRUE(pane_shows());
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "opened" : "back");
        m.next_step_mousedown(1, 0, 0, 0);
        p().advance(20);
        ASSERT_EQ(PageTitle, "Igneous Rocks");
        EXPECT_EQ(LayoutCode, "g");
        for (forms::Control* c : std::initializer_list<forms::Control*>{&m.picbuf1, &m.picbar, &m.shape1,
                                                                        &m.shape3, &m.Shape2, &m.Picture1})
            EXPECT_FALSE(c->Visible) << c->name();
        if (way == 0) {
            open("Minerals");
        } else {
            m.back_mousedown(1, 0, 0, 0);
            p().advance(20);
        }
        ASSERT_EQ(PageTitle, "Minerals");
        EXPECT_TRUE(pane_shows());
        EXPECT_EQ(ShownPictureFile, "crystals.jpg");
    }
}

// The picture toolbar strip is drawn afresh for each element: nothing of the page before
// (its counter, its caption) shows through the next page's caption.
TEST_F(PageDisplay, TheCaptionStripKeepsNothingOfThePageBefore) {
    start_book_on({1024, 768, 32, 15});
    chapter_form& m = chapter();
    open("Minerals");
    const std::vector<uint32_t> alone = pixels(m.picbar);
    open("Saturn");  // two pictures: a counter and a longer caption
    ASSERT_EQ(MediaCount, 2);
    ASSERT_NE(pixels(m.picbar), alone);
    open("Minerals");
    EXPECT_EQ(pixels(m.picbar), alone);
}

// A page whose header title is "!" but whose picture field names a picture is an ordinary
// page: it shows its header's picture whichever page was shown before it.
TEST_F(PageDisplay, APageTitledWithAnExclamationMarkDoesNotDependOnThePageBefore) {
    start_book();
    const std::string chap1 = (root_ / "tolvar99" / "chap1.inf").string();
    const rt::Long at = rt::Long(int32_t(read_file(chap1).size() + 1));
    write_file(chap1, read_file(chap1) + "\"!\",9,saturn.jpg,a,0\r\nA page of its own.\r\n#\r\n");
    // Its media list is Saturn's.
    const std::string elements =
        read_file(rt::map_path(DataDir + "\\data\\" + MAKE_ELEMENT_FILE_NAME("Saturn")));
    ASSERT_FALSE(elements.empty());
    write_file(rt::map_path(DataDir + "\\data\\" + MAKE_ELEMENT_FILE_NAME("!")), elements);
    auto show_it = [&] {
        CurrentChapter = 1;
        CurrentSection = 1;
        ArticleOffset = at;
        shell::send_command(shell::Command::show_page);
        p().advance(20);
        EXPECT_EQ(PageTitle, "!");
        EXPECT_EQ(CurrentPage, 9);
        // On the screen the pane holds a picture of many shades, beside the page's text.
        EXPECT_EQ(PictureFile, "saturn.jpg");
        EXPECT_TRUE(chapter().picbuf1.Visible);
        EXPECT_TRUE(textarea().Visible);
        EXPECT_NE(PageText.find("A page of its own."), std::string::npos);
        const POINT pane = p().screen_point(chapter().picbuf1, 0, 0);
        const std::vector<uint32_t> shown = p().screen_pixels({pane.x, pane.y, pane.x + 200, pane.y + 150});
        EXPECT_GT(std::set<uint32_t>(shown.begin(), shown.end()).size(), 10u);
        return std::make_tuple(std::string(LayoutCode), PageText, pixels(chapter().picbuf1), shown);
    };
    const auto first = show_it();
    // The picture is the one Saturn's own page shows.
    open("Saturn");
    ASSERT_EQ(PictureFile, "saturn.jpg");
    EXPECT_EQ(pixels(chapter().picbuf1), std::get<2>(first));
    for (const char* before : {"Igneous Rocks", "Saturn", "Planetary Data"}) {
        SCOPED_TRACE(before);
        open(before);
        EXPECT_EQ(show_it(), first);
    }
}

// Two update articles with a film each, the first's film on screen: the reader's Next takes it
// away before the second's text is drawn, and the second's film comes after the text. Before,
// the film of the article left played on beside the new text while it was laid out.
TEST_F(PageDisplay, AnArticlesFilmTakesTheFilmBeforeAwayBeforeTheTextIsDrawn) {
    start_book();
    // Sorted between "ed3.w98" and "Frost.w98": the articles 4 and 5.
    write_file((root_ / "program" / "film1.w98").string(),
               "\"Orbit Film Article\",4,0,An orbit,orbit.avi\r\nOne line of text.\r\n#\r\n");
    std::string long_text;
    for (int i = 0; i < 60; ++i) long_text += "A line of the second article's long text.\r\n";
    write_file((root_ / "program" / "film2.w98").string(),
               "\"Worlds Film Article\",5,0,Worlds,worlds.avi\r\n" + long_text + "#\r\n");
    CurrentChapter = 32;
    CurrentSection = 1;
    CurrentPage = 4;
    open("");
    ASSERT_EQ(PageTitle, "Orbit Film Article");
    chapter_form& m = chapter();
    ASSERT_TRUE(m.picture7.Visible);
    ASSERT_EQ(m.picture7.MciFileName.get(), MovieDir + "orbit.avi");
    const float tpp = static_cast<float>(TwipsPerPixel);
    const POINT film = p().screen_point(m.picture7, static_cast<int>(m.picture7.Width / tpp / 2),
                                        static_cast<int>(m.picture7.Height / tpp / 3));
    const uint32_t film_pixel = p().screen_pixel(film.x, film.y);

    // A look at the screen while the next article's text is laid out (its layout lets the
    // program's events run): the film window, and the screen where the film showed.
    struct Look {
        std::string title;
        bool film_shown = true;
        uint32_t pixel = 0;
    };
    std::optional<Look> during;
    int looks_left = 1000;
    std::function<void()> look = [&] {
        if (during || --looks_left < 0) return;
        if (textengine::facts().layouts_running == 0 || PageTitle == "Orbit Film Article") {
            user::post_from_thread(look);
            return;
        }
        during = Look{PageTitle, m.picture7.Visible, p().screen_pixel(film.x, film.y)};
    };
    user::post_from_thread(look);
    p().click("chapter.next_step");
    p().advance(20);
    ASSERT_TRUE(during) << "the text was laid out without letting events run";
    EXPECT_EQ(during->title, "Worlds Film Article");
    EXPECT_FALSE(during->film_shown);
    EXPECT_NE(during->pixel, film_pixel);
    // The article's own film, once its text is there.
    EXPECT_EQ(PageTitle, "Worlds Film Article");
    EXPECT_TRUE(m.picture7.Visible);
    EXPECT_EQ(m.picture7.MciFileName.get(), MovieDir + "worlds.avi");
}
