// The command channel's words, the program's message box and the help file opener.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

#include "app/tests/viewer_fixture.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "platform/user/user.h"
#include "shell/command_channel.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

class Channel : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("/p=\"Gregorian Chant\""));
        ASSERT_EQ(PageTitle, "Gregorian Chant");
    }
    // Sends a declared word by its text.
    void send(const std::string& word) {
        const std::optional<shell::Command> command = shell::command_named(word);
        ASSERT_TRUE(command) << word;
        shell::send_command(*command);
    }
};

TEST_F(Channel, EveryHandledWordLeavesTheIdleText) {
    const int32_t page = CurrentPage;
    for (const char* word : {"dmc", "emc", "Add Note", "fem", "us", "DETERMINE_BUTS", "dt", "an", "esc", "db",
                             "pvc", "sut", "fr", "textmenu1", "textmenu2", "searchmenu1", "maxi", "mc"}) {
        send(word);
        EXPECT_EQ(chapter().Text1.Text.get(), "text1") << word;
    }
    EXPECT_EQ(CurrentPage, page);  // none of them changes the page
    EXPECT_EQ(PageTitle, "Gregorian Chant");
}

TEST_F(Channel, UnknownWordsOpenTheNextPageAndAreReported) {
    std::vector<std::string> reported;
    user::set_error_reporter([&reported](const std::string& line) { reported.push_back(line); });
    const int32_t page = CurrentPage;
    chapter().Text1.Text = "Trig";  // words compare with letter case: "Trig" is no word
    EXPECT_EQ(CurrentPage, page + 1);
    EXPECT_NE(PageTitle, "Gregorian Chant");
    chapter().Text1.Text = "Text1";  // the designed text is no word either
    EXPECT_EQ(CurrentPage, page + 2);
    EXPECT_EQ(chapter().Text1.Text.get(), "text1");
    send("trig");  // the declared next-page word is no fault
    EXPECT_EQ(CurrentPage, page + 3);
    user::set_error_reporter({});
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("\"Trig\""), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("\"Text1\""), std::string::npos) << reported[1];
}

TEST(CommandWords, EveryCommandHasItsOwnWord) {
    std::set<std::string_view> seen;
    for (int i = 0; i <= static_cast<int>(shell::Command::next_page); ++i) {
        const auto command = static_cast<shell::Command>(i);
        const std::string_view word = shell::command_word(command);
        EXPECT_TRUE(seen.insert(word).second) << word;
        EXPECT_EQ(shell::command_named(word), command) << word;
    }
    for (const char* text : {"text1", "Text1", "Trig", "NSO", "nso ", ""})
        EXPECT_FALSE(shell::command_named(text)) << text;
}

TEST_F(Channel, PlayitStepsExactlyOnePage) {
    const int32_t page = CurrentPage;
    send("playit");
    EXPECT_EQ(CurrentPage, page + 1);
    EXPECT_EQ(chapter().Text1.Text.get(), "text1");
}

TEST_F(Channel, TheIdleTextDoesNothing) {
    const int32_t page = CurrentPage;
    PageTitle.clear();
    chapter().Text1_Change();  // the text is "text1" already
    EXPECT_EQ(CurrentPage, page);
    EXPECT_EQ(PageTitle, "");  // no page shown
}

TEST_F(Channel, GopgMovesOnlyWithATargetPage) {
    PageTitle.clear();
    TargetPage = 0;
    send("gopg");
    EXPECT_EQ(PageTitle, "");  // no page shown
    TargetPage = 1;
    send("gopg");
    EXPECT_NE(PageTitle, "");
}

TEST_F(Channel, NsoShowsTheCurrentPageAndClearsTheBusyFlag) {
    BusyFlag = -1;
    PageTitle.clear();
    send("nso");
    EXPECT_EQ(BusyFlag, 0);
    // The page display left ArticleOffset at the next page's header.
    EXPECT_EQ(PageTitle, "Hildegard of Bingen");
}

TEST_F(Channel, NsoSentWhileNsoRunsRunsAgainNested) {
    PageTitle.clear();
    chapter().Text1.Text = "nso";                 // the same word is still running further up
    EXPECT_EQ(PageTitle, "Hildegard of Bingen");  // the page at ArticleOffset, after the one shown
    PageTitle.clear();
    chapter().Text1_Change();  // the direct call after an unchanged assignment
    EXPECT_EQ(PageTitle, "");  // the idle text came back first: no page shown again
}

TEST_F(Channel, RtcShowsTheContentsScreen) {
    send("rtc");
    EXPECT_TRUE(chapter().tcontents.Visible);
    EXPECT_TRUE(chapter().Timer1.Enabled);
}

TEST_F(Channel, PvcKeepsTheBusyFlag) {
    BusyFlag = -1;
    MediaFile = "intro.wav";  // a page sound that lies in the program folder
    chapter().picture7a.MciFileName = AppPath + "\\intro.wav";
    chapter().picture7a.MciCommand = "play";
    ASSERT_EQ(chapter().picture7a.MciMode.get(), "playing");
    send("pvc");
    EXPECT_EQ(BusyFlag, -1);
    EXPECT_EQ(chapter().picture7a.MciMode.get(), "stopped");
    BusyFlag = 0;
}

TEST_F(Channel, TopicsOpenByTitleByNumberAndAsTheNextPage) {
    std::string request = "Jupiter";
    GOTO_TOPIC(request, 0);
    EXPECT_EQ(PageTitle, "Jupiter");
    const std::string number = request;  // the request comes back as its topic number
    EXPECT_NE(number, "Jupiter");
    GOTO_TOPIC("0", 0);
    EXPECT_EQ(PageTitle, "1812");
    std::string again = number;
    GOTO_TOPIC(again, 0);
    EXPECT_EQ(PageTitle, "Jupiter");
    GOTO_TOPIC("Gregorian Chant", 0);
    const int32_t page = CurrentPage;
    GOTO_TOPIC("", 0);
    EXPECT_EQ(CurrentPage, page + 1);
}

TEST_F(Channel, DdePokeOpensThePokedTitle) {
    chapter().ddemsg.Caption = "Jupiter";
    EXPECT_EQ(PageTitle, "Jupiter");
}

TEST_F(Channel, TheSameTitlePokedAgainOpensItAgain) {
    for (const char* title : {"Jupiter", "Saturn", "Saturn", "Saturn"}) {
        PageTitle.clear();
        shell::open_poked_title(title);
        EXPECT_EQ(PageTitle, title);
    }
}

// ---- Message box ---------------------------------------------------------------------------

class MessageBox : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        ProgramTitle = "Tolvar Encyclopedia 99";
        AppPath = "D:\\program";
        ColorCount = 1000;
        DialogBitmap = "\\dback.bmp";  // as start-up names them above 256 colours
        ButtonBitmap = "\\bback.bmp";
    }
    // Presses a button of the next box; records what showed.
    void press(const char* control, std::vector<std::string>* visible = nullptr) {
        p().on_modal("amsgbox", [this, control, visible](forms::Form& f) {
            p().advance(5);  // the reveal
            auto& box = static_cast<shell::amsgbox_form&>(f);
            if (visible)
                for (forms::SSCommand* b : {&box.command3, &box.Command3D1, &box.Command3D2})
                    if (b->Visible) visible->push_back(b->Caption);
            if (std::string(control) == "Enter")
                p().key(0x0D);
            else
                p().click(std::string("amsgbox.") + control);
        });
    }
};

TEST_F(MessageBox, MessageOkShowsOneCentredButton) {
    float left = 0, inner = 0, width = 0;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        auto& box = static_cast<shell::amsgbox_form&>(f);
        left = box.command3.Left, width = box.command3.Width, inner = box.ScaleWidth;
        p().advance(5);
        EXPECT_TRUE(box.command3.Visible);
        EXPECT_FALSE(box.Command3D1.Visible);
        EXPECT_EQ(box.Label1.Caption.get(), "Hello");
        // Above 256 colours too the box has its background picture and button face.
        EXPECT_NE(box.Picture.get(), nullptr);
        EXPECT_NE(box.command3.Picture.get(), nullptr);
        EXPECT_EQ(box.Command3D1.Picture.get(), box.command3.Picture.get());
        p().key(0x0D);
    });
    MESSAGE_OK("Hello", 64, "ignored");
    EXPECT_EQ(MessageResult, 1);
    EXPECT_FLOAT_EQ(left, (inner - width) / 2);
    EXPECT_FALSE(forms::find_form("amsgbox"));
}

TEST_F(MessageBox, AskUserGivesTheCodeOfThePressedButton) {
    struct Case {
        int style;
        const char* button;
        int code;
        std::vector<std::string> shown;
    } cases[] = {
        {35, "command3", 6, {"Yes", "No", "Cancel"}},
        {35, "Command3D1", 7, {"Yes", "No", "Cancel"}},
        {35, "Command3D2", 2, {"Yes", "No", "Cancel"}},
        {36, "command3", 6, {"Yes", "No"}},
        {36, "Command3D1", 7, {"Yes", "No"}},
        {65, "command3", 1, {"OK", "Cancel"}},
        {65, "Command3D1", 2, {"OK", "Cancel"}},
        {36, "Enter", 6, {"Yes", "No"}},
        {65, "Enter", 1, {"OK", "Cancel"}},
        {99, "Enter", 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        press(c.button, &shown);
        EXPECT_EQ(ASK_USER("Question?", c.style, "t"), c.code) << c.style << " " << c.button;
        EXPECT_EQ(shown, c.shown) << c.style;
    }
}

TEST_F(MessageBox, APairIsCentredInTheBox) {
    p().on_modal("amsgbox", [this](forms::Form& f) {
        auto& box = static_cast<shell::amsgbox_form&>(f);
        float span = box.Command3D1.Left + box.Command3D1.Width - box.command3.Left;
        EXPECT_NEAR(box.command3.Left, (box.ScaleWidth - span) / 2, 1.0);
        p().click("amsgbox.command3");
    });
    ASK_USER("Q", 36, "t");
}

TEST(MessageBoxHeading, LongProductTitlesAreShortened) {
    EXPECT_EQ(shell::message_box_heading("The Marvellous Realm of Maps"), "Maps");
    EXPECT_EQ(shell::message_box_heading("Atlas - 1998"), "Atlas");
    EXPECT_EQ(shell::message_box_heading("Tolvar Encyclopedia 99"), "Tolvar Encyclopedia 99");
}

TEST_F(MessageBox, TheSoundPlaysOnlyWithBackgroundSoundOn) {
    for (int on : {10, 0}) {
        BackgroundSound = on;
        std::string played;
        p().on_modal("amsgbox", [&](forms::Form& f) {
            p().advance(5);
            played = static_cast<shell::amsgbox_form&>(f).MCIWnd1.MciMode.get();
            p().click("amsgbox.command3");
        });
        MESSAGE_OK("x", 0, "");
        EXPECT_EQ(played == "playing", on != 0) << on;
    }
}

TEST_F(MessageBox, HelpOpensTheFileOrSaysItIsMissing) {
    DataDir = "D:\\tolvar99";
    HelpFileName = "tolvar99.hlp";
    int16_t opened = -1;
    shell::set_help_display([&](const std::string& file, int16_t context) { opened = context; });
    SHOW_HELP(530);
    EXPECT_EQ(opened, 530);
    HelpFileName = "missing.hlp";
    std::string text;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        text = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
        p().click("amsgbox.command3");
    });
    opened = -1;
    SHOW_HELP(0);
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(text, "The Help file could not be located.");
}

}  // namespace
