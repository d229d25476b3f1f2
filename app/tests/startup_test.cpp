// Start-up and shut-down of the viewer on the headless display, against the sample book.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>

#include "app/tests/label_fit.h"
#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "chrome/toolbar.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "menus/menuicons_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "search/search_state.h"
#include "shell/color_warning.h"
#include "shell/command_channel.h"
#include "shell/dialog_frame.h"
#include "shell/locate_cd.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

// Answers the next program message box with the button of that caption, noting its text.
void answer_box(forms::harness::Program& p, const std::string& caption, std::string* text = nullptr) {
    p.on_modal("amsgbox", [caption, text](forms::Form& f) {
        auto& box = static_cast<shell::amsgbox_form&>(f);
        if (text) *text = box.Label1.Caption;
        for (forms::SSCommand* b : {&box.command3, &box.Command3D1, &box.Command3D2})
            if (b->Caption == caption && shell::is(b->Tag.get(), shell::RevealMark::visible)) {
                b->Value = true;  // pressed from code: the box may show before its reveal
                return;
            }
        box.unload();
    });
}

}  // namespace

TEST(CommandLine, SwitchesAreReadFromTheArgumentText) {
    struct Case {
        std::string text;
        bool debug, noini, noprint;
        std::optional<std::string> topic, project;
    } cases[] = {
        {"", false, false, false, {}, {}},
        {"DEBUG NoIni noprint", true, true, true, {}, {}},
        {"xnoinix", false, true, false, {}, {}},
        {"/p=\"Bach, Johann Sebastian\"", false, false, false, "Bach, Johann Sebastian", {}},
        {"/P=\"Saturn\" /a=\"Tours\\Planets.prj\"", false, false, false, "Saturn", "Tours\\Planets.prj"},
        {"/p=\"\"", false, false, false, "", {}},
        {"/p=\"Unclosed title", false, false, false, {}, {}},
        // A switch word inside a quoted title does not set that switch.
        {"/p=\"Debugging the NoPrint Press\"", false, false, false, "Debugging the NoPrint Press", {}},
        {"/p=\"Debug\" debug", true, false, false, "Debug", {}},
    };
    for (const Case& c : cases) {
        shell::CommandSwitches s = shell::read_command_switches(c.text);
        EXPECT_EQ(s.debug, c.debug) << c.text;
        EXPECT_EQ(s.noini, c.noini) << c.text;
        EXPECT_EQ(s.noprint, c.noprint) << c.text;
        EXPECT_EQ(s.start_topic, c.topic) << c.text;
        EXPECT_EQ(s.project_file, c.project) << c.text;
    }
}

class Startup : public ViewerTest {};

TEST_F(Startup, ShowsTheMainWindowWithTheContentsScreen) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start("noprint"));
    // The main window is loaded hidden under the splash until its timer ticks.
    EXPECT_FALSE(chapter().Visible);
    EXPECT_TRUE(forms::find_form("startup"));
    p().advance(20);
    EXPECT_TRUE(chapter().Visible);
    EXPECT_FALSE(forms::find_form("startup"));
    EXPECT_TRUE(chapter().tcontents.Visible);
    EXPECT_EQ(chapter().Text1.Text.get(), "text1");  // the toolbar had the window laid out
    EXPECT_EQ(DataDir, "D:\\tolvar99");
    EXPECT_EQ(AppPath, "D:\\program");
    EXPECT_EQ(ProgramTitle, "Tolvar Encyclopedia 99");
    EXPECT_EQ(HelpFileName, "tolvar99.hlp");
    EXPECT_EQ(ColorCount, 1000);
    EXPECT_EQ(DialogBitmap, "\\dback.bmp");
    EXPECT_EQ(NoPrintSwitch, -1);
    EXPECT_EQ(DebugSwitch, 0);
    EXPECT_EQ(TopicInfo.UBound(), 30000);
    EXPECT_EQ(ContentsAreaCount, 20);
    // 800 x 600 on an 800 x 600 screen: the window fills it.
    EXPECT_EQ(chapter().Width.get(), 12000);
    EXPECT_EQ(chapter().Left.get(), 0);
}

TEST_F(Startup, OpensThePageNamedWithP) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("/p=\"Bach, Johann Sebastian\""));
    EXPECT_EQ(PageTitle, "Bach, Johann Sebastian");
    EXPECT_FALSE(chapter().tcontents.Visible);
}

TEST_F(Startup, LocateCdDialogFindsTheDiscOnTheDriveTyped) {
    prepare(Layout::CdOnOtherDrive);
    std::string shown_letter;
    p().on_modal("start_error", [this, &shown_letter](forms::Form& f) {
        auto& d = static_cast<shell::start_error_form&>(f);
        shown_letter = d.Text1.Text;
        p().type("start_error.Text1", "D\r");  // Enter acts as Retry
    });
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    EXPECT_EQ(shown_letter, "C");
    EXPECT_EQ(DataDir, "D:\\tolvar99");
    EXPECT_TRUE(chapter().Visible);
}

TEST_F(Startup, LocateCdExitEndsTheProgramWithoutTheMainWindow) {
    prepare(Layout::CdOnOtherDrive);
    p().on_modal("start_error", [this](forms::Form&) { p().click("start_error.Command2"); });
    EXPECT_FALSE(start());
    EXPECT_FALSE(forms::find_form("chapter"));
}

TEST_F(Startup, LocateCdClosedWithoutAnAnswerEndsInsteadOfAskingForever) {
    prepare(Layout::CdOnOtherDrive);
    EXPECT_FALSE(start());  // the harness closes the unanswered dialog
    EXPECT_FALSE(forms::find_form("chapter"));
}

TEST_F(Startup, ASecondCopyIsRefused) {
    prepare();
    shell::set_instance_test([] { return true; });
    std::string text;
    answer_box(p(), "OK", &text);
    EXPECT_FALSE(start());
    EXPECT_EQ(text, "Tolvar Encyclopedia 99 is already running!");
    EXPECT_FALSE(forms::find_form("chapter"));
}

TEST_F(Startup, AClickOnTheSplashBeforeTheMainWindowShowsDoesNotEndTheProgram) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start());
    p().click("startup.picbuf1");
    p().key('A');
    p().advance(20);
    EXPECT_TRUE(chapter().Visible);
}

TEST(StartupDisplay, BelowTwoHundredFiftySixColoursTheProgramEnds) {
    forms::harness::Program p({800, 600, 4, 15});
    SplashShown = 0;
    ColorCount = 0;
    p.answer_msgbox(forms::vbOK);
    bool ended = false;
    try {
        shell::startup();
    } catch (const rt::EndProgram&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(p.unanswered().empty());
    EXPECT_FALSE(forms::find_form("chapter"));
}

TEST_F(Startup, AtTwoHundredFiftySixColoursTheWarningIsShownAndItsChoiceKept) {
    prepare();
    program_.reset();
    program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, 8, 15});
    bool warned = false;
    p().on_modal("slow_warning", [this, &warned](forms::Form& f) {
        warned = true;
        auto& w = static_cast<shell::slow_warning_form&>(f);
        p().advance(5);  // the reveal
        EXPECT_TRUE(w.Label2.Visible);
        for (int i = 0; i < 3; ++i) p().click("slow_warning.Label2");  // a click on the text toggles the box
        EXPECT_TRUE(w.Check3D1.Value);
        p().click("slow_warning.command3");  // Continue
    });
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    EXPECT_TRUE(warned);
    EXPECT_EQ(ColorCount, 256);
    EXPECT_EQ(NoColorWarning, -1);
    EXPECT_EQ(DialogBitmap, "\\dback256.bmp");
}

class ShutDown : public ViewerTest {};

TEST_F(ShutDown, ExitSavesTheSettingsAfterOk) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    std::string text;
    answer_box(p(), "OK", &text);
    EXPECT_TRUE(ends_program([] { shell::send_command(shell::Command::quit); }));
    EXPECT_EQ(text, "This will close down Tolvar Encyclopedia 99.");
    std::string ini = read_file(windows_file("tolvar99.ini"));
    EXPECT_NE(ini.find("[Tolvar Encyclopedia 99]"), std::string::npos);
    EXPECT_NE(ini.find("D:\\tolvar99\\pics\\"), std::string::npos);
}

TEST_F(ShutDown, TheExitUnloadsTheMenuIconsAndTheNoteWindow) {
    start_book();
    open_page("Saturn");
    chapter().TOGGLE_NOTE_OR_EDIT();  // the note button's action: the note window opens
    p().pump();
    auto loaded = [](auto* f) { return f && f->loaded(); };
    ASSERT_TRUE(loaded(forms::form_instance<added_text_form>()));
    ASSERT_EQ(NoteWindowOpen, -1);
    ASSERT_TRUE(loaded(forms::form_instance<menuicons_form>()));
    answer_box(p(), "OK");
    EXPECT_TRUE(ends_program([] { shell::send_command(shell::Command::quit); }));
    EXPECT_FALSE(loaded(forms::form_instance<added_text_form>()));
    EXPECT_EQ(NoteWindowOpen, 0);
    EXPECT_FALSE(loaded(forms::form_instance<menuicons_form>()));
}

// The line of a key in a settings file's text.
std::string setting_line(const std::string& ini, const std::string& key) {
    size_t at = ini.find("\r\n" + key + "=");
    if (at == std::string::npos) return "";
    at += 2;
    return ini.substr(at, ini.find("\r\n", at) - at);
}

TEST_F(ShutDown, TheArticleWindowCarriesTheTextFontAndItsPlaceIsSaved) {
    // Start-up gives the article picture the settings' font, and the exit saves the real
    // window's size; a second start reads them back the same.
    std::string ini;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        prepare();
        if (run == 1) write_file(windows_file("tolvar99.ini"), ini);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        const bool verdana = TextFontName == "Verdana";
        EXPECT_EQ(TextFontName, verdana ? "Verdana" : "Times New Roman");
        EXPECT_EQ(TextFontSize, verdana ? 11.5 : 12.75);
        EXPECT_EQ(textarea().Picture1.FontName.get(), TextFontName);
        EXPECT_EQ(textarea().Picture1.FontSize.get(), float(TextFontSize));
        EXPECT_EQ(TextViewState.BaseFontSize, textarea().Picture1.FontSize.get());
        EXPECT_EQ(DefaultsApplied, run == 0 ? 1 : 0);
        const std::string text_pos =
            std::to_string(int(textarea().Width.get())) + "," + std::to_string(int(textarea().Height.get()));
        EXPECT_NE(text_pos, "0,0");
        answer_box(p(), "OK");
        EXPECT_TRUE(ends_program([] { shell::send_command(shell::Command::quit); }));
        ini = read_file(windows_file("tolvar99.ini"));
        EXPECT_EQ(setting_line(ini, "TEXT_POS"), "TEXT_POS=" + text_pos);
        EXPECT_EQ(setting_line(ini, "FONT_USED"), "FONT_USED=" + TextFontName);
        EXPECT_EQ(setting_line(ini, "FONT_SIZE"), verdana ? "FONT_SIZE=11.5" : "FONT_SIZE=12.75");
    }
}

TEST_F(ShutDown, CancelLeavesTheProgramRunning) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    answer_box(p(), "Cancel");
    EXPECT_FALSE(ends_program([] { chapter().QUIT_PROGRAM(); }));
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(chapter().Visible);
    EXPECT_FALSE(std::filesystem::exists(windows_file("tolvar99.ini")));
}

TEST_F(ShutDown, AnOpenEditIsAskedAboutBeforeTheSettingsAreWritten) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    TextEditing = 1;
    answer_box(p(), "OK");
    std::string prompt, title;
    bool settings_written_first = true;
    p().on_modal("MsgBox", [&](forms::Form& f) {
        auto& box = static_cast<forms::MsgBoxForm&>(f);
        prompt = box.prompt.Caption;
        title = box.Caption;
        settings_written_first = std::filesystem::exists(windows_file("tolvar99.ini"));
        box.answer(forms::vbNo);
    });
    EXPECT_TRUE(ends_program([] { chapter().QUIT_PROGRAM(); }));
    EXPECT_EQ(prompt, "Would you like to save the changes you have made to this page?");
    EXPECT_EQ(title, "Editing");
    EXPECT_FALSE(settings_written_first);
    EXPECT_TRUE(std::filesystem::exists(windows_file("tolvar99.ini")));
    EXPECT_EQ(TextEditing, 0);
}

TEST_F(ShutDown, ExitIsRefusedWhileACommandRuns) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    BusyFlag = -1;
    EXPECT_FALSE(ends_program([] { chapter().QUIT_PROGRAM(); }));
    EXPECT_TRUE(p().unanswered().empty());
    BusyFlag = 0;
}

TEST_F(ShutDown, NoIniLeavesTheSettingsFileAsItWas) {
    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nMOVIE_DIR=x\r\n");
    ASSERT_TRUE(start_and_show("noini"));
    answer_box(p(), "OK");
    EXPECT_TRUE(ends_program([] { chapter().QUIT_PROGRAM(); }));
    EXPECT_EQ(read_file(windows_file("tolvar99.ini")), "[Tolvar Encyclopedia 99]\r\nMOVIE_DIR=x\r\n");
}

// The desktop's close (its close request, or the main window's close message) asks as the
// program's own close button does: Cancel keeps the program, OK ends it with the exit's saving.
TEST_F(ShutDown, ClosingTheWindowFromTheDesktopAsksLikeTheExitCommand) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    shell::install_termination_handler();
    std::vector<std::string> asked;
    auto answer = [&](const char* button) {
        p().on_modal("amsgbox", [&asked, button](forms::Form& f) {
            auto& box = static_cast<shell::amsgbox_form&>(f);
            asked.push_back(box.Label1.Caption);
            if (std::string(button) == "OK")
                box.command3_click();
            else
                box.Command3D1_Click();
        });
    };
    answer("Cancel");
    user::request_close();
    p().pump();
    EXPECT_TRUE(forms::find_form("chapter"));
    answer("Cancel");
    PostMessageA(chapter().hWnd, WM_CLOSE, 0, 0);
    p().pump();
    EXPECT_TRUE(forms::find_form("chapter"));
    EXPECT_EQ(asked.size(), 2u);
    answer("OK");
    EXPECT_TRUE(ends_program([this] {
        user::request_close();
        p().pump();
    }));
    user::set_termination_handler({});
    user::set_close_handler({});
    for (const std::string& a : asked) EXPECT_EQ(a, "This will close down Tolvar Encyclopedia 99.");
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(windows_file("tolvar99.ini")));
    EXPECT_FALSE(forms::find_form("chapter"));
}

TEST_F(ShutDown, ASettingsFileThatCannotBeWrittenIsReported) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    std::filesystem::create_directories(windows_file("tolvar99.ini"));  // a folder in its place
    answer_box(p(), "OK");
    std::string text, misfit = "not shown";
    p().on_modal("amsgbox", [&](forms::Form& f) {
        auto& box = static_cast<shell::amsgbox_form&>(f);
        text = box.Label1.Caption;
        misfit = label_misfit(box.Label1);
        box.command3_click();
    });
    EXPECT_TRUE(ends_program([] { chapter().QUIT_PROGRAM(); }));
    // The file's Linux path, broken at its "/" where the box's lines end: all of it shows.
    std::string joined = text;
    for (size_t at; (at = joined.find("\r\n")) != std::string::npos;) joined.erase(at, 2);
    EXPECT_EQ(joined, "Your settings could not be saved to " + windows_file("tolvar99.ini") +
                          ". Check that its folder can be written to. They have been kept in " +
                          windows_file("tolvar99 unsaved settings.ini") + ".");
    EXPECT_NE(read_file(windows_file("tolvar99 unsaved settings.ini")).find("[Tolvar Encyclopedia 99]\r\n"),
              std::string::npos);
    EXPECT_NE(text, joined) << "a long path is broken into lines";
    EXPECT_EQ(misfit, "");
}

// SIGTERM and SIGINT end the program at any moment as closing its window does: an open
// message box closes, and what the exit saves is saved without its question.
TEST_F(ShutDown, ATerminationSignalWhileAMessageBoxIsOpenSavesAndEnds) {
    // A test run started in the background by a script inherits SIGINT ignored, and the program
    // leaves a signal ignored at its start ignored (as under nohup): here it is to reach it.
    std::signal(SIGINT, SIG_DFL);
    for (int signal : {SIGTERM, SIGINT}) {
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        shell::install_termination_handler();
        bool box_open = false;
        p().on_modal("amsgbox", [&box_open, signal](forms::Form& f) {
            box_open = f.loaded();
            std::raise(signal);
        });
        EXPECT_TRUE(ends_program([] { MESSAGE_OK("A message.", 0, ""); })) << signal;
        EXPECT_TRUE(box_open);
        EXPECT_FALSE(forms::find_form("chapter"));
        std::string ini = read_file(windows_file("tolvar99.ini"));
        EXPECT_NE(ini.find("[Tolvar Encyclopedia 99]"), std::string::npos) << signal;
        EXPECT_NE(ini.find("D:\\tolvar99\\pics\\"), std::string::npos);
        user::set_termination_handler({});
    }
}

// Where neither notes nor settings can be written, the end of the program keeps the note on
// screen in a file of unsaved notes and says where: a termination signal, nobody being
// there, ends without waiting on any box and says it on standard error; the Exit command
// says it in a box.
TEST_F(ShutDown, ANoteThatCannotBeStoredAtTheEndIsKeptAndTheReaderTold) {
    for (bool signal : {true, false}) {
        SCOPED_TRACE(signal ? "signal" : "exit");
        prepare();
        home_in_test_folder();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        shell::install_termination_handler();
        // Folders stand in the places of the note file, the settings file and the file of
        // unsaved notes in the Windows folder: nothing can be written there.
        for (const char* name : {"tolvar99.uat", "tolvar99.ini", "tolvar99 unsaved notes.txt"})
            fs::create_directories(windows_file(name));
        open_page("Saturn");
        chapter().TOGGLE_NOTE_OR_EDIT();
        p().type("added_text.Text5", "Remember the rings");
        ASSERT_EQ(NoteChanged, 1);
        std::vector<std::string> boxes, reported;
        user::set_error_reporter([&reported](const std::string& line) { reported.push_back(line); });
        auto box_text = [](forms::Form& f) {
            std::string t = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            for (size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 2);
            return t;
        };
        if (signal) {
            // The signal comes while a box waits; no other box is shown after it.
            p().on_modal("amsgbox", [&](forms::Form& f) {
                boxes.push_back(box_text(f));
                std::raise(SIGTERM);
            });
            EXPECT_TRUE(ends_program([] { MESSAGE_OK("A message.", 0, ""); }));
        } else {
            for (int i = 0; i < 3; ++i)
                p().on_modal("amsgbox", [&](forms::Form& f) {
                    boxes.push_back(box_text(f));
                    static_cast<shell::amsgbox_form&>(f).command3.Value = true;
                });
            EXPECT_TRUE(ends_program([] { chapter().QUIT_PROGRAM(); }));
        }
        user::set_error_reporter({});
        user::set_termination_handler({});
        EXPECT_FALSE(forms::find_form("chapter"));
        EXPECT_TRUE(p().unanswered().empty());
        const std::string kept = (root_ / "tolvar99 unsaved notes.txt").string();
        EXPECT_EQ(read_file(kept), "\"Saturn\"\r\nRemember the rings\r\n\r\n");
        const std::vector<std::string> told = {
            "Your note for \"Saturn\" could not be stored. It has been kept in " + kept + ".",
            "Your settings could not be saved to " + windows_file("tolvar99.ini") +
                ". Check that its folder can be written to. They have been kept in " +
                windows_file("tolvar99 unsaved settings.ini") + "."};
        if (signal) {
            EXPECT_EQ(boxes, std::vector<std::string>{"A message."});
            std::vector<std::string> expected;
            for (const std::string& t : told) expected.push_back("Tolvar Encyclopedia 99: " + t);
            EXPECT_EQ(reported, expected);
        } else {
            std::vector<std::string> expected = {"This will close down Tolvar Encyclopedia 99."};
            expected.insert(expected.end(), told.begin(), told.end());
            EXPECT_EQ(boxes, expected);
            EXPECT_TRUE(reported.empty());
        }
        fs::remove(kept);
    }
}

// A signal during start-up (the Locate CD dialog open) ends the program as its Exit does:
// the settings, not read yet, are not written.
TEST_F(ShutDown, ATerminationSignalDuringStartUpSavesNothing) {
    prepare(Layout::CdOnOtherDrive);
    shell::install_termination_handler();
    p().on_modal("start_error", [](forms::Form&) { std::raise(SIGTERM); });
    EXPECT_FALSE(start());
    EXPECT_FALSE(forms::find_form("chapter"));
    EXPECT_FALSE(std::filesystem::exists(windows_file("tolvar99.ini")));
    user::set_termination_handler({});
}

TEST_F(Startup, LocateCdDialogTextsHeadingAndRetry) {
    struct Case {
        std::string title, data_dir, typed;
        std::string heading, letter, data_dir_after;
    } cases[] = {
        {"Tolvar 99", "c:\\tolvar99", "c", "Tolvar 99", "C", "c:\\tolvar99"},  // same letter: searched again
        {"Tolvar 99", "C:\\tolvar99", "e", "Tolvar 99", "C", "e:\\tolvar99"},
        {"Tolvar 99", "C:\\tolvar99", "", "Tolvar 99", "C", ":\\tolvar99"},  // an empty box drops the letter
        // A title wider than the bar is cut before its first "-".
        {"Tolvar Encyclopedia of Everything Under the Sun - Deluxe Edition 1999", "C:\\x", "C",
         "Tolvar Encyclopedia of Everything Under the Sun ", "C", "C:\\x"},
    };
    for (const Case& c : cases) {
        prepare();
        AppPath = "D:\\program";
        TwipsPerPixel = 15;
        DialogBitmap = "\\dback.bmp";
        ButtonBitmap = "\\bback.bmp";
        ProgramTitle = c.title;
        DataDir = c.data_dir;
        auto& d = forms::form<shell::start_error_form>();
        forms::Load(d);
        EXPECT_EQ(d.Text1.Text.get(), c.letter) << c.title;
        EXPECT_EQ(d.aheading.Text.get(), c.heading);
        EXPECT_EQ(d.frame_header(0).Caption.get(), "Locate CD:");
        EXPECT_EQ(d.command1.Caption.get(), "Retry");
        EXPECT_EQ(d.Command2.Caption.get(), "Exit");
        EXPECT_EQ(
            d.Label1.Caption.get(),
            "The " + c.title +
                " CD has not been inserted into your CD-ROM drive. Please do this now, wait a few seconds, "
                "and click on the Retry button.\r\n\r\nIf you have changed your CD-ROM identifying letter "
                "from the one listed below, edit this text box now to reflect the new drive letter, and "
                "click on Retry.");
        d.Text1.Text = c.typed;
        d.Command1_Click();
        EXPECT_EQ(DataDir, c.data_dir_after) << c.typed;
        forms::release<shell::start_error_form>();
    }
}

// Damaged content, pictures and settings: start-up ends in the main window or with a
// message, never a crash or a hang, and a page opened from the damaged index does not
// take the program down either.
TEST_F(Startup, DamagedFilesStartWithoutACrashOrAHang) {
    const std::string junk =
        std::string("\x00\xff\x7f garbage \r\n\"\",,,#\r\n", 21) + std::string(300, '\xee');
    struct Case {
        std::string folder, file, content;
        bool main_window = true;
    } cases[] = {
        {"program", "encyc.inf", junk},     // the title index
        {"program", "encyc.inf", "short"},  // a partial record
        {"program", "c1s1n.idx", junk},     // a page list
        {"tolvar99", "chap1.inf", junk},    // a chapter file
        // A contents picture that cannot be read is told and ends the program (settings saved).
        {"program", "contents.jpg", junk, false},
        {"program", "feet.bmp", "BM" + junk},
        {"program", "startup.pcx", junk},
        // The chapter table: a junk head is named and not taken; the book is found.
        {"program", "menu.dat", junk},
        {"program", "menu.dat", ""},
        {"windows", "tolvar99.ini", junk},  // the settings
        {"windows", "tolvar99.ini", "[Tolvar Encyclopedia 99]\r\nTEXTSIZE=99999999999\r\nTEXTCOLOR=-\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " (" + std::to_string(c.content.size()) + " bytes)");
        prepare();
        write_file((root_ / c.folder / c.file).string(), c.content);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        const bool shown = start_and_show();
        EXPECT_EQ(shown, c.main_window);
        if (!shown) continue;
        EXPECT_TRUE(chapter().Visible);
        ends_program([] { GOTO_TOPIC("Bach, Johann Sebastian", 0); });
        ends_program([this] { p().advance(50); });
    }
}

// A missing, empty or damaged menu.dat is named once at start, and what it holds names no
// window: the program starts with what it could read, and no heading carries garbage.
TEST_F(Startup, AMissingOrDamagedMenuDatIsNamedOnceAndItsGarbageNamesNoWindow) {
    const std::string junk = std::string("\x01\x02 title\xee\xee\r\n\x7f\x00name.exe\r\n#\r\n", 27);
    struct Case {
        const char* what;
        std::optional<std::string> content;
        const char* told;
    } cases[] = {
        {"control characters", junk, "menu.dat is damaged."},
        {"a title without a file name", std::string("Tolvar Encyclopedia 99\r\n"), "menu.dat is damaged."},
        {"empty", std::string(), "menu.dat is empty."},
        {"missing", std::nullopt, "menu.dat is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        if (c.content)
            write_file((root_ / "program" / "menu.dat").string(), *c.content);
        else
            fs::remove(root_ / "program" / "menu.dat");
        std::string told;
        answer_box(p(), "OK", &told);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        for (size_t at; (at = told.find("\r\n")) != std::string::npos;)
            told.erase(at, 2);  // the box's breaks
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(told.find((root_ / "program" / "menu.dat").string()), std::string::npos) << told;
        const std::string garbage("\x01\x02\x7f\xee", 4);
        EXPECT_EQ(ProgramTitle.find_first_of(garbage), std::string::npos) << ProgramTitle;
        EXPECT_EQ(ProgramFileName.find_first_of(garbage), std::string::npos) << ProgramFileName;
        EXPECT_EQ(chapter().Caption.get().find_first_of(garbage), std::string::npos);
        EXPECT_TRUE(p().unanswered().empty()) << "one message only";
    }
}

// A folder where a picture or an item table should be is a file that cannot be read:
// start-up goes on without it.
TEST_F(Startup, FoldersInPlaceOfPicturesAndItemTablesAreSkipped) {
    for (const char* name : {"dback.bmp", "holdp2.inf", "holdp1.inf"}) {
        prepare();
        fs::path file = root_ / "program" / name;
        const auto holdp1_length = static_cast<int32_t>(fs::file_size(root_ / "program" / "holdp1.inf"));
        fs::remove(file);
        fs::create_directories(file);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show()) << name;
        EXPECT_TRUE(chapter().Visible) << name;
        EXPECT_EQ(TopicInfo.UBound(), 30000) << name;
        if (std::string(name) == "holdp2.inf") {
            EXPECT_EQ(TopicInfoHigh.UBound(), holdp1_length / 4);
        }
        if (std::string(name) == "dback.bmp") {
            DialogBitmap = "\\dback.bmp";
            EXPECT_EQ(shell::read_bitmap_file(AppPath + DialogBitmap), nullptr);
        }
    }
}

// On a screen wider than 800 pixels the main window's background is the texture with a
// black one-pixel outline along the window's edges, as the first screen shows it.
TEST_F(Startup, OnAWideScreenTheTextureIsOutlinedAlongTheWindowsEdges) {
    start_book_on({1024, 768, 32, 15});
    std::ifstream in(root_ / "program" / "feet.bmp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 800 * 600 * 3);
    // The file's rows run bottom-up, three bytes a pixel.
    const auto texture = [&](int x, int y) {
        const size_t at = 54 + size_t(599 - y) * 800 * 3 + size_t(x) * 3;
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]));
        };
        return (byte(at + 2) << 16) | (byte(at + 1) << 8) | byte(at);
    };
    chapter_form& m = chapter();
    const int left = static_cast<int>(m.Left / 15), top = static_cast<int>(m.Top / 15);
    ASSERT_EQ(m.Width.get(), 12000);
    ASSERT_EQ(m.Height.get(), 9000);
    // Points beside the contents picture and below it, where the background shows: black on
    // the window's edges, the texture one pixel in.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{0, 300},
                                                                  {1, 300},
                                                                  {2, 450},
                                                                  {799, 300},
                                                                  {798, 300},
                                                                  {797, 450},
                                                                  {400, 599},
                                                                  {400, 598},
                                                                  {0, 599},
                                                                  {799, 599},
                                                                  {40, 597},
                                                                  {760, 598}}) {
        const uint32_t expected = x == 0 || x == 799 || y == 599 ? 0 : texture(x, y);
        EXPECT_EQ(p().screen_pixel(left + x, top + y), expected) << x << "," << y;
    }
}

// The background texture and the contents picture are read ahead while the display
// opens; a file changed before start-up reads it is shown as it is then.
TEST_F(Startup, PicturesReadAheadGiveWayToFilesChangedBeforeTheyAreShown) {
    prepare();
    program_.reset();
    program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{1024, 768, 32, 15});
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    shell::set_command_line("noprint");
    shell::read_first_screen_ahead();
    // The rollover image in place of the contents picture, and the texture's colours
    // turned round.
    const fs::path program = root_ / "program";
    fs::copy_file(program / "mover.jpg", program / "contents.jpg", fs::copy_options::overwrite_existing);
    std::string feet = read_file((program / "feet.bmp").string());
    ASSERT_EQ(feet.size(), 54u + 800 * 600 * 3);
    for (size_t i = 54; i < feet.size(); ++i)
        feet[i] = static_cast<char>(255 - static_cast<unsigned char>(feet[i]));
    write_file((program / "feet.bmp").string(), feet);
    fs::last_write_time(program / "feet.bmp",
                        fs::last_write_time(program / "feet.bmp") + std::chrono::seconds(2));

    ASSERT_FALSE(ends_program([] { shell::startup(); }));
    ASSERT_FALSE(ends_program([this] { p().advance(20); }));
    p().pump();
    chapter_form& m = chapter();
    ASSERT_TRUE(m.tcontents.Visible);
    EXPECT_EQ(m.Picbuf2.FileName.get(), AppPath + "\\mover.jpg");
    EXPECT_EQ(pixels(m.tcontents), pixels(m.Picbuf2));
    // Beside the contents picture the texture shows, one pixel in from the outline.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(feet[i])); };
    const size_t at = 54 + size_t(599 - 300) * 800 * 3 + 1 * 3;
    EXPECT_EQ(p().screen_pixel(static_cast<int>(m.Left / 15) + 1, static_cast<int>(m.Top / 15) + 300),
              (byte(at + 2) << 16) | (byte(at + 1) << 8) | byte(at));
}

// Every picture a returning reader's start loads up to the first screen comes from the
// pictures read ahead, on a wide and on a narrow screen (the tool bars' files differ).
TEST_F(Startup, EveryPictureOfTheFirstScreenIsReadAhead) {
    for (forms::harness::ScreenSetup screen :
         {forms::harness::ScreenSetup{1024, 768, 32, 15}, forms::harness::ScreenSetup{640, 480, 32, 15}}) {
        SCOPED_TRACE(screen.width);
        prepare();
        program_.reset();
        program_ = std::make_unique<forms::harness::Program>(screen);
        // A movie folder named: no start video.
        write_file(windows_file("tolvar99.ini"),
                   "[Tolvar Encyclopedia 99]\r\nMOVIE_DIR=D:\\tolvar99\\movies\\\r\n");
        ASSERT_TRUE(start("noprint"));
        chapter().Timer4_Timer();
        ASSERT_TRUE(chapter().tcontents.Visible);
        const qz::ReadAheadCount count = qz::pictures_read_ahead_count();
        EXPECT_EQ(count.not_served, 0);
        EXPECT_GE(count.served, 12);
    }
}

// The first usable screen is made by the main window's first timer tick; the popup menus,
// the contents screen's rollover image and the article window's place beside the main
// window are made at the next turn of the loop, after that screen is drawn. A menu asked for
// before then is made at once, and only once; a page opened before then keeps the rollover
// image out.
TEST_F(Startup, TheMenusRolloverImageAndArticleWindowsPlaceAreMadeAfterTheFirstScreen) {
    enum class Before { Nothing, MenuOpened, PageOpened };
    for (Before before : {Before::Nothing, Before::MenuOpened, Before::PageOpened}) {
        SCOPED_TRACE(static_cast<int>(before));
        prepare();
        program_.reset();
        program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{1024, 768, 32, 15});
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start("noprint"));
        chapter_form& m = chapter();
        const std::string rollover = AppPath + "\\mover.jpg";
        m.Timer4_Timer();
        EXPECT_TRUE(m.Visible);
        EXPECT_TRUE(m.tcontents.Visible);
        EXPECT_FALSE(forms::find_form("startup"));
        EXPECT_FALSE(textarea().Visible);
        EXPECT_EQ(m.Picbuf2.Xresolution(), 0);
        if (before == Before::Nothing) {
            EXPECT_EQ(m.MnuClass, nullptr);
            EXPECT_TRUE(MenuItems.empty());
        } else if (before == Before::MenuOpened) {
            RECT menu_rect{};
            p().while_menu_open([&] {
                auto tops = user::top_level_windows();
                ASSERT_FALSE(tops.empty());
                GetWindowRect(tops.back(), &menu_rect);
            });
            m.helpbutton.Click();
            EXPECT_EQ(menu_rect.bottom - menu_rect.top - 6, 7 * 36);  // the help menu's seven items
            EXPECT_EQ(MenuItems.size(), 184u);
        } else {
            std::string title = "Gregorian Chant";
            GOTO_TOPIC(title, 0);
            EXPECT_FALSE(m.tcontents.Visible);
        }
        p().pump();
        EXPECT_NE(m.MnuClass, nullptr);
        EXPECT_EQ(MenuItems.size(), 184u);
        if (before == Before::PageOpened) {
            EXPECT_NE(m.Picbuf2.FileName.get(), rollover);
            continue;
        }
        EXPECT_EQ(m.Picbuf2.FileName.get(), rollover);
        EXPECT_EQ(m.Picbuf2.Xresolution(), m.tcontents.Xresolution());
        // The article window is laid out in place, shown beyond the screen's right edge until a
        // page with text brings it in.
        EXPECT_TRUE(textarea().Visible);
        EXPECT_EQ(textarea().Left.get(), forms::Screen.Width.get());
    }
}

// The program's own pictures are read from their files; a file cut short of its rows
// loads nothing instead of reading past its end.
TEST_F(Startup, BitmapFilesLoadWholeOrNotAtAll) {
    prepare();
    ASSERT_TRUE(start_and_show());
    const fs::path feet = root_ / "program" / "feet.bmp";
    std::ifstream in(feet, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100000u);

    HBITMAP whole = shell::read_bitmap_file(AppPath + "\\feet.bmp");
    ASSERT_NE(whole, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(whole, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 800);
    EXPECT_EQ(info.bmHeight, 600);
    // The picture's top-left pixel is the first of the file's last row (rows run bottom-up).
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, whole);
    const size_t last_row = bytes.size() - 800 * 3;
    const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(byte(last_row + 2), byte(last_row + 1), byte(last_row)));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(whole);

    for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t{60}}) {
        std::ofstream(root_ / "program" / "cut.bmp", std::ios::binary) << bytes.substr(0, keep);
        EXPECT_EQ(shell::read_bitmap_file(AppPath + "\\cut.bmp"), nullptr) << keep;
    }

    // A 256-colour picture is read whole, and cut short loads nothing as well.
    std::ifstream in8(root_ / "program" / "dback256.bmp", std::ios::binary);
    const std::string bytes8((std::istreambuf_iterator<char>(in8)), std::istreambuf_iterator<char>());
    HBITMAP indexed = shell::read_bitmap_file(AppPath + "\\dback256.bmp");
    ASSERT_NE(indexed, nullptr);
    ASSERT_TRUE(GetObjectA(indexed, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 800);
    EXPECT_EQ(info.bmHeight, 600);
    DeleteObject(indexed);
    std::ofstream(root_ / "program" / "cut.bmp", std::ios::binary) << bytes8.substr(0, bytes8.size() - 1);
    EXPECT_EQ(shell::read_bitmap_file(AppPath + "\\cut.bmp"), nullptr);
}

TEST_F(Startup, AtTwoHundredFiftySixColoursNowarnDecidesTheWarning) {
    struct Case {
        const char* nowarn;  // nullptr: no settings file
        bool warned;
    } cases[] = {{nullptr, true}, {"", true},    {"0", true}, {"abc", true},
                 {"1abc", true},  {"-1", false}, {"1", false}};
    for (const Case& c : cases) {
        prepare();
        program_.reset();
        program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, 8, 15});
        if (c.nowarn)
            write_file(windows_file("tolvar99.ini"),
                       std::string("[Tolvar Encyclopedia 99]\r\nMOVIE_DIR=x\r\nNOWARN=") + c.nowarn + "\r\n");
        NoColorWarning = 0;
        bool warned = false;
        p().on_modal("slow_warning", [this, &warned](forms::Form& f) {
            warned = true;
            auto& w = static_cast<shell::slow_warning_form&>(f);
            EXPECT_EQ(w.frame_header(0).Caption.get(), "Color Warning:");
            EXPECT_EQ(
                w.Label1.Caption.get(),
                "This product contains high quality photographs that are best suited to high color modes. "
                "Currently you are running in 256 colors. This product will run quite well, but major "
                "performance and visual enhancements will be made by switching to 32,000, 64,000 or higher "
                "color modes.");
            EXPECT_EQ(w.Label2.Caption.get(), "Do not warn me next time");
            EXPECT_EQ(w.command3.Caption.get(), "Continue");
            EXPECT_EQ(w.aheading.Text.get(), "Warning");
            p().advance(5);  // the reveal
            p().click("slow_warning.command3");
        });
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show()) << (c.nowarn ? c.nowarn : "no file");
        EXPECT_EQ(warned, c.warned) << (c.nowarn ? c.nowarn : "no file");
    }
}

// The colour table of a palettised BMP (empty for one above 8 bits per pixel).
std::vector<PALETTEENTRY> bmp_colour_table(const std::string& bmp) {
    auto field = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(bmp.at(at + i));
        return v;
    };
    std::vector<PALETTEENTRY> table;
    int bits = static_cast<int>(field(28, 2));
    if (bits > 8) return table;
    uint32_t count = field(46, 4) ? field(46, 4) : 1u << bits;
    size_t at = 14 + field(14, 4);
    for (uint32_t i = 0; i < count; ++i, at += 4)
        table.push_back(
            PALETTEENTRY{uint8_t(bmp.at(at + 2)), uint8_t(bmp.at(at + 1)), uint8_t(bmp.at(at)), 0});
    return table;
}

TEST_F(Startup, AtTwoHundredFiftySixColoursTheScreenPaletteIsIndeoBmpsColourTable) {
    prepare();
    program_.reset();
    program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, 8, 15});
    gdi::reset_system_palette();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nNOWARN=-1\r\n");
    std::vector<PALETTEENTRY> table = bmp_colour_table(read_file((root_ / "program" / "indeo.bmp").string()));
    ASSERT_EQ(table.size(), 256u);
    // Realised in the foreground: the 20 static colours keep the ends, the table's other
    // colours fill the places between them in order.
    std::vector<PALETTEENTRY> expected = gdi::system_palette();
    auto same = [](const PALETTEENTRY& a, const PALETTEENTRY& b) {
        return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
    };
    size_t next = 10;
    for (const PALETTEENTRY& e : table) {
        bool is_static = false;
        for (size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
            is_static = is_static || same(expected[i], e);
        if (!is_static && next < 246) expected[next++] = e;
    }
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start());
    EXPECT_EQ(ColorCount, 256);
    EXPECT_EQ(gdi::screen_info().bits_per_pixel, 8);
    std::vector<PALETTEENTRY> realised = gdi::system_palette();
    ASSERT_EQ(realised.size(), 256u);
    for (size_t i = 0; i < 256; ++i)
        EXPECT_TRUE(same(realised[i], expected[i]))
            << i << ": " << int(realised[i].peRed) << "," << int(realised[i].peGreen) << ","
            << int(realised[i].peBlue) << " expected " << int(expected[i].peRed) << ","
            << int(expected[i].peGreen) << "," << int(expected[i].peBlue);
    // dc.bmp's palette with its three fixed colours came first and was replaced.
    EXPECT_TRUE(std::none_of(realised.begin(), realised.end(), [&](const PALETTEENTRY& e) {
        return same(e, PALETTEENTRY{163, 200, 240, 0});
    }));
}
