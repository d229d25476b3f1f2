// The article window in the running program on the sample book: its resize layout and
// size limits, rolling up and expanding, hiding the text, keys, the command box, presses
// on links and words, the pointer over the text and the atlas bar.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "dictionary/dictionary_state.h"
#include "media/media_state.h"
#include "platform/forms/screen.h"
#include "projects/projects_state.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

class ArticleWindow : public ViewerTest {
  protected:
    void start_book() {
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
        open("Saturn");
    }
    void open(const std::string& title) { open_page(title); }
    float px() const { return float(TwipsPerPixel); }
    // One link record over a box of the picture.
    void one_link(const std::string& text, const std::string& target = {}) {
        LinkAreas.ReDim(0, 0);
        LinkAreas(0).Left = 100;
        LinkAreas(0).Top = 100;
        LinkAreas(0).Right = 1000;
        LinkAreas(0).Bottom = 300;
        LinkAreas(0).LinkText = text;
        LinkAreas(0).Target = target;
    }
    // The text of the next message box; it is closed with its button.
    void catch_message(std::string& text) {
        p().on_modal("amsgbox", [this, &text](forms::Form& f) {
            auto& box = static_cast<shell::amsgbox_form&>(f);
            text = box.Label1.Caption;
            p().advance(5);
            p().key(0x0D);
        });
    }
};

TEST_F(ArticleWindow, SizesBelowTheMinimumsComeBack) {
    start_book();
    auto& ta = textarea();
    // TOLVAR_KEEP_SCREENS names a folder to look at the window in.
    if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
        p().save_screen(std::string(keep) + "/article.png");
    ASSERT_TRUE(ta.Visible);
    ta.Width = 100 * px();
    EXPECT_FLOAT_EQ(ta.Width, 265 * px());
    ta.Height = 40 * px();
    EXPECT_FLOAT_EQ(ta.Height, 150 * px());
    EXPECT_TRUE(ta.Visible);
    // The recorded place is the window's.
    EXPECT_EQ(TextAreaWidth, std::lround(ta.Width));
    EXPECT_EQ(TextAreaLeft, std::lround(ta.Left));
    EXPECT_EQ(TextAreaTop, std::lround(ta.Top));
}

TEST_F(ArticleWindow, AWindowTooWideGoesToTheExpandedRectangle) {
    start_book();
    auto& ta = textarea();
    auto& c = chapter();
    ta.Width = c.ScaleWidth;
    EXPECT_FLOAT_EQ(ta.Left, c.Left + 50 * px());
    EXPECT_FLOAT_EQ(ta.Width, c.ScaleWidth - 100 * px());
    EXPECT_FLOAT_EQ(ta.Height, c.ScaleHeight - c.sound.Height - c.aheading.Height - 75 * px());
}

TEST_F(ArticleWindow, HeadingButtonsStandAtTheRightEnd) {
    start_book();
    auto& ta = textarea();
    ta.Width = ta.Width + 10 * px();
    float w = ta.aheading.Width;
    EXPECT_FLOAT_EQ(ta.max.Left, w - 17 * px());
    EXPECT_FLOAT_EQ(ta.expand.Left, w - 35 * px());
    EXPECT_FLOAT_EQ(ta.min.Left, w - 53 * px());
}

TEST_F(ArticleWindow, RollsUpAndRestores) {
    start_book();
    LayoutCode = "b";
    auto& ta = textarea();
    float height = ta.Height;
    ta.min_click();
    EXPECT_EQ(ta.min.Tag.get(), std::to_string(std::lround(height)));
    EXPECT_FLOAT_EQ(ta.Height, ta.aheading.Height + 6 * px());
    EXPECT_FALSE(ta.expand.Visible);
    EXPECT_FALSE(ta.Picture1.Visible);
    auto& c = chapter();
    EXPECT_FLOAT_EQ(ta.Top, c.Top + c.Height - ta.Height - 2 * px());
    // A resize keeps it rolled up.
    ta.Text3.Text = std::string("resize");
    EXPECT_FLOAT_EQ(ta.Height, ta.aheading.Height + 6 * px());
    ta.min_click();
    EXPECT_EQ(ta.min.Tag.get(), "");
    EXPECT_FLOAT_EQ(ta.Height, height);
    EXPECT_TRUE(ta.expand.Visible);
    EXPECT_TRUE(ta.Picture1.Visible);
}

// A window rolled up on one page takes its layout size again on the next: the page after a
// picture page, and a text-only page after that, show their text.
TEST_F(ArticleWindow, ARolledUpWindowOpensAgainForTheNextPage) {
    start_book();
    auto& ta = textarea();
    auto& c = chapter();
    open("Minerals");
    p().click("textarea.min");
    ASSERT_FALSE(ta.min.Tag.get().empty());
    ASSERT_FLOAT_EQ(ta.Height, ta.aheading.Height + 6 * px());
    open("Saturn");
    EXPECT_EQ(ta.min.Tag.get(), "");
    EXPECT_FLOAT_EQ(ta.Height, float(TextAreaHeight));
    EXPECT_TRUE(ta.Picture1.Visible);
    EXPECT_TRUE(ta.expand.Visible);
    open("Igneous Rocks");
    ASSERT_EQ(LayoutCode, "g");
    EXPECT_FLOAT_EQ(ta.Height, c.ScaleHeight - c.sound.Height - c.aheading.Height - 75 * px());
    EXPECT_TRUE(ta.Visible);
    EXPECT_TRUE(ta.Picture1.Visible);
    // The text stands on screen: the text area's first lines are not all background.
    const POINT at = p().screen_point(ta.Picture1, 0, 0);
    const auto screen = p().screen();
    const uint32_t back = screen.at(at.x + 1, at.y + 1);
    int drawn = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) drawn += screen.at(at.x + x, at.y + y) != back;
    EXPECT_GT(drawn, 200);
}

TEST_F(ArticleWindow, ATagHoldingNoNumberRestoresToTheMinimum) {
    start_book();
    auto& ta = textarea();
    ta.min_click();
    ta.min.Tag = std::string("tall");
    ta.expand.Tag = std::string("x");
    ta.min_click();
    EXPECT_EQ(ta.min.Tag.get(), "");
    EXPECT_GE(ta.Height, 150 * px());
}

TEST_F(ArticleWindow, ExpandsAndCollapsesWithLayoutCode) {
    start_book();
    auto& ta = textarea();
    auto& c = chapter();
    ta.expand_Click();
    EXPECT_EQ(LayoutCode, "gg");
    EXPECT_FLOAT_EQ(ta.Left, c.Left + 50 * px());
    EXPECT_FLOAT_EQ(ta.Width, c.ScaleWidth - 100 * px());
    ta.expand_Click();
    EXPECT_EQ(LayoutCode, "gg");
    EXPECT_FLOAT_EQ(ta.Left + ta.Width, c.Left + c.Width - 5 * px());
    EXPECT_LE(ta.Height, c.ScaleHeight);
}

TEST_F(ArticleWindow, AltF4AndMaxHideTheText) {
    start_book();
    auto& ta = textarea();
    ASSERT_TRUE(ta.Visible);
    EXPECT_FALSE(ta.unload(forms::vbFormControlMenu));
    EXPECT_TRUE(ta.loaded());
    EXPECT_FALSE(ta.Visible);
    ta.max_Click();
    EXPECT_TRUE(ta.Visible);
    ta.max_Click();
    EXPECT_FALSE(ta.Visible);
}

TEST_F(ArticleWindow, TheCommandBox) {
    start_book();
    auto& ta = textarea();
    ta.Text3.Text = std::string("resizelater");
    EXPECT_EQ(ta.Text3.Text.get(), "resizelater");
    ta.VScroll1.Value = 0;
    ta.Text3.Text = std::string("scroll");
    EXPECT_EQ(ta.Text3.Text.get(), "");
    ta.Text3.Text = std::string("ret");
    EXPECT_EQ(ta.Text3.Text.get(), "");
    EXPECT_EQ(PageButtonMask, "");
    // While the editor is in use the words are the author's text.
    TextEditing = -1;
    ta.Text3.Text = std::string("scroll");
    EXPECT_EQ(ta.Text3.Text.get(), "scroll");
    TextEditing = 0;
}

TEST_F(ArticleWindow, ARequestParkedDuringTheRenderIsReplayedOnce) {
    start_book();
    auto& ta = textarea();
    PendingTopic = "-Zone of Costa Rica (atlas)";
    ParkedPage = CurrentPage;
    ParkedChapter = CurrentChapter;
    ParkedSection = CurrentSection;
    ta.Text3.Text = std::string("resize");
    p().advance(20);
    EXPECT_EQ(PendingTopic, "");
    EXPECT_EQ(PageTitle, "Zone of Costa Rica (atlas)");
}

TEST_F(ArticleWindow, AParkedContentsIsTakenUpOnce) {
    start_book();
    auto& ta = textarea();
    PendingTopic = "contents";
    ta.Text3.Text = std::string("resize");
    p().advance(20);
    EXPECT_EQ(PendingTopic, "");
    BusyFlag = -1;
    ta.Text3.Text = std::string("resize");
    EXPECT_EQ(BusyFlag, -1);
    BusyFlag = 0;
}

TEST_F(ArticleWindow, PageKeysReachTheMainWindow) {
    start_book();
    auto& ta = textarea();
    ta.SetFocus();
    int16_t key = 34;
    ta.Form_KeyDown(key, 0);
    p().pump();
    EXPECT_EQ(forms::Screen.ActiveForm.get(), &chapter());
}

TEST_F(ArticleWindow, ATitleLinkOpensItsPage) {
    start_book();
    one_link("(Jupiter),");
    textarea().Picture1_MouseDown(1, 0, 500, 200);
    p().advance(20);
    EXPECT_EQ(PageTitle, "Jupiter");
}

TEST_F(ArticleWindow, ALinkCleanedToNothingOpensNothing) {
    start_book();
    std::string before = PageTitle;
    one_link("()");
    textarea().Picture1_MouseDown(1, 0, 500, 200);
    p().advance(20);
    EXPECT_EQ(PageTitle, before);
}

TEST_F(ArticleWindow, AHiddenTargetReplacesTheText) {
    start_book();
    one_link("here", "Zone of Costa Rica (atlas)");
    textarea().Picture1_MouseDown(2, 0, 100, 300);  // edges included; any button
    p().advance(20);
    EXPECT_EQ(PageTitle, "Zone of Costa Rica (atlas)");
}

TEST_F(ArticleWindow, TheLinksOfTheSamplePageOpenWhatTheyName) {
    start_book();
    struct Case {
        const char* link;   // the start of the link's words on the page
        const char* opens;  // the title shown afterwards
    };
    // Punctuation inside the link is cleaned off; the long link opens its hidden target.
    const Case cases[] = {
        {"Saturn", "Saturn"},  {"(Jupiter)", "Jupiter"}, {"'Round", "'Round Midnight"},
        {"Comets.", "Comets"}, {"i.t.a.", "i.t.a."},     {"the story of how", "Telescopes"},
    };
    for (const Case& c : cases) {
        open("Finding Your Way Around");
        int found = -1;
        for (int i = LinkAreas.LBound(); i <= LinkAreas.UBound(); ++i)
            if (LinkAreas(i).LinkText.rfind(c.link, 0) == 0) found = i;
        ASSERT_GE(found, 0) << c.link;
        const LinkAreaRecord r = LinkAreas(found);
        textarea().Picture1_MouseDown(1, 0, float(r.Left + r.Right) / 2, float(r.Top + r.Bottom) / 2);
        p().advance(20);
        EXPECT_EQ(PageTitle, c.opens) << c.link;
        open("Saturn");
    }
}

class WebLinks : public ArticleWindow {
  protected:
    void SetUp() override {
        ArticleWindow::SetUp();
        bin_ = root_ / "bin";
        std::filesystem::create_directories(bin_);
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        ArticleWindow::TearDown();
    }
    // A stand-in browser opener that notes its arguments and exits with `code`.
    void fake_opener(int code) {
        auto path = bin_ / "xdg-open";
        std::ofstream(path) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << (root_ / "opened.txt").string()
                            << "'\nexit " << code << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string opened() {
        // The opener is a real process: wait for it in real time.
        for (int i = 0; i < 500 && !std::filesystem::exists(root_ / "opened.txt"); ++i) {
            p().advance(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return read_file((root_ / "opened.txt").string());
    }
    std::filesystem::path bin_;
    std::string old_path_;
};

TEST_F(WebLinks, ThePublishersSiteOpensAtOnce) {
    start_book();
    fake_opener(0);
    one_link("www.corvane.com");
    textarea().Picture1_MouseDown(1, 0, 500, 200);
    EXPECT_EQ(WebAddressesAllowed, -1);
    EXPECT_EQ(opened(), "http://www.corvane.com|");
    EXPECT_FALSE(std::filesystem::exists(windows_file("temp.url")));
}

TEST_F(WebLinks, AnotherSiteAsksFirst) {
    start_book();
    fake_opener(0);
    one_link("www.example.com/page");
    std::string question;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        question = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
        p().advance(5);
        p().click("amsgbox.Command3D1");  // No
    });
    textarea().Picture1_MouseDown(1, 0, 500, 200);
    EXPECT_NE(question.find("example.com"), std::string::npos);
    p().advance(50);
    EXPECT_FALSE(std::filesystem::exists(root_ / "opened.txt"));
    p().on_modal("amsgbox", [&](forms::Form&) {
        p().advance(5);
        p().click("amsgbox.command3");  // Yes
    });
    textarea().Picture1_MouseDown(1, 0, 500, 200);
    EXPECT_EQ(opened(), "http://www.example.com/page|");
}

TEST_F(WebLinks, AMalformedAddressIsNotOpened) {
    start_book();
    fake_opener(0);
    one_link("http://http://corvane.com");
    std::string text;
    catch_message(text);
    textarea().Picture1_MouseDown(1, 0, 500, 200);
    EXPECT_NE(text.find("cannot be opened"), std::string::npos);
    p().advance(50);
    EXPECT_FALSE(std::filesystem::exists(root_ / "opened.txt"));
}

TEST_F(ArticleWindow, PointerOverALinkAndTheScrollBarStrip) {
    start_book();
    auto& ta = textarea();
    one_link("Saturn");
    ta.Picture1_MouseMove(0, 0, 500, 200);
    EXPECT_EQ(ta.Picture1.MousePointer.get(), forms::vbCustom);
    ta.Picture1_MouseMove(0, 0, ta.VScroll1.Left - 2 * px(), 200);
    EXPECT_EQ(ta.Picture1.MousePointer.get(), forms::vbDefault);
    ProjectMode = -1;
    ta.Picture1_MouseMove(0, 0, 500, 200);
    EXPECT_EQ(ta.Picture1.MousePointer.get(), forms::vbDefault);
    ProjectMode = 0;
}

TEST_F(ArticleWindow, ARightPressOnAFramedWordOpensTheWordMenu) {
    start_book();
    auto& ta = textarea();
    LinkAreas.Erase();
    HitLeft1 = 100, HitTop1 = 100, HitWidth1 = 400, HitHeight1 = 200, HitWord1 = "ring";
    std::string word_seen;
    p().while_menu_open([&] {
        word_seen = DictionaryWord;
        p().key(0x1B);
    });
    ta.Picture1_MouseDown(2, 0, 200, 200);
    EXPECT_EQ(word_seen, "ring");
    EXPECT_EQ(DictionaryWord, "");
    // The pressed point itself, in twips of the main window (the menu's corner goes there).
    RECT text, main;
    GetWindowRect(ta.Picture1.window(), &text);
    GetWindowRect(chapter().window(), &main);
    EXPECT_FLOAT_EQ(MouseDownX, 200 + (text.left - main.left) * 15);
    EXPECT_FLOAT_EQ(MouseDownY, 200 + (text.top - main.top) * 15);
}

TEST_F(ArticleWindow, PointerOverAFramedWordAndTheButtonRelease) {
    start_book();
    auto& ta = textarea();
    LinkAreas.Erase();
    HitLeft1 = 100, HitTop1 = 100, HitWidth1 = 400, HitHeight1 = 200, HitWord1 = "ring";
    ta.Picture1_MouseMove(0, 0, 300, 200);
    EXPECT_EQ(ta.Picture1.MousePointer.get(), forms::vbCustom);
    ta.Picture1_MouseMove(0, 0, 2000, 200);
    EXPECT_EQ(ta.Picture1.MousePointer.get(), forms::vbDefault);
    // A held button with no press on the text before frames nothing.
    ta.Picture1.Tag = std::string();
    ta.Picture1_MouseMove(1, 0, 300, 200);
    EXPECT_EQ(ta.Picture1.MousePointer.get(), forms::vbCustom);
    EXPECT_EQ(HitWord1, "ring");
    ta.Picture1.Tag = std::string("md");
    ta.Picture1_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(ta.Picture1.Tag.get(), "");
}

TEST_F(ArticleWindow, TheDoubleClickOpensTheMainDictionary) {
    start_book();
    HitWord1 = "";
    DictionaryName = "nat_hist";
    textarea().Picture1_DblClick();
    EXPECT_EQ(DictionaryName, "nat_hist");  // no framed word: nothing
    HitWord1 = "cat";
    TourRunning = 1;
    textarea().Picture1_DblClick();
    EXPECT_EQ(DictionaryName, "nat_hist");  // during a tour: nothing
    TourRunning = 0;
    p().on_modal("Dictionary", [](forms::Form& f) { f.unload(); });
    textarea().Picture1_DblClick();
    EXPECT_EQ(DictionaryName, "maindict");
}

TEST_F(ArticleWindow, AtlasTabsByPixel) {
    start_book();
    open("Zone of Costa Rica (atlas)");
    auto& ta = textarea();
    EXPECT_FLOAT_EQ(ta.atlasbar.Width, 258 * px());  // atlas.bmp: seven tabs up to 257 px
    PageButtonMask = "1111011";
    // 37 px is still Geography, the page shown: the message, nothing opened.
    std::string text;
    catch_message(text);
    PageHeading = PageTitle;
    ta.atlasbar_MouseDown(1, 0, 37 * px(), 0);
    EXPECT_EQ(text, "You are already viewing 'Geography' information for this country!");
    // The masked tab (Defense Forces, over 189) ignores presses.
    PageShowMode = 0;
    ta.atlasbar_MouseDown(1, 0, 200 * px(), 0);
    EXPECT_EQ(PageShowMode, 0);
    // Past 257 px: nothing.
    ta.atlasbar_MouseDown(1, 0, 257.5f * px(), 0);
    EXPECT_EQ(PageShowMode, 0);
    // 37.5 px is People: its page is asked for in show mode 1 (parked here, to be read).
    RenderState = -1;
    ta.atlasbar_MouseDown(1, 0, 37.5f * px(), 0);
    EXPECT_EQ(PendingTopic, "-Zone of Costa Rica:People");
    EXPECT_EQ(ParkedShowMode, 1);
    PendingTopic.clear();
    RenderState = 0;
    // A short mask leaves the tabs available; a short title gives no base.
    PageButtonMask = "1";
    PageTitle = "Short";
    ta.atlasbar_MouseDown(1, 0, 257 * px(), 0);
}

// Every tab that an atlas page of the sample book offers opens the page it names: the
// section "Atlas" paged through from its first page, each available tab of each country
// pressed. A tab whose page were missing would open a neighbouring title instead.
TEST_F(ArticleWindow, EveryAtlasTabOfTheSampleBookOpensThePageItNames) {
    start_book();
    open("World Oceans Atlas");
    auto& ta = textarea();
    const char* suffixes[] = {
        "", ":People", ":Government", ":Transportation", ":Communications", ":Defense Forces", ":Economy"};
    const float middles[] = {20, 56, 93, 130, 170, 206, 240};  // pixels inside each tab
    std::vector<std::string> countries;
    int tabs = 0;
    while (CurrentPage < PageCount) {
        chapter().next_step_mousedown(1, 0, 0, 0);
        p().advance(20);
        const std::string country = PageTitle;
        countries.push_back(country);
        ASSERT_TRUE(ta.atlasbar.Visible) << country;
        ASSERT_EQ(PageButtonMask.size(), 7u) << country;
        const std::string base = country.substr(0, country.size() - 8);
        for (int tab = 1; tab < 7; ++tab) {
            if (PageButtonMask[size_t(tab)] == '0') continue;
            ta.atlasbar_MouseDown(1, 0, middles[tab] * px(), 0);
            p().advance(20);
            EXPECT_EQ(PageHeading, base + suffixes[tab]) << country;
            EXPECT_EQ(PageTitle, country);  // the tabs still read the country page
            ++tabs;
        }
        ta.atlasbar_MouseDown(1, 0, middles[0] * px(), 0);  // back to the country's own page
        p().advance(20);
        EXPECT_EQ(PageHeading, country);
    }
    EXPECT_EQ(countries, (std::vector<std::string>{"Zone of the Indian Ocean (atlas)",
                                                   "Zone of Costa Rica (atlas)", "Kazakhstan (atlas)"}));
    EXPECT_EQ(tabs, 3 + 5 + 5);
    EXPECT_TRUE(p().unanswered().empty());
}

// A country page's tab shows the tab's page under the country's heading; the reader is still
// on the country page, so Next and Back go on from its place in the section "Atlas" (pages:
// the atlas, the Indian Ocean, Costa Rica, Kazakhstan), with no word about the page list.
TEST_F(ArticleWindow, NextAndBackAfterATabGoOnFromTheCountryPage) {
    struct Case {
        int country;       // the country's page in the section "Atlas"
        float tab;         // a pixel inside the tab
        bool next;         // Next, else Back
        const char* page;  // the page that opens
    } cases[] = {
        {3, 56, true, "Kazakhstan (atlas)"},                  // Costa Rica, People
        {3, 240, false, "Zone of the Indian Ocean (atlas)"},  // Costa Rica, Economy
        {2, 170, true, "Zone of Costa Rica (atlas)"},         // the Indian Ocean, Communications
        {4, 56, false, "Zone of Costa Rica (atlas)"},         // Kazakhstan, People: its tab page is 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.country) + (c.next ? " next" : " back"));
        start_book();
        open("World Oceans Atlas");
        for (int page = 1; page < c.country; ++page) {
            chapter().next_step_mousedown(1, 0, 0, 0);
            p().advance(20);
        }
        ASSERT_EQ(CurrentPage, c.country);
        const std::string country = PageTitle;
        textarea().atlasbar_MouseDown(1, 0, c.tab * px(), 0);
        p().advance(20);
        ASSERT_NE(PageHeading, country);  // the tab's page is shown
        EXPECT_EQ(PageTitle, country);
        EXPECT_EQ(CurrentPage, c.country);
        EXPECT_EQ(PageCount, 4);
        if (c.next)
            chapter().next_step_mousedown(1, 0, 0, 0);
        else
            chapter().back_mousedown(1, 0, 0, 0);
        p().advance(20);
        EXPECT_EQ(PageTitle, c.page);
        EXPECT_EQ(CurrentPage, c.country + (c.next ? 1 : -1));
        EXPECT_EQ(PageCount, 4);
        EXPECT_TRUE(p().unanswered().empty()) << p().unanswered().front();
    }
}

TEST_F(ArticleWindow, AtlasTabsOpenTheCountrysPagesOfTheSampleBook) {
    start_book();
    open("Kazakhstan (atlas)");
    auto& ta = textarea();
    ASSERT_EQ(PageButtonMask, "1111011");  // no page on its communications
    EXPECT_TRUE(ta.atlasbar.Visible);
    ta.atlasbar_MouseDown(1, 0, 50 * px(), 0);  // People
    p().advance(20);
    EXPECT_EQ(PageHeading, "Kazakhstan:People");
    EXPECT_EQ(PageTitle, "Kazakhstan (atlas)");  // the tabs still read the country page
    EXPECT_TRUE(ta.atlasbar.Visible);
    std::string text;
    catch_message(text);
    ta.atlasbar_MouseDown(2, 0, 60 * px(), 0);  // any button; the aspect shown
    EXPECT_EQ(text, "You are already viewing 'People' information for this country!");
    text.clear();
    ta.atlasbar_MouseDown(1, 0, 170 * px(), 0);  // Communications: masked
    p().advance(20);
    EXPECT_EQ(PageHeading, "Kazakhstan:People");
    EXPECT_TRUE(text.empty());
    ta.atlasbar_MouseDown(1, 0, 240 * px(), 0);  // Economy
    p().advance(20);
    EXPECT_EQ(PageHeading, "Kazakhstan:Economy");
    ta.atlasbar_MouseDown(1, 0, 10 * px(), 0);  // Geography: the country page again
    p().advance(20);
    EXPECT_EQ(PageHeading, "Kazakhstan (atlas)");
}

}  // namespace
