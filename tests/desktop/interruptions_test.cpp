// Something arriving from outside while a dialog or a question waits on the real viewer: the
// window manager's close button asks as the program's own close button does (and does nothing while
// a dialog is open); a termination signal sent from another process keeps what the reader had
// open (a page's edit, a project's changes, a bookmark's name) and starts nothing a dialog's
// button would start (the Print dialog prints nothing).
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"
#include "tests/support/unwritable_folder.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// On the 800 x 600 screen: the chapter bar's SETUP, PRINT, NEXT, PROJECT and PAGE buttons, the main
// window's own close button, and the middle of the program's message box.
constexpr int kSetupX = 27, kPrintX = 136, kNextX = 373, kProjectX = 246, kPageX = 665;
// Setup's "No Background Sound" label, on the dialog as it opens.
constexpr int kNoBackgroundSoundX = 480, kNoBackgroundSoundY = 255;
constexpr int kCloseX = 781, kCloseY = 12;
constexpr int kBoxOkX = 364, kBoxY = 394;
// The authoring bar's Edit Text button, and a place past the end of Glaciers' text.
constexpr int kEditTextX = 146, kEditTextY = 9, kTextEndX = 700, kTextEndY = 491;

struct Area {
    int x, y, w, h;
};
// Where the dialogs and questions show: the middle of the screen.
constexpr Area kMiddle{260, 180, 280, 240};
// Under a window manager at 1024 x 768: the main window lies below the frame's title bar, the
// frame's close button is at the screen's top right, the dialogs show in the main window's middle.
constexpr int kMainX = 113, kMainY = 104, kTitleCloseX = 1015, kTitleCloseY = 9;
constexpr Area kMiddleUnderManager{kMainX + 260, kMainY + 180, 280, 240};

class Interruptions : public ViewerOnDesktop {
  protected:
    // Waits until `area` of the screen differs from `before` (a window came or went).
    bool changes(const std::vector<uint32_t>& before, Area a, int ms = 8000) {
        return forms::harness::wait_for([&] { return t().area(a.x, a.y, a.w, a.h) != before; }, ms);
    }
    std::vector<uint32_t> shown(Area a) { return t().area(a.x, a.y, a.w, a.h); }
    // Clicks at (x, y) and waits until a window shows in the middle of the screen.
    bool click_and_wait_for_window(int x, int y) {
        const std::vector<uint32_t> before = shown(kMiddle);
        t().click(x, y);
        const bool came = changes(before, kMiddle);
        t().settle();  // its controls are revealed a moment after it shows
        return came;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Jupiter, PAGE, Create Bookmark..., a name typed in its box.
    bool name_a_bookmark() {
        tour::Launch launch;
        launch.arguments = {"/p=\"Jupiter\""};
        if (!start(launch)) return false;
        t().click(kPageX, kBarY);
        if (!click_and_wait_for_window(505, 231)) return false;
        t().type("Giant planet");
        return true;
    }
    void expect_the_bookmark() {
        EXPECT_EQ(read(t().windows() / "tolvar99.bok"), "[BOOKMARK]\r\n\"Giant planet\"=\"Jupiter\"\r\n");
    }
    // The authoring kit on Glaciers, Edit Text, words typed at the end of its text.
    bool edit_glaciers() {
        if (!start_authoring_on("Glaciers")) return false;
        t().click(kEditTextX, kEditTextY);
        t().click(kTextEndX, kTextEndY);
        t().type(" Typed before the signal.");
        return true;
    }
    // The typed words are in Glaciers' text in its chapter file, in no other page.
    void expect_the_glaciers_edit() {
        const std::string chap3 = read(t().drive() / "tolvar99" / "chap3.inf");
        const size_t glaciers = chap3.find("\"Glaciers\",3,");
        ASSERT_NE(glaciers, std::string::npos);
        const size_t typed = chap3.find(" Typed before the signal.");
        EXPECT_NE(typed, std::string::npos) << "the edit was lost";
        EXPECT_LT(glaciers, typed);
        EXPECT_LT(typed, chap3.find("\"Rivers and Deltas\",4,")) << "written into another page";
    }
    // The files a print made (a PDF in the documents folder: no print queue here).
    std::vector<fs::path> printed() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(t().run_folder() / "home" / "Documents", ec))
            out.push_back(e.path());
        return out;
    }
    // Mercury with The Planets opened in the project window, Jupiter moved above Earth and
    // Earth removed: changes not saved yet.
    bool change_the_planets() {
        tour::Launch launch;
        launch.arguments = {"/p=\"Mercury\"", "/a=\"D:\\program\\projects\\The Planets.kvq\""};
        if (!start(launch) || !click_and_wait_for_window(kProjectX, kBarY)) return false;
        t().click(262, 410);  // Open... takes the project named on the command line
        t().click(208, 289);  // Jupiter, moved up above Earth
        t().click(480, 289);
        t().click(208, 289);  // Earth, removed
        t().click(492, 316);
        return true;
    }
    void expect_the_planets_changed(const fs::path& file) {
        const std::string project = read(file);
        EXPECT_EQ(project.find("Earth01"), std::string::npos) << project;
        EXPECT_NE(project.find("Jupiter00=The Giant\r\nSaturn00=The Ringed Planet"), std::string::npos)
            << project;
    }
    // How the viewer is ended from outside; true when it then ended by itself.
    using End = std::function<bool()>;
    // For each kind of work the reader can leave open in a dialog or a question, the viewer is
    // ended by `end` while it waits: the viewer ends, its exit status is 0 (not death by the
    // signal), what was open is in its file, the settings file is written again, and the Print
    // dialog, whose first button prints, printed nothing.
    void keeps_open_work(const End& end) {
        struct Case {
            const char* name;
            std::function<bool()> open;   // brings the dialog up; false when it did not show
            std::function<void()> check;  // afterwards, on the files
            bool noini = false;           // started with "noini": the settings file stays as it was
        };
        const Case cases[] = {
            {"the Print dialog",
             [this] {
                 tour::Launch launch;
                 launch.arguments = {"/p=\"Saturn\""};
                 return start(launch) && click_and_wait_for_window(kPrintX, kBarY);
             },
             [this] { EXPECT_TRUE(printed().empty()) << printed().front(); }},
            {"the page edit's save question",
             [this] { return edit_glaciers() && click_and_wait_for_window(kNextX, kBarY); },  // NEXT asks
             [this] { expect_the_glaciers_edit(); }, true},
            {"the page edit's save question at the exit",
             [this] {
                 if (!edit_glaciers() || !click_and_wait_for_window(kCloseX, kCloseY)) return false;
                 // OK to "This will close down ...": then the exit asks about the edit.
                 return click_and_wait_for_window(kBoxOkX, kBoxY);
             },
             [this] { expect_the_glaciers_edit(); }, true},
            {"the project's save question",
             [this] {
                 if (!change_the_planets()) return false;
                 t().click(kCloseX, kCloseY);  // the program's own close button: its question
                 t().click(kBoxOkX, kBoxY);    // OK: then the project asks about its changes
                 t().shot("project-question");
                 return true;
             },
             [this] {
                 expect_the_planets_changed(t().drive() / "program" / "projects" / "The Planets.kvq");
             }},
            {"a bookmark's name", [this] { return name_a_bookmark(); }, [this] { expect_the_bookmark(); }},
            {"a setting changed in Setup",
             [this] {
                 tour::Launch launch;
                 launch.arguments = {"/p=\"Saturn\""};
                 if (!start(launch) || !click_and_wait_for_window(kSetupX, kBarY)) return false;
                 t().click(kNoBackgroundSoundX, kNoBackgroundSoundY);  // its label ticks the box
                 return true;
             },
             // Unticked it keeps the background sound (BSOUND=10); ticked it is off.
             [this] {
                 const std::string ini = read(t().windows() / "tolvar99.ini");
                 EXPECT_NE(ini.find("\nBSOUND=0\r"), std::string::npos) << ini;
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(c.open()) << "the dialog did not show";
            // The settings file must be written again at the end.
            if (!c.noini) fs::remove(t().windows() / "tolvar99.ini");
            t().shot(std::string("before-the-end ") + c.name);
            EXPECT_TRUE(end()) << "the viewer still runs";
            EXPECT_EQ(t().how_it_ended(), "code 0");
            c.check();
            EXPECT_TRUE(fs::exists(t().windows() / "tolvar99.ini")) << "the settings were not saved";
            t().stop();
        }
    }
};

}  // namespace

// Each way the viewer is ended from outside while a dialog or a question waits keeps what
// the reader had open. SIGTERM and SIGINT are what `kill` and Ctrl+C send; SIGHUP what the
// terminal it was started from sends when it closes (before, the viewer died of it and wrote
// nothing). Each way has a suite of its own, so that they run side by side (their names are
// short: the test's folder holds the viewer's page-poke socket, whose path has a short limit).
TEST_F(Interruptions, ASignalKeepsOpenWork) {
    keeps_open_work([this] { return t().terminate(15000); });
}
class EndByHangUp : public Interruptions {};
TEST_F(EndByHangUp, KeepsOpenWork) {
    keeps_open_work([this] { return t().terminate(15000, SIGHUP); });
}
class EndByCtrlC : public Interruptions {};
TEST_F(EndByCtrlC, KeepsOpenWork) {
    keeps_open_work([this] { return t().terminate(15000, SIGINT); });
}
// The desktop session ends: the X server and the termination signal come together, in
// either order. With the signal first, the viewer's saving was cut short when the display
// went during it (the settings file was not written).
class TwoEnds : public Interruptions {};
TEST_F(TwoEnds, SignalThenDesktopGone) {
    keeps_open_work([this] { return t().end_session(15000, /*viewer_first=*/true); });
}
TEST_F(TwoEnds, DesktopGoneThenSignal) {
    keeps_open_work([this] { return t().end_session(15000); });
}

// Under a window manager (openbox) at 1024 x 768: its title-bar close button does nothing while the
// Print dialog is open (nothing is printed, nothing closes), then asks as the program's own
// close button does: Cancel keeps the viewer, OK ends it with its settings saved.
TEST_F(Interruptions, TitleBarCloseAsks) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury"));
    t().settle();
    const Area middle = kMiddleUnderManager;
    auto click_and_wait = [&](int x, int y) {
        const std::vector<uint32_t> before = shown(middle);
        t().click(x, y);
        const bool came = changes(before, middle);
        t().settle();
        return came;
    };

    ASSERT_TRUE(click_and_wait(kMainX + kPrintX, kMainY + kBarY)) << "no Print dialog";
    t().shot("print-dialog");
    const std::vector<uint32_t> dialog = shown(middle);
    t().click(kTitleCloseX, kTitleCloseY);
    t().shot("title-bar-close-over-the-dialog");
    EXPECT_TRUE(t().running());
    EXPECT_TRUE(shown(middle) == dialog) << "the Print dialog did not stay as it was";
    t().click(kMainX + 510, kMainY + 466);  // its Cancel

    ASSERT_TRUE(click_and_wait(kTitleCloseX, kTitleCloseY)) << "no question";
    t().shot("title-bar-close-asks");
    t().click(kMainX + 436, kMainY + kBoxY);  // Cancel
    EXPECT_TRUE(t().running()) << "Cancel ended the viewer";

    ASSERT_TRUE(click_and_wait(kTitleCloseX, kTitleCloseY)) << "no question the second time";
    t().click(kMainX + kBoxOkX, kMainY + kBoxY);  // OK
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000)) << "OK left it running";
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(fs::exists(t().windows() / "tolvar99.ini")) << "the settings were not saved";
}

// The projects folder refuses the save (read-only; as root, whom permissions do not stop,
// immutable): a termination with The Planets changed keeps the project under its name in
// the Windows folder, and standard error says where (before, the changes were lost).
class RefusingFolder : public Interruptions {};
TEST_F(RefusingFolder, AProjectIsKept) {
    ASSERT_TRUE(change_the_planets());
    const fs::path projects = t().drive() / "program" / "projects";
    const std::string before = read(projects / "The Planets.kvq");
    test_support::UnwritableFolder refusing(projects, test_support::UnwritableFolder::Kind::read_only);
    if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    EXPECT_TRUE(read(projects / "The Planets.kvq") == before);
    expect_the_planets_changed(t().windows() / "The Planets.kvq");
    const std::string log = read(t().run_folder() / "viewer.log");
    EXPECT_NE(
        log.find("The project's changes have been kept in " + (t().windows() / "The Planets.kvq").string()),
        std::string::npos)
        << log;
}

// Under a window manager: a termination signal while the title-bar close's question waits
// ends the viewer with its settings written (they were lost in 2 of 7 runs); the title-bar
// close while the start film plays ends the viewer (it did nothing before), as the README says
// of a close during start-up.
class TitleBarClose : public Interruptions {};
TEST_F(TitleBarClose, SignalAtQuestionAndCloseInFilm) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury"));
    t().settle();
    const Area middle = kMiddleUnderManager;
    const std::vector<uint32_t> before = shown(middle);
    t().click(kTitleCloseX, kTitleCloseY);
    ASSERT_TRUE(changes(before, middle)) << "no question";
    t().settle();
    t().shot("the-close-question");
    fs::remove(t().windows() / "tolvar99.ini");
    // Two signals at once, as Ctrl+C and a kill from a session's end.
    kill(t().viewer_pid(), SIGINT);
    kill(t().viewer_pid(), SIGTERM);
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    EXPECT_TRUE(fs::exists(t().windows() / "tolvar99.ini")) << "the settings were not saved";

    // Started again; the start film plays (nothing skips it) when the title-bar close comes.
    tour::Launch at_1024;
    at_1024.arguments = {"/p=\"Mercury\""};
    at_1024.width = 1024;
    at_1024.height = 768;
    ASSERT_TRUE(t().relaunch(at_1024));
    ASSERT_TRUE(forms::harness::wait_for([&] { return t().skip_button_row() >= 0; }, 10000))
        << "no start film";
    t().shot("the-start-film", 0);
    ASSERT_TRUE(t().running());
    t().click(kTitleCloseX, kTitleCloseY);
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000)) << "the close did nothing";
    EXPECT_EQ(t().how_it_ended(), "code 0");
}

// The desktop session ends while the Create Bookmark dialog holds a typed name: the X server
// goes as the viewer is asked to end, and the name is a bookmark all the same.
TEST_F(Interruptions, ALostDesktopKeepsABookmarksName) {
    ASSERT_TRUE(name_a_bookmark());
    EXPECT_TRUE(t().end_session(15000)) << "the viewer still runs";
    expect_the_bookmark();
}
