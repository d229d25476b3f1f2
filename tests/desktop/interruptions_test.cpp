// Something arriving from outside while a dialog or a question waits on the real viewer: the
// window manager's close button asks as the program's own close button does (and does nothing while
// a dialog is open); a termination signal sent from another process keeps what the reader had
// open (a page's edit, a project's changes, a bookmark's name, a heading, a font), also where its
// own folder refuses it, and starts nothing a dialog's button would start (the Print dialog
// prints nothing).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"
#include "tests/support/unwritable_folder.h"

namespace {

using desktop_test::kBarY;
using desktop_test::kNote;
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
// The chapter bar's TEXT button, which hides the text (and asks about its open edit first).
constexpr int kTextX = 555;

struct Area {
    int x, y, w, h;
};
// Where the dialogs and questions show: the middle of the screen.
constexpr Area kMiddle{260, 180, 280, 240};
// Under a window manager at 1024 x 768: the viewer's window, fitted with its frame into the
// screen, shows its screen's middle, the main window 8 rows lower than without the frame; the
// frame's close button is at the screen's top right, the dialogs show in the main window's middle.
constexpr int kMainX = 112, kMainY = 92, kTitleCloseX = 1015, kTitleCloseY = 9;
constexpr Area kMiddleUnderManager{kMainX + 260, kMainY + 180, 280, 240};

class Interruptions : public ViewerOnDesktop {
  protected:
    // Waits until `area` of the screen differs from `before` (a window came or went).
    bool changes(const tour::Pixels& before, Area a, int ms = 8000) {
        return forms::harness::wait_for([&] { return t().area(a.x, a.y, a.w, a.h) != before; }, ms);
    }
    tour::Pixels shown(Area a) { return t().area(a.x, a.y, a.w, a.h); }
    // Clicks at (x, y) and waits until a window shows in the middle of the screen.
    bool click_and_wait_for_window(int x, int y) {
        const tour::Pixels before = shown(kMiddle);
        t().click(x, y);
        const bool came = changes(before, kMiddle);
        t().settle();  // its controls are revealed a moment after it shows
        return came;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // What the viewer said on standard error, and how many times `text` holds `line`.
    std::string said() { return read(t().run_folder() / "viewer.log"); }
    static int times(const std::string& text, const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
    // Jupiter, PAGE, Create Bookmark..., a name typed in its box; the viewer started as
    // `launch` says, the page added to its arguments.
    bool name_a_bookmark(tour::Launch launch = {}) {
        launch.arguments.push_back("/p=\"Jupiter\"");
        if (!start(launch)) return false;
        t().click(kPageX, kBarY);
        if (!click_and_wait_for_window(505, 231)) return false;
        t().type("Giant planet");
        return true;
    }
    void expect_the_bookmark() {
        EXPECT_EQ(read(t().windows() / "tolvar99.bok"), "[BOOKMARK]\r\n\"Giant planet\"=\"Jupiter\"\r\n");
    }
    // The authoring kit on Glaciers, Edit Text, words typed at the end of its text; with
    // `noini` the settings file is not written.
    bool edit_glaciers(bool noini = true) {
        if (!start_authoring_on("Glaciers", noini)) return false;
        type_into_glaciers();
        return true;
    }
    // Edit Text on Glaciers, shown; words typed at the end of its text. `dx`, `dy`: where the
    // viewer's screen lies.
    void type_into_glaciers(int dx = 0, int dy = 0) {
        t().click(dx + kEditTextX, dy + kEditTextY);
        t().click(dx + kTextEndX, dy + kTextEndY);
        t().type(" Typed before the signal.");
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
    // Earth removed: changes not saved yet. The viewer started as `launch` says, the page and
    // the project added to its arguments.
    bool change_the_planets(tour::Launch launch = {}) {
        launch.arguments.insert(launch.arguments.end(),
                                {"/p=\"Mercury\"", "/a=\"D:\\program\\projects\\The Planets.kvq\""});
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
             // Standard error tells the question once, and that the end answered it (before,
             // it read as if the program still asked, and nothing said the project was saved).
             [this] {
                 expect_the_planets_changed(t().drive() / "program" / "projects" / "The Planets.kvq");
                 const std::string log = said();
                 EXPECT_EQ(times(log, "Would you like to save them?"), 1) << log;
                 EXPECT_EQ(times(log,
                                 "Tolvar Encyclopedia 99: You have made changes to the current project. "
                                 "Would you like to save them? [Answered Yes: the program is ending.]\n"),
                           1)
                     << log;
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
        const tour::Pixels before = shown(middle);
        t().click(x, y);
        const bool came = changes(before, middle);
        t().settle();
        return came;
    };

    ASSERT_TRUE(click_and_wait(kMainX + kPrintX, kMainY + kBarY)) << "no Print dialog";
    t().shot("print-dialog");
    const tour::Pixels dialog = shown(middle);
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
    fs::remove(t().windows() / "tolvar99.ini");   // to be written again at the end
    t().click(kMainX + kBoxOkX, kMainY + kBoxY);  // OK
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000)) << "OK left it running";
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(fs::exists(t().windows() / "tolvar99.ini")) << "the settings were not saved";
}

// The projects folders refuse the save, the book's and the reader's own beside the Windows
// folder (read-only; as root, whom permissions do not stop, immutable): a termination with The
// Planets changed keeps the project under its name in the Windows folder, the reader's alone
// (0600), and standard error says where (before, the changes were lost).
class RefusingFolder : public Interruptions {};
TEST_F(RefusingFolder, AProjectIsKept) {
    ASSERT_TRUE(change_the_planets());
    const fs::path projects = t().drive() / "program" / "projects";
    const std::string before = read(projects / "The Planets.kvq");
    test_support::UnwritableFolder refusing(projects, test_support::UnwritableFolder::Kind::read_only);
    test_support::UnwritableFolder refusing_own(t().run_folder() / "projects",
                                                test_support::UnwritableFolder::Kind::read_only);
    if (!refusing.ready() || !refusing_own.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    EXPECT_TRUE(read(projects / "The Planets.kvq") == before);
    expect_the_planets_changed(t().windows() / "The Planets.kvq");
    EXPECT_EQ(fs::status(t().windows() / "The Planets.kvq").permissions(), fs::perms(0600));
    const std::string log = read(t().run_folder() / "viewer.log");
    EXPECT_NE(
        log.find("The project's changes have been kept in " + (t().windows() / "The Planets.kvq").string()),
        std::string::npos)
        << log;
}

// Started as `tolvar99 2>&1 | tee log` from a terminal that then closes: `tee` is gone when
// the hang-up reaches the viewer. The viewer's first message at its end (the project's
// question, answered unshown on standard error) goes to a pipe nobody reads: it fails, and the
// project's changes are kept all the same (before, the viewer died of SIGPIPE, status 141).
class GonePipe : public Interruptions {};
TEST_F(GonePipe, AnEndOutlivesItsOwnOutput) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    tour::Launch launch;
    launch.output = ends[1];
    const bool changed = change_the_planets(launch);
    close(ends[1]);
    close(ends[0]);  // the reader goes
    ASSERT_TRUE(changed);
    EXPECT_TRUE(t().terminate(15000, SIGHUP)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    expect_the_planets_changed(t().drive() / "program" / "projects" / "The Planets.kvq");
}

// The X server stopped (SIGSTOP, as a suspended or locked desktop may stop it) when the viewer
// is told to end: the bookmark's name is kept and the viewer ends without waiting for the
// server to run again (before, it waited in the display's teardown for as long as the server
// stayed stopped). The wait here is generous; the viewer waits for the server a short while.
class StoppedServer : public Interruptions {
  protected:
    // The server stopped until the case is over.
    struct Stop {
        explicit Stop(pid_t server) : server(server) { stopped = kill(server, SIGSTOP) == 0; }
        ~Stop() { kill(server, SIGCONT); }
        pid_t server;
        bool stopped;
    };
    // The viewer's main thread waits in the X library for the server (a write to a connection
    // the server does not read, or its answer): in poll on that one connection, for good. Its
    // own loop waits on two.
    bool waits_for_the_server() {
        return forms::harness::wait_for(
            [&] {
                const forms::harness::ProcessLook look = forms::harness::look_at(t().viewer_pid());
                return look.in_poll && look.poll_fds == 1 && look.poll_ms == -1;
            },
            8000);
    }
    // Asks the viewer for a page as another program does, without waiting for it to be shown.
    void poke_at_once(const char* title) {
        const pid_t poke =
            tour::spawn({t().paths().poke.string(), title}, {{"XDG_RUNTIME_DIR", t().runtime().string()}},
                        t().run_folder() / "poke.log");
        int status = 0;
        if (poke > 0) forms::harness::wait_for([&] { return waitpid(poke, &status, WNOHANG) == poke; }, 5000);
    }
};
TEST_F(StoppedServer, AnEndDoesNotWaitForIt) {
    ASSERT_TRUE(name_a_bookmark());
    const pid_t server = t().server_pid();
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    kill(t().viewer_pid(), SIGTERM);
    const bool ended = forms::harness::wait_for([&] { return !t().running(); }, 5000);
    kill(server, SIGCONT);
    EXPECT_TRUE(ended) << "the viewer waits for the stopped server";
    if (!ended) ASSERT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000));
    EXPECT_EQ(t().how_it_ended(), "code 0");
    expect_the_bookmark();
}

// The server stops while the viewer draws: pages poked by another program or The Planets run
// as a tour, the project changed and not saved (what the viewer sends fills the connection, and
// its main thread waits in the X library for the server to read when SIGTERM comes); or an open
// page edit, which the end saves and shows. The viewer ends without waiting for the server,
// the work kept and the settings written (before, it waited for as long as the server stayed
// stopped, and a kill lost it all).
TEST_F(StoppedServer, AnEndWhileItDraws) {
    struct Case {
        const char* name;
        std::function<bool()> open;   // with the server running
        std::function<void()> draw;   // with the server stopped, before the signal
        std::function<void()> check;  // afterwards, on the files
    };
    const auto the_planets = [this] {
        expect_the_planets_changed(t().drive() / "program" / "projects" / "The Planets.kvq");
    };
    const Case cases[] = {
        {"pages poked", [this] { return change_the_planets(); },
         [this] {
             for (const char* title : {"Saturn", "Jupiter", "Mars"}) poke_at_once(title);
         },
         the_planets},
        {"the project run as a tour",
         [this] {
             if (!change_the_planets()) return false;
             t().click(208, 263);  // Mercury, where the run starts
             t().click(468, 410);  // Run...
             t().click(236, 223);  // Documentary Mode's "Continually loop documentary"
             t().click(358, 415);  // its OK
             t().shot("the-tour-runs", 300);
             return true;
         },
         [] {}, the_planets},
        {"a page edit saved by the end", [this] { return edit_glaciers(/*noini=*/false); }, nullptr,
         [this] { expect_the_glaciers_edit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.open());
        fs::remove(t().windows() / "tolvar99.ini");
        {
            Stop stop(t().server_pid());
            ASSERT_TRUE(stop.stopped);
            if (c.draw) {
                c.draw();
                ASSERT_TRUE(waits_for_the_server()) << "the viewer does not wait for the server";
            }
            EXPECT_TRUE(t().terminate(5000)) << "the viewer waits for the stopped server";
        }
        ASSERT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000));
        EXPECT_EQ(t().how_it_ended(), "code 0");
        c.check();
        EXPECT_TRUE(fs::exists(t().windows() / "tolvar99.ini")) << "the settings were not saved";
        t().stop();
    }
}

// Under a window manager: a termination signal while the title-bar close's question waits
// ends the viewer with its settings written (they were lost in 2 of 7 runs); the title-bar
// close while the start film plays ends the viewer (it did nothing before), as the README says
// of a close during start-up. The tests' start film lasts minutes: the close comes while it
// plays, whatever the machine's pace.
class TitleBarClose : public Interruptions {};
TEST_F(TitleBarClose, SignalAtQuestionAndCloseInFilm) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury"));
    t().settle();
    const Area middle = kMiddleUnderManager;
    const tour::Pixels before = shown(middle);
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

    // Started again as a first-time reader; the start film plays (nothing skips it) when the
    // title-bar close comes.
    play_start_film();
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

// ---- Typed work at an end, where its own folder refuses it -----------------------------------

namespace {

// On the 800 x 600 screen: the authoring bar's Heading button; Setup's Change Font... button;
// the right end of the font dialog's size box; a place in Saturn's text and its menu's
// "Change Text Font...", "Change Text Colour..." and "Change Text Background Colour...".
constexpr int kHeadingX = 286, kHeadingY = 8;
constexpr int kChangeFontX = 311, kChangeFontY = 149;
constexpr int kSizeBoxEndX = 532, kSizeBoxY = 152;
// The boxes typed in: the font dialog's size box and the Heading dialog's.
constexpr Area kSizeBox{478, 143, 58, 19}, kHeadingBox{252, 210, 294, 18};
constexpr int kSaturnTextX = 700, kSaturnTextY = 300, kTextMenuItemX = 527;
constexpr int kTextFontItemY = 430, kTextColourItemY = 466, kBackColourItemY = 502;
// The Print dialog's "Select Printer Font..." button, and the font dialog's font box.
constexpr int kPrinterFontX = 233, kPrinterFontY = 466, kFontBoxX = 260, kFontBoxY = 152;
constexpr Area kFontBox{172, 143, 178, 19};
// The colour dialog's red and black swatches, and its sample of the colour chosen.
constexpr int kSwatchX = 259, kRedSwatchY = 168, kBlackSwatchY = 232;
constexpr Area kColourSample{420, 150, 120, 50};
// The system message box's icon in the middle of the screen: the page edit's question (a blue
// question mark) and the save failure (a red stop sign), whose box is as wide as the folder it
// names: its icon is looked for along the row, left of the article's red text.
constexpr Area kQuestionIcon{222, 277, 33, 30}, kStopIcon{100, 250, 300, 80};
constexpr const char* kEditQuestion = "Would you like to save the changes you have made to this page?";
constexpr const char* kSaveFailure = "Error saving file - file not saved.";

class AtTheEnd : public Interruptions {
  protected:
    using Kind = test_support::UnwritableFolder::Kind;
    void TearDown() override {
        refusing_.clear();
        Interruptions::TearDown();
    }
    // `folder` refuses new files until the case is over; false when this machine cannot make it so.
    bool refuse(const fs::path& folder, Kind kind = Kind::read_only) {
        refusing_.push_back(std::make_unique<test_support::UnwritableFolder>(folder, kind));
        return refusing_.back()->ready();
    }
    // The case is over: the viewer ended, the folders as they were.
    void next_case() {
        t().stop();
        refusing_.clear();
    }
    // Waits until `a` shows at least `least` pixels that `test` picks.
    bool shows(Area a, bool (*test)(uint32_t), int least = 40) {
        return forms::harness::wait_for(
            [&] {
                const tour::Pixels now = shown(a);
                return std::count_if(now.begin(), now.end(), test) >= least;
            },
            8000);
    }
    static bool strong_blue(uint32_t p) {
        return (p & 0xFF) > 180 && (p >> 8 & 0xFF) < 90 && (p >> 16 & 0xFF) < 90;
    }
    static bool strong_red(uint32_t p) {
        return (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90;
    }
    // The reader's file of unsaved page edits holds the edit of Glaciers, headed by its title.
    fs::path expect_the_kept_edit() {
        const fs::path kept = t().windows() / "tolvar99 unsaved page edits.txt";
        const std::string edit = read(kept);
        EXPECT_EQ(edit.rfind("\"Glaciers\"\r\n", 0), 0u) << edit;
        EXPECT_NE(edit.find(" Typed before the signal."), std::string::npos) << "the edit was lost";
        return kept;
    }
    // Does `act` and waits until what it brings in `a` comes and holds still (its controls drawn).
    bool brings(Area a, const std::function<void()>& act) {
        const tour::Pixels before = shown(a);
        act();
        tour::Pixels last = before;
        if (!changes(before, a)) return false;
        return forms::harness::wait_for(
            [&] {
                tour::Pixels now = shown(a);
                const bool still = now == last;
                last = std::move(now);
                if (!still) t().settle();
                return still;
            },
            8000);
    }
    // Waits until `a` shows fewer than `least` pixels that `test` picks (a box went).
    bool goes(Area a, bool (*test)(uint32_t), int least = 40) {
        return forms::harness::wait_for(
            [&] {
                const tour::Pixels now = shown(a);
                return std::count_if(now.begin(), now.end(), test) < least;
            },
            8000);
    }
    // An area of the 800 x 600 screen where the viewer's screen lies `dx`, `dy` further.
    static Area moved(Area a, int dx, int dy) { return {a.x + dx, a.y + dy, a.w, a.h}; }
    // The page edit's question shows; Yes (its default button, Return) and the save fails: the
    // failure's box waits. `dx`, `dy`: where the viewer's screen lies.
    bool yes_and_the_failure(int dx = 0, int dy = 0) {
        if (!shows(moved(kQuestionIcon, dx, dy), strong_blue)) return false;
        t().key("Return");
        return shows(moved(kStopIcon, dx, dy), strong_red);
    }
    // The failure's box answered with OK (Return): it goes.
    bool ok_to_the_failure(int dx = 0, int dy = 0) {
        t().key("Return");
        return goes(moved(kStopIcon, dx, dy), strong_red);
    }
    // The program's own message box, its deep blue text field, in the middle of the screen.
    static bool box_field(uint32_t p) { return (p & 0xFFFFFF) == 0x1E3298; }
    bool program_box_shows(int dx = 0, int dy = 0) { return shows(moved(kMiddle, dx, dy), box_field, 2000); }
    // A dialog brought up holding typed work, the viewer ended from outside while it waits,
    // and what was kept checked; each case on a viewer of its own.
    struct EndCase {
        const char* name;
        std::function<bool()> open;  // false when the dialog did not show, or no folder refuses here
        End end;
        std::function<void()> check;
        bool full_folder = false;  // a folder it fills, which only root can make
    };
    // Runs the cases; those with a full folder are left out for anyone but root, the test then
    // skipped saying so once the others have run.
    void run_end_cases(const std::vector<EndCase>& cases) {
        std::string left_out;
        for (const EndCase& c : cases) {
            if (c.full_folder && ::geteuid() != 0) {
                left_out += std::string(left_out.empty() ? "" : "; ") + c.name;
                continue;
            }
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(c.open()) << "the dialog did not show, or no folder refuses here";
            t().shot(std::string("before the end ") + c.name, 300);
            EXPECT_TRUE(c.end()) << "the viewer still runs";
            EXPECT_EQ(t().how_it_ended(), "code 0");
            c.check();
            next_case();
        }
        if (!left_out.empty())
            GTEST_SKIP() << "a full folder, which needs root (not root): left out " << left_out;
    }
    std::vector<std::unique_ptr<test_support::UnwritableFolder>> refusing_;
};

// Each kind of end at the box of a page edit's failed save (the book's folder read-only), the
// box reached from each place that saves the edit: the edit is kept in the reader's file of
// unsaved page edits, the chapter file is as it was, and standard error tells the question,
// the failure and where the edit went, each once. Before, the edit was lost without a word,
// and an edit kept at an end had its question and its failure told twice.
class EditAtEnd : public AtTheEnd {};
TEST_F(EditAtEnd, FailureBox) {
    struct Case {
        const char* name;
        std::function<bool()> reach;  // from the open edit to the failure's box
        End end;
    };
    const Case cases[] = {
        {"SIGTERM, after NEXT's question",
         [this] {
             t().click(kNextX, kBarY);
             return yes_and_the_failure();
         },
         [this] { return t().terminate(15000); }},
        {"SIGHUP, after Edit Text pressed again",
         [this] {
             t().click(kEditTextX, kEditTextY);
             return shows(kStopIcon, strong_red);
         },
         [this] { return t().terminate(15000, SIGHUP); }},
        {"SIGINT, after the exit's question",
         [this] {
             if (!brings(kMiddle, [this] { t().click(kCloseX, kCloseY); })) return false;
             t().click(kBoxOkX, kBoxY);  // OK to "This will close down ...": the exit asks about the edit
             return yes_and_the_failure();
         },
         [this] { return t().terminate(15000, SIGINT); }},
        {"the desktop gone, after a poke's question",
         [this] {
             t().poke("Saturn");
             return yes_and_the_failure();
         },
         [this] { return t().end_session(15000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(edit_glaciers());
        const fs::path chap3 = t().drive() / "tolvar99" / "chap3.inf";
        const std::string before = read(chap3);
        if (!refuse(chap3.parent_path())) TOLVAR_MISSING("a folder this machine lets nobody write");
        ASSERT_TRUE(c.reach()) << "no failure's box";
        t().shot(std::string("failure ") + c.name, 300);
        EXPECT_TRUE(c.end()) << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 0");
        EXPECT_TRUE(read(chap3) == before) << "chap3.inf changed";
        const fs::path kept = expect_the_kept_edit();
        const std::string log = said();
        EXPECT_EQ(times(log, kEditQuestion), 1) << log;
        EXPECT_EQ(times(log, kSaveFailure), 1) << log;
        EXPECT_EQ(times(log, "Your changes to this page have been kept in " + kept.string() + "."), 1) << log;
        next_case();
    }
}

// A note the Windows folder refuses (read-only) is kept in the reader's file of unsaved notes in
// the home folder when the reader leaves its page (NEXT), and a box says so; a termination while
// that box waits keeps nothing more: the note is in the file once, and standard error tells of
// no second keeping. Before, the end kept the same note a second time.
class NoteAtEnd : public AtTheEnd {};
TEST_F(NoteAtEnd, KeptOnceWhenASignalComesAtItsBox) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Jupiter\""};
    ASSERT_TRUE(start(launch));
    if (!refuse(t().windows())) TOLVAR_MISSING("a folder this machine lets nobody write");
    t().click(kNote, kBarY);
    t().type("Watch the Great Red Spot");
    ASSERT_TRUE(brings(kMiddle, [this] { t().click(kNextX, kBarY); })) << "no box";
    t().shot("note kept box", 300);
    EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    const fs::path kept = t().run_folder() / "home" / "tolvar99 unsaved notes.txt";
    const std::string notes = read(kept);
    EXPECT_EQ(times(notes, "\"Jupiter\"\r\nWatch the Great Red Spot\r\n"), 1) << notes;
    const std::string log = said();
    EXPECT_EQ(times(log, "Your note for \"Jupiter\" could not be stored."), 0) << log;
}

// What is typed in a dialog is kept at an end as its OK would take it, also where its folder
// refuses it: a heading the book's folder refuses goes to the reader's file of unsaved headings;
// a text size typed in the font dialog becomes the text size, from Setup and from the text's
// menu, and a font typed in the Print dialog's font dialog the printer's font; the settings the
// Windows folder refuses (read-only) go to a settings file in the home folder, the reader's alone
// (0600); a colour chosen in the text menu's colour dialog becomes the text's colour, and a
// background the colour of the text is refused with OK's message. Before, the heading, the typed
// size, the printer's font and the colour were lost, and the settings were told lost.
class DialogAtEnd : public AtTheEnd {};
TEST_F(DialogAtEnd, TypedWork) {
    // In the font dialog: the size box emptied from its end, `size` typed in it.
    auto type_size = [this](const char* size) {
        t().click(kSizeBoxEndX, kSizeBoxY);
        for (int i = 0; i < 6; ++i) t().key("BackSpace");
        return brings(kSizeBox, [&] { t().type(size); });
    };
    auto start_on_saturn = [this] {
        tour::Launch launch;
        launch.arguments = {"/p=\"Saturn\""};
        return start(launch);
    };
    // On Saturn, the item of the text's menu at `item_y` clicked: its dialog shows.
    auto from_the_text_menu = [&](int item_y) {
        if (!start_on_saturn()) return false;
        const Area item{kTextMenuItemX - 90, item_y - 10, 240, 20};
        return brings(item, [this] { t().click(kSaturnTextX, kSaturnTextY, 3); }) &&
               brings(kMiddle, [&] { t().click(kTextMenuItemX, item_y); });
    };
    // In the colour dialog: the swatch at `y` clicked, its colour shown in the sample.
    auto choose_colour = [&](int y) { return brings(kColourSample, [&] { t().click(kSwatchX, y); }); };
    std::string chap3_before;
    const std::vector<EndCase> cases = {
        {"the Heading dialog, the book's folder read-only, SIGTERM",
         [&] {
             if (!start_authoring_on("Glaciers")) return false;
             chap3_before = read(t().drive() / "tolvar99" / "chap3.inf");
             if (!refuse(t().drive() / "tolvar99")) return false;
             if (!brings(kMiddle, [this] { t().click(kHeadingX, kHeadingY); })) return false;
             // Over the old title, selected.
             return brings(kHeadingBox, [this] { t().type("Glaciers of the World"); });
         },
         [this] { return t().terminate(15000); },
         [&] {
             const fs::path kept = t().windows() / "tolvar99 unsaved headings.txt";
             EXPECT_EQ(read(kept), "\"Glaciers\"=\"Glaciers of the World\"\r\n");
             EXPECT_TRUE(read(t().drive() / "tolvar99" / "chap3.inf") == chap3_before) << "chap3.inf changed";
             const std::string log = said();
             EXPECT_EQ(times(log, kSaveFailure), 1) << log;
             EXPECT_EQ(times(log, "Your new heading for this page has been kept in " + kept.string() + "."),
                       1)
                 << log;
         }},
        // Read-only, not full: a small file system mounted over its path while the viewer runs
        // does not reach the Windows folder the viewer opened at its start.
        {"Setup's font dialog, the Windows folder read-only, SIGHUP",
         [&] {
             if (!start_on_saturn() || !click_and_wait_for_window(kSetupX, kBarY)) return false;
             t().click(kNoBackgroundSoundX, kNoBackgroundSoundY);  // its label ticks the box
             return brings(kMiddle, [this] { t().click(kChangeFontX, kChangeFontY); }) && type_size("20") &&
                    refuse(t().windows());
         },
         [this] { return t().terminate(15000, SIGHUP); },
         [&] {
             const fs::path kept = t().run_folder() / "home" / "tolvar99 unsaved settings.ini";
             const std::string ini = read(kept);
             EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0600));
             EXPECT_NE(ini.find("\nBSOUND=0\r"), std::string::npos) << ini;
             EXPECT_NE(ini.find("\nFONT_SIZE=20\r"), std::string::npos) << ini;
             const std::string log = said();
             EXPECT_NE(
                 log.find("Your settings could not be saved to " + (t().windows() / "tolvar99.ini").string() +
                          ". Check that its folder can be written to. They have been kept in " +
                          kept.string() + "."),
                 std::string::npos)
                 << log;
         },
         true},
        {"the text menu's font dialog, the desktop gone",
         [&] { return from_the_text_menu(kTextFontItemY) && type_size("18"); },
         [this] { return t().end_session(15000); },
         [&] {
             const std::string ini = read(t().windows() / "tolvar99.ini");
             EXPECT_NE(ini.find("\nFONT_SIZE=18\r"), std::string::npos) << ini;
         }},
        {"the text menu's colour dialog, red chosen, SIGINT",
         [&] { return from_the_text_menu(kTextColourItemY) && choose_colour(kRedSwatchY); },
         [this] { return t().terminate(15000, SIGINT); },
         [&] {
             const std::string ini = read(t().windows() / "tolvar99.ini");
             // Red: a colour value holds blue in its high byte.
             EXPECT_NE(ini.find("\nFONT_COLOR=255\r"), std::string::npos) << ini;
         }},
        {"the Print dialog's font dialog, a font typed, SIGTERM",
         [&] {
             if (!start_on_saturn() || !click_and_wait_for_window(kPrintX, kBarY)) return false;
             if (!brings(kMiddle, [this] { t().click(kPrinterFontX, kPrinterFontY); })) return false;
             t().click(kFontBoxX, kFontBoxY);
             chord("ctrl+a");
             return brings(kFontBox, [this] { t().type("Tahoma"); });
         },
         [this] { return t().terminate(15000); },
         [&] {
             const std::string ini = read(t().windows() / "tolvar99.ini");
             EXPECT_NE(ini.find("\nPRINTER_FONT=Tahoma\r"), std::string::npos) << ini;
         }},
        {"the text menu's background colour dialog, the text's black chosen, SIGTERM",
         [&] { return from_the_text_menu(kBackColourItemY) && choose_colour(kBlackSwatchY); },
         [this] { return t().terminate(15000); },
         [&] {
             const std::string ini = read(t().windows() / "tolvar99.ini");
             EXPECT_NE(ini.find("\nBACK_COLOR=16777215\r"), std::string::npos) << ini;  // white, as it was
             const std::string log = said();
             EXPECT_EQ(times(log,
                             "You cannot set the text background color to the same value as the text "
                             "foreground color."),
                       1)
                 << log;
         }},
    };
    run_end_cases(cases);
}

// Where no folder takes the work, the reader is told so and never told it was kept: the
// projects folder full and the Windows, home and temporary folders read-only, a termination with
// The Planets changed (before, standard error named a file in the temporary folder that did not
// exist).
class Fallback : public AtTheEnd {};
TEST_F(Fallback, NoneTakesIt) {
    const fs::path home = out_ / "nohome", temp = out_ / "notmp";
    fs::create_directories(home);
    fs::create_directories(temp);
    tour::Launch launch;
    launch.environment = {{"HOME", home.string()}, {"TMPDIR", temp.string()}};
    ASSERT_TRUE(change_the_planets(launch));
    for (const fs::path& folder : {t().windows(), home, temp})
        if (!refuse(folder)) TOLVAR_MISSING("a folder this machine lets nobody write");
    if (!refuse(t().drive() / "program" / "projects", Kind::full))
        TOLVAR_NEEDS_ROOT("a full folder, which needs root");
    EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    for (const fs::path& folder : {t().windows(), home, temp})
        EXPECT_FALSE(fs::exists(folder / "The Planets.kvq")) << folder;
    const std::string log = said();
    EXPECT_EQ(log.find("have been kept in"), std::string::npos) << log;
    EXPECT_NE(log.find("The project's changes could not be kept anywhere else either."), std::string::npos)
        << log;
    EXPECT_NE(log.find("Your settings could not be saved to " + (t().windows() / "tolvar99.ini").string() +
                       ". Check that its folder can be written to.\n"),
              std::string::npos)
        << log;
}

// A file of unsaved bookmarks in the home folder, the reader's own, that its reader cannot read
// (mode 000) is never replaced: a bookmark named when the Windows folder refuses it
// and a termination comes goes to the reader's private folder in the temporary folder instead
// (0700, the file 0600), and standard error says so. Root reads every file, so as root the viewer
// runs as the user nobody, installed into a prefix of the test's own that nobody reaches (the
// build folder may lie where it cannot). Before, the file was replaced by the new bookmark alone.
TEST_F(Fallback, UnreadableFileStays) {
    const fs::path home = out_ / "home", temp = out_ / "tmp", runtime = out_ / "rt";
    for (const fs::path& p : {home, temp, runtime}) fs::create_directories(p);
    const fs::path earlier = home / "tolvar99 unsaved bookmarks.txt";
    const std::string kept_before = "\"Red planet\"=\"Mars\"\r\n";
    std::ofstream(earlier, std::ios::binary) << kept_before;
    fs::permissions(earlier, fs::perms::none);
    tour::Launch launch;
    launch.environment = {
        {"HOME", home.string()}, {"TMPDIR", temp.string()}, {"XDG_RUNTIME_DIR", runtime.string()}};
    if (geteuid() == 0) {
        if (const std::string closed = closed_to_others(); !closed.empty())
            GTEST_SKIP() << closed
                         << " lets no other user through: the user nobody could not start the viewer";
        const fs::path prefix = out_ / "prefix";
        ASSERT_TRUE(install_for_all(prefix)) << read(out_ / "install.log");
        constexpr uid_t kNobody = 65534;
        for (const fs::path& p : {home, temp, runtime, earlier})
            ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
        launch.program = "/usr/bin/setpriv";
        launch.settings_owner = kNobody;
        launch.arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                            (prefix / "bin" / "tolvar99").string()};
    }
    ASSERT_TRUE(name_a_bookmark(launch));
    if (!refuse(t().windows())) TOLVAR_MISSING("a folder this machine lets nobody write");
    EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    fs::permissions(earlier, fs::perms::owner_read);
    EXPECT_EQ(read(earlier), kept_before) << "the earlier file was replaced";
    const fs::path own = temp / ("tolvar99-" + std::to_string(geteuid() == 0 ? 65534 : geteuid()));
    const fs::path kept = own / "tolvar99 unsaved bookmarks.txt";
    EXPECT_EQ(read(kept), "\"Giant planet\"=\"Jupiter\"\r\n");
    EXPECT_EQ(fs::status(own).permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0600));
    EXPECT_NE(said().find("It has been kept in " + kept.string() + "."), std::string::npos) << said();
}

// ---- Typed work that its folder refuses, at the program's own close ------------------------

// The program's own close at the box of a page edit's failed save (the book's folder
// read-only): the close goes on, the edit kept in the reader's file of unsaved page edits and a
// box saying where, then the viewer ends. Reached from the main window's close button, from
// TEXT's failed save followed by that close, and from the window manager's title-bar close.
// Before, the viewer ended with the typed words in no file, and nothing said.
class OwnClose : public AtTheEnd {
  protected:
    // The main window's close button, OK to "This will close down ...": the exit asks about the
    // edit, Yes, and the save fails: its failure's box waits.
    bool close_to_the_failure() {
        if (!brings(kMiddle, [this] { t().click(kCloseX, kCloseY); })) return false;
        t().click(kBoxOkX, kBoxY);
        return yes_and_the_failure();
    }
    // The failure's box answered (OK): the program's own box that says what became of the edit
    // shows.
    bool ok_to_the_failure_and_told() {
        t().key("Return");
        return program_box_shows();
    }
    fs::path chap3() { return t().drive() / "tolvar99" / "chap3.inf"; }
};
TEST_F(OwnClose, KeepsAFailedEdit) {
    const bool manager = access("/usr/bin/openbox", X_OK) == 0;
    struct Case {
        const char* name;
        bool under_manager;
        std::function<bool()> close;  // from the open edit to the close's failure box
    };
    auto main_close = [this] { return close_to_the_failure(); };
    const Case cases[] = {
        {"the main window's close", false, main_close},
        {"TEXT's save failed, then the main window's close", false,
         [&] {
             t().click(kTextX, kBarY);  // TEXT hides the text; its edit asks first
             return yes_and_the_failure() && ok_to_the_failure() && main_close();
         }},
        {"the window manager's close", true,
         [this] {
             if (!brings(kMiddleUnderManager, [this] { t().click(kTitleCloseX, kTitleCloseY); }))
                 return false;
             t().click(kMainX + kBoxOkX, kMainY + kBoxY);
             return yes_and_the_failure(kMainX, kMainY);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case: those before it have run.
        if (c.under_manager && !manager) TOLVAR_MISSING("openbox is not installed");
        const int dx = c.under_manager ? kMainX : 0, dy = c.under_manager ? kMainY : 0;
        if (c.under_manager) {
            ASSERT_TRUE(start_under_window_manager("Glaciers", 0, 768, /*authoring=*/true));
            // The page buttons wake when a page replaces the contents screen.
            t().click(dx + desktop_test::kContents, dy + kBarY);
            t().poke("Glaciers");
            type_into_glaciers(dx, dy);
        } else {
            ASSERT_TRUE(edit_glaciers());
        }
        const fs::path chap3 = t().drive() / "tolvar99" / "chap3.inf";
        const std::string before = read(chap3);
        if (!refuse(chap3.parent_path())) TOLVAR_MISSING("a folder this machine lets nobody write");
        ASSERT_TRUE(c.close()) << "no failure's box";
        t().shot(std::string("failure ") + c.name, 300);
        t().key("Return");  // OK to the failure: the close goes on
        EXPECT_TRUE(program_box_shows(dx, dy)) << "no box says where the edit went";
        t().shot(std::string("kept ") + c.name, 300);
        EXPECT_TRUE(fs::exists(t().windows() / "tolvar99 unsaved page edits.txt"))
            << "not kept before its box shows";
        t().key("Return");
        EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000))
            << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 0");
        EXPECT_TRUE(read(chap3) == before) << "chap3.inf changed";
        expect_the_kept_edit();
        end_window_manager();
        next_case();
    }
}

// The program's own close with an edit that no folder takes (the book's, the Windows, home and
// temporary folders all read-only): after the failure's box and the box saying the edit could
// not be kept anywhere else either, the viewer stays open with the edit open, its red text on
// screen; closed again once the book's folder takes it, the edit goes into Glaciers and the
// viewer ends. Before, the viewer ended after that box, and the typed words were gone.
TEST_F(OwnClose, StaysOpenWithAnEditNoFolderTakes) {
    // The article window's text, where the edit box shows the page's text in red.
    constexpr Area kArticleText{400, 300, 380, 200};
    const fs::path home = out_ / "nohome", temp = out_ / "notmp";
    fs::create_directories(home);
    fs::create_directories(temp);
    tour::Launch launch;
    launch.environment = {{"HOME", home.string()}, {"TMPDIR", temp.string()}};
    ASSERT_TRUE(start_authoring_on("Glaciers", true, launch));
    type_into_glaciers();
    const std::string before = read(chap3());
    for (const fs::path& folder : {chap3().parent_path(), t().windows(), home, temp})
        if (!refuse(folder)) TOLVAR_MISSING("a folder this machine lets nobody write");
    ASSERT_TRUE(close_to_the_failure()) << "no failure's box";
    ASSERT_TRUE(ok_to_the_failure_and_told()) << "no box says what became of the edit";
    t().shot("could not be kept", 300);
    t().key("Return");
    EXPECT_TRUE(goes(kMiddle, box_field, 2000)) << "the box stays";
    t().settle();
    ASSERT_TRUE(t().running()) << "the viewer ended with the edit";
    EXPECT_TRUE(shows(kArticleText, strong_red)) << "the edit box is gone";
    t().shot("still open", 300);
    for (const fs::path& folder : {t().windows(), home, temp})
        EXPECT_FALSE(fs::exists(folder / "tolvar99 unsaved page edits.txt")) << folder;
    EXPECT_TRUE(read(chap3()) == before) << "chap3.inf changed";

    // The book's folder takes it now: the close writes the edit into Glaciers and ends.
    refusing_.clear();
    ASSERT_TRUE(brings(kMiddle, [this] { t().click(kCloseX, kCloseY); }));
    t().click(kBoxOkX, kBoxY);
    ASSERT_TRUE(shows(kQuestionIcon, strong_blue)) << "the edit is not asked about";
    t().key("Return");  // Yes
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    expect_the_glaciers_edit();
}

// A termination sent from another process while the program's own close shows where it kept an
// edit its folder refused (the book's folder read-only): the edit was settled before that box,
// so the end keeps nothing more and asks nothing again: the reader's file holds the edit once,
// and standard error neither asks about the edit (its one question was answered on screen) nor
// tells of another keeping. Before, the end asked about the edit again on standard error and
// wrote it into the file a second time.
TEST_F(OwnClose, ASignalAtItsKeptBoxKeepsTheEditOnce) {
    ASSERT_TRUE(edit_glaciers());
    const std::string before = read(chap3());
    if (!refuse(chap3().parent_path())) TOLVAR_MISSING("a folder this machine lets nobody write");
    ASSERT_TRUE(close_to_the_failure()) << "no failure's box";
    ASSERT_TRUE(ok_to_the_failure_and_told()) << "no box says where the edit went";
    t().shot("kept box", 300);
    EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    EXPECT_TRUE(read(chap3()) == before) << "chap3.inf changed";
    const fs::path kept = expect_the_kept_edit();
    const std::string edits = read(kept);
    EXPECT_EQ(times(edits, "\"Glaciers\"\r\n"), 1) << edits;
    EXPECT_EQ(times(edits, " Typed before the signal."), 1) << edits;
    const std::string log = said();
    EXPECT_EQ(times(log, kEditQuestion), 0) << log;
    EXPECT_EQ(times(log, kSaveFailure), 0) << log;
    EXPECT_EQ(times(log, "have been kept in"), 0) << log;
}

// A heading whose page element file its letter folder refuses (the book's data\G read-only, the
// chapter file's folder writable) is not applied, OK'd or at an end: the chapter file keeps the
// page's title and the heading goes to the reader's file of unsaved headings. OK'd, the
// failure's box shows, and once it is answered the page is on screen as it was, its title,
// picture and caption; at a termination with the Heading dialog open, standard error names
// data\G as the folder that refused. Before, the chapter file took the new title with no
// element file under it, and the page showed no picture, caption or See Also, with nothing said.
class HeadingRefused : public AtTheEnd {};
TEST_F(HeadingRefused, ByItsElementFolder) {
    // The page below the bars: its title strip, picture, caption and text.
    constexpr Area kPage{0, 62, 800, 538};
    const fs::path book = t().drive() / "tolvar99", letter = book / "data" / "G";
    std::string chap3_before;
    tour::Pixels page_before;
    // The Heading dialog shows, the new title typed over the old one.
    auto heading_typed = [&] {
        if (!start_authoring_on("Glaciers")) return false;
        chap3_before = read(book / "chap3.inf");
        page_before = shown(kPage);
        if (!refuse(letter)) return false;
        if (!brings(kMiddle, [this] { t().click(kHeadingX, kHeadingY); })) return false;
        return brings(kHeadingBox, [this] { t().type("Glaciers of the World"); });
    };
    auto expect_the_heading_kept = [&] {
        const fs::path kept = t().windows() / "tolvar99 unsaved headings.txt";
        EXPECT_EQ(read(kept), "\"Glaciers\"=\"Glaciers of the World\"\r\n");
        EXPECT_TRUE(read(book / "chap3.inf") == chap3_before) << "chap3.inf changed";
        return kept;
    };
    {
        SCOPED_TRACE("OK");
        ASSERT_TRUE(heading_typed()) << "the dialog did not show, or no folder refuses here";
        t().key("Return");  // OK
        ASSERT_TRUE(shows(kStopIcon, strong_red)) << "no failure's box";
        t().shot("heading refused", 300);
        EXPECT_TRUE(ok_to_the_failure());
        EXPECT_TRUE(forms::harness::wait_for([&] { return shown(kPage) == page_before; }, 8000))
            << "the page is not shown as it was";
        t().shot("page as it was", 300);
        expect_the_heading_kept();
        next_case();
    }
    {
        SCOPED_TRACE("SIGTERM with the dialog open");
        ASSERT_TRUE(heading_typed()) << "the dialog did not show, or no folder refuses here";
        EXPECT_TRUE(t().terminate(15000)) << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 0");
        const fs::path kept = expect_the_heading_kept();
        const std::string log = said();
        EXPECT_EQ(times(log, std::string(kSaveFailure) + "    Folder: " + letter.string()), 1) << log;
        EXPECT_EQ(times(log, "Your new heading for this page has been kept in " + kept.string() + "."), 1)
            << log;
        next_case();
    }
}

// ---- The authoring dialogs' typed work, where its folder refuses it --------------------------

// A heading OK'd where the book's folder refuses it is kept in the reader's file of unsaved
// headings as the failure's box shows (that box names the folder and the file), so that a
// signal at the box or the program's own close after it loses nothing, and the file holds it
// once. A caption typed in the caption editor, open or after its OK failed, is kept at an end
// in the reader's file of unsaved captions, and HyperText Adding's picked references are
// written at an end as Write HyperText Code writes them, or kept in the reader's file of
// unsaved hypertext references where the program folder refuses them; standard error says
// where. Before, the heading was lost once its dialog closed, the caption at any end, and the
// references at every end.
class RefusedDialog : public AtTheEnd {};
TEST_F(RefusedDialog, TypedWorkIsKept) {
    // The caption window's text and the caption editor's text box, its end, and its OK.
    constexpr int kCaptionButtonX = 160, kCaptionButtonY = 458, kCaptionTextX = 600, kCaptionTextY = 130;
    constexpr int kCaptionEndX = 400, kCaptionEndY = 99, kCaptionOkX = 249, kCaptionOkY = 482;
    constexpr Area kCaptionEditor{110, 60, 380, 440};
    // HyperText Adding: its button on the developer row, and the first topic found.
    constexpr int kHyperTextX = 520, kHyperTextY = 22, kFirstTopicX = 210, kFirstTopicY = 213;
    const fs::path book = t().drive() / "tolvar99", program = t().drive() / "program";
    std::string chap3_before, hytext_before;
    auto heading_ok = [&] {
        if (!start_authoring_on("Glaciers")) return false;
        chap3_before = read(book / "chap3.inf");
        if (!refuse(book)) return false;
        if (!brings(kMiddle, [this] { t().click(kHeadingX, kHeadingY); })) return false;
        if (!brings(kHeadingBox, [this] { t().type("Glaciers of the World"); })) return false;
        t().key("Return");  // OK
        return shows(kStopIcon, strong_red);
    };
    auto expect_the_heading = [&] {
        EXPECT_EQ(read(t().windows() / "tolvar99 unsaved headings.txt"),
                  "\"Glaciers\"=\"Glaciers of the World\"\r\n");
        EXPECT_TRUE(read(book / "chap3.inf") == chap3_before) << "chap3.inf changed";
    };
    auto caption_typed = [&] {
        if (!start_authoring_on("Glaciers")) return false;
        t().click(kCaptionButtonX, kCaptionButtonY);
        if (!brings(kCaptionEditor, [&] { t().click(kCaptionTextX, kCaptionTextY); })) return false;
        t().click(kCaptionEndX, kCaptionEndY);
        t().type(" seen from the air");
        return refuse(book / "data" / "G");
    };
    auto expect_the_caption = [&] {
        const fs::path kept = t().windows() / "tolvar99 unsaved captions.txt";
        EXPECT_EQ(read(kept),
                  "\"Glaciers\",\"glacier.bmp\"=\"A valley glacier between mountain peaks seen from "
                  "the air \\H\"\r\n");
        const std::string log = said();
        EXPECT_EQ(times(log, std::string(kSaveFailure) + "    Folder: " + (book / "data" / "G").string()), 1)
            << log;
        EXPECT_EQ(times(log, "Your caption for this picture has been kept in " + kept.string() + "."), 1)
            << log;
    };
    auto topic_picked = [&](bool refusing) {
        if (!start_authoring_on("Glaciers")) return false;
        hytext_before = read(program / "hytext.inf");
        if (!brings(kMiddle, [this] { t().click(kHyperTextX, kHyperTextY); })) return false;
        t().type("mountain b");
        t().key("Return");                      // Search
        t().click(kFirstTopicX, kFirstTopicY);  // Mountain Building, taken into the page's list
        return !refusing || refuse(program);
    };
    const std::string glaciers_block = "\"Glaciers#.\"\r\n\"Mountain Building\"\r\n#\r\n";
    const std::vector<EndCase> cases = {
        {"the Heading dialog's OK refused, SIGTERM at its failure's box", heading_ok,
         [this] { return t().terminate(15000); }, expect_the_heading},
        {"the Heading dialog's OK refused, then the program's own close",
         [&] { return heading_ok() && ok_to_the_failure(); },
         [this] {
             if (!brings(kMiddle, [this] { t().click(kCloseX, kCloseY); })) return false;
             t().click(kBoxOkX, kBoxY);
             return forms::harness::wait_for([&] { return !t().running(); }, 15000);
         },
         expect_the_heading},
        {"the caption editor open, SIGHUP", caption_typed, [this] { return t().terminate(15000, SIGHUP); },
         expect_the_caption},
        {"the caption editor's OK refused, SIGINT",
         [&] {
             if (!caption_typed()) return false;
             t().click(kCaptionOkX, kCaptionOkY);
             // The failure's box; the dialog stays open with the caption once it is answered.
             return shows(kStopIcon, strong_red) && ok_to_the_failure();
         },
         [this] { return t().terminate(15000, SIGINT); }, expect_the_caption},
        {"HyperText Adding, a topic picked, the program folder read-only, SIGTERM",
         [&] { return topic_picked(true); }, [this] { return t().terminate(15000); },
         [&] {
             const fs::path kept = t().windows() / "tolvar99 unsaved hypertext references.txt";
             EXPECT_EQ(read(kept), glaciers_block);
             EXPECT_TRUE(read(program / "hytext.inf") == hytext_before) << "hytext.inf changed";
             const std::string log = said();
             EXPECT_EQ(times(log, "Your hypertext references for this page have been kept in " +
                                      kept.string() + "."),
                       1)
                 << log;
         }},
        {"HyperText Adding, a topic picked, the desktop gone", [&] { return topic_picked(false); },
         [this] { return t().end_session(15000); },
         [&] {
             EXPECT_EQ(read(program / "hytext.inf"), hytext_before + glaciers_block);
             EXPECT_FALSE(fs::exists(t().windows() / "tolvar99 unsaved hypertext references.txt"));
         }},
    };
    run_end_cases(cases);
}

}  // namespace
