// The restart and parking protocol, driven through the layout's event pump: requests
// that arrive while the rest of a long article is measured.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menus/menus_state.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/shell_state.h"
#include "textengine/article_lines.h"
#include "textengine/loop_post.h"
#include "textengine/tests/engine_fixture.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

namespace {

std::string long_text() {
    std::string t;
    for (int i = 0; i < 600; ++i)
        t += "word" + std::to_string(i % 89) + (i % 40 == 7 ? " \\JLink " + std::to_string(i) + "\\j " : " ");
    return t;
}

// An event that the layout's event pump will run.
std::function<void()> during_layout;
void arm(std::function<void()> f) {
    during_layout = std::move(f);
    textengine::post_to_loop([] {
        if (during_layout) during_layout();
    });
}

class RenderProtocol : public EngineTest {
  protected:
    void TearDown() override {
        during_layout = nullptr;
        EngineTest::TearDown();
    }
    struct Tables {
        std::vector<int> starts, tops;
        std::vector<std::string> links;
        bool operator==(const Tables&) const = default;
    };
    Tables tables() {
        Tables t{this->starts(), this->tops(), {}};
        for (int i = 0; i <= LinkAreas.UBound(); ++i) t.links.push_back(LinkAreas(i).LinkText);
        return t;
    }
    Tables reference(const std::string& text) {
        lay_out(text);
        return tables();
    }
};

TEST_F(RenderProtocol, ANormalCallLaysOutOnceAndRestoresTheBusyFlag) {
    show_article();
    BusyFlag = -1;
    lay_out("short text");
    EXPECT_EQ(RenderState, 0);
    EXPECT_EQ(BusyFlag, -1);
    EXPECT_EQ(TextViewState.RepaintLock, 0);
}

TEST_F(RenderProtocol, ALayoutRequestedMidLayoutRestartsIt) {
    show_article(300, 200);
    const std::string text = long_text();
    Tables expected = reference(text);
    int inner_state = 99;
    int events = 0;
    arm([&] {
        ++events;
        REFLOW_ARTICLE();  // a resize, say
        inner_state = RenderState;
    });
    lay_out(text);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(inner_state, 2);
    EXPECT_EQ(RenderState, 0);
    EXPECT_EQ(tables(), expected);
}

TEST_F(RenderProtocol, ATopicRequestedMidLayoutIsParkedAndTakenUp) {
    show_article(300, 200);
    std::vector<std::string> sent;
    on_command([&](const std::string& w) { sent.push_back(w); });
    arm([&] { GOTO_TOPIC("Other Topic", 0); });
    lay_out(long_text());
    // The layout stopped for the parked request; nobody that started it takes it up.
    EXPECT_EQ(RenderState, 4);
    EXPECT_EQ(PendingTopic, "-Other Topic");
    EXPECT_EQ(TextViewState.FirstPageShown, -1);
    // Back in the message loop the parked request is opened, and the render state is free.
    program->pump();
    EXPECT_EQ(RenderState, 0);
    EXPECT_TRUE(PendingTopic.empty());
    // The next navigation is not parked.
    GOTO_TOPIC("Third", 0);
    EXPECT_TRUE(PendingTopic.empty());
}

TEST_F(RenderProtocol, AParkedContentsOrTourLeftByAnotherCallerIsTakenUpWhole) {
    show_article(300, 200);
    // A tour of one page, which the project window reads.
    ProgramTitle = "Tolvar Encyclopedia 99";
    const std::filesystem::path tour = std::filesystem::temp_directory_path() /
                                       ("render_protocol_tour_" + std::to_string(::getpid()) + ".prj");
    std::ofstream(tour, std::ios::binary)
        << "[Tolvar Encyclopedia 99]\r\ntitle=Planets\r\nname=Reader\r\ndescript=A "
           "tour\r\nSaturn00=Saturn\r\n";
    for (const std::string& parked : {std::string("contents"), tour.string()}) {
        SCOPED_TRACE(parked);
        std::vector<std::string> sent;
        on_command([&](const std::string& w) { sent.push_back(w); });
        NavigationMode = "";
        arm([&] { PendingTopic = parked; });
        lay_out(long_text());
        EXPECT_EQ(RenderState, 4);
        program->pump();
        EXPECT_EQ(RenderState, 0);
        EXPECT_TRUE(PendingTopic.empty());
        if (parked == "contents") {
            EXPECT_EQ(sent, (std::vector<std::string>{"rtc"}));
        } else {
            EXPECT_EQ(PendingProjectFile, parked);
            EXPECT_EQ(slide_show().Tag.get(), "playit");
            EXPECT_EQ(NavigationMode, "tours");  // chapter.ItemClicked "Run a Tour..." ran
        }
        // The next layout runs to its end.
        lay_out(long_text());
        EXPECT_EQ(RenderState, 0);
        EXPECT_EQ(TextViewState.FirstPageShown, -1);
        EXPECT_GT(TextViewState.LineCount, TextViewState.LinesPerPage + 5);
    }
    PendingProjectFile.clear();
    std::filesystem::remove(tour);
}

TEST_F(RenderProtocol, ATopicOpenerThatStartedTheLayoutReplaysTheParkedTopic) {
    show_article(300, 200);
    std::vector<std::string> opened;
    int nso = 0;
    on_command([&](const std::string& w) {
        if (w != "nso" || nso++ > 0) return;
        // The page display of the first request: a long article, clicked meanwhile.
        arm([&] { GOTO_TOPIC("Clicked", 0); });
        lay_out(long_text());
        opened.push_back(PendingTopic);
    });
    CurrentChapter = 1;  // a page is on screen: a request that opens no record shows it again
    GOTO_TOPIC("First", 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "-Clicked");
    EXPECT_EQ(RenderState, 0);
    EXPECT_TRUE(PendingTopic.empty());
    EXPECT_GE(nso, 2);  // the parked topic was opened in turn
}

TEST_F(RenderProtocol, AClickOrScrollMidLayoutDoesNotChangeWhatTheLayoutMeasures) {
    textarea_form& w = show_article(300, 200);
    const std::string text = long_text();
    Tables expected = reference(text);
    arm([&] {
        FIND_WORD_AT_POINT(0, 200, 0);
        w.Picture1.Font.Size = 30;  // anything a handler might leave behind
        w.Picture1.Font.Name = std::string("Courier New");
        w.VScroll1.Value = 1;  // a scroll repaint
    });
    lay_out(text);
    Tables got = tables();
    EXPECT_EQ(got.starts, expected.starts);
    EXPECT_EQ(RenderState, 0);
}

TEST_F(RenderProtocol, LinkRecordsOfTheMeasuringPhaseLeaveThePageOnScreenAlone) {
    textarea_form& w = show_article(300, 200);
    const std::string text = long_text();
    lay_out(text);
    // Records of the page shown at scroll value 1, as a repaint makes them.
    w.VScroll1.Value = 1;
    std::vector<std::string> shown;
    for (int i = 0; i <= LinkAreas.UBound(); ++i)
        shown.push_back(LinkAreas(i).LinkText + "@" + std::to_string(LinkAreas(i).Top));
    w.VScroll1.Value = 0;
    arm([&] { w.VScroll1.Value = 1; });
    lay_out(text);
    std::vector<std::string> after;
    for (int i = 0; i <= LinkAreas.UBound(); ++i)
        after.push_back(LinkAreas(i).LinkText + "@" + std::to_string(LinkAreas(i).Top));
    EXPECT_EQ(after, shown);
}

TEST_F(RenderProtocol, ADriverFindingAFinishedLayoutOnlyFreesTheState) {
    show_article();
    lay_out("one\\ptwo");
    ASSERT_EQ(TextViewState.LineCount, 1);
    RenderState = 3;  // left by a direct call of the layout
    lay_out("one\\ptwo\\pthree");
    EXPECT_EQ(RenderState, 0);
    EXPECT_EQ(TextViewState.LineCount, 1);  // no layout ran
}

TEST_F(RenderProtocol, AHiddenTextWindowStaysHiddenForLayoutEOrWhilePrinting) {
    textarea_form& w = show_article();
    for (int printing : {0, 1}) {
        SCOPED_TRACE(printing);
        LayoutCode = printing ? "a" : "e";
        PrintRunning = printing;
        w.Visible = false;
        lay_out(printing ? "a\\pb\\pc" : "a\\pb");
        EXPECT_FALSE(w.Visible.get());
        EXPECT_EQ(TextViewState.LineCount, printing ? 2 : 1);  // the layout still ran
        EXPECT_EQ(RenderState, 0);
    }
    // Otherwise the driver shows it.
    LayoutCode = "a";
    PrintRunning = 0;
    lay_out("a");
    EXPECT_TRUE(w.Visible.get());
}

TEST_F(RenderProtocol, TheMainWindowOwnsTheArticleWindow) {
    chapter_form& main = chapter();
    textarea_form& w = show_article();
    EXPECT_EQ(GetWindowLongA(w.hWnd.get(), GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(main.hWnd.get()));
}

TEST_F(RenderProtocol, NoEventsRunWhileTheCaptionIsShownInTheTextWindow) {
    show_article(300, 200);
    int events = 0;
    arm([&] { ++events; });
    PageShowMode = 1;
    lay_out(long_text());
    EXPECT_EQ(events, 0);
    PageShowMode = 0;
    PageButtonMask = "caption";
    lay_out("x");
    EXPECT_EQ(TextViewState.RepaintLock, -1);  // the scroll repaint stays off
    PageButtonMask.clear();
}

}  // namespace
