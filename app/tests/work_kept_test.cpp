// The reader's work where it could go astray: a note is saved for the page it was typed on
// whatever project or tour starts after it, and a project opened on one of its pages shows
// that page's note; a project or a bookmark whose folder refuses it is kept in a folder of
// the reader's own, and the reader told where; what a killed save left beside a project goes
// at the next start.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/profile.h"
#include "platform/services/common_dialog.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/xvfb_tools.h"
#include "usertools/bookmarks.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

namespace fs = std::filesystem;
using test_support::UnwritableFolder;

constexpr const char* kTour = "D:\\program\\tours\\Music Through the Ages.kvq";
constexpr const char* kSaturnsNote = "Saturn's rings are made of ice.\r\nLook for the gap between them.";

class WorkKept : public ViewerTest {
  protected:
    void TearDown() override {
        user::set_termination_handler({});
        user::set_error_reporter({});
        ViewerTest::TearDown();
    }
    void start_book() {
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
    }
    fs::path projects() const { return root_ / "program" / "projects"; }
    // The reader's own projects folder: beside the Windows folder.
    fs::path own_projects() const { return root_ / "projects"; }
    fs::path tour_file() const { return root_ / "program" / "tours" / "Music Through the Ages.kvq"; }
    std::string users_note(const std::string& title) {
        return rt::profile_string("USERTEXT", "\"" + title + "\"", "", windows_file("tolvar99.uat"));
    }
    // The project window by the chapter bar's PROJECT, then Open... with `name` chosen in
    // the projects folder.
    void open_project(const std::string& name) {
        p().click("chapter.sound", 245, 10);  // PROJECT
        p().advance(20);
        choose_file(name);
        p().click("slide_show.mload");  // Open...
        p().advance(50);
    }
    // The next file dialog: `name` typed and OK.
    void choose_file(const std::string& name) {
        p().on_modal("FileDialog", [name](forms::Form& f) {
            auto& d = static_cast<services::FileDialogForm&>(f);
            d.FileNameBox.Text = name;
            d.OK.Value = true;
        });
    }
    // Saturn shown, its (empty) note window opened and a note typed in it.
    void type_a_note_on_saturn() {
        open_page("Saturn");
        chapter().TOGGLE_NOTE_OR_EDIT();
        p().type("added_text.Text5", "Remember the rings");
        ASSERT_EQ(NoteChanged, 1);
    }
    // The project window holding changes not saved, the termination handler installed: the
    // book's The Planets opened on Saturn, or a project never saved; `typed` put before its
    // Project Title.
    void change_a_project(bool opened, const std::string& typed) {
        start_book();
        shell::install_termination_handler();
        if (opened) {
            open_page("Saturn");
            open_project("The Planets.kvq");
        } else {
            p().click("chapter.sound", 245, 10);  // PROJECT
            p().advance(20);
        }
        p().type("slide_show.Text2", typed);
        ASSERT_EQ(ProjectChanged, -1);
    }
    // `file` holds the project change_a_project changed, with the book's note for Saturn.
    void expect_the_changed_project(const std::string& file, bool opened, const std::string& typed) {
        const std::string text = read_file(file);
        EXPECT_NE(text.find("name=" + typed + (opened ? "A Tour of the Planets" : "") + "\r\n"),
                  std::string::npos)
            << text;
        if (opened) EXPECT_NE(text.find("[Notes]\r\n\"Saturn\"="), std::string::npos) << text;
    }
    // The next program message box answered with its first button (OK, Yes).
    void answer_first() {
        p().on_modal("amsgbox", [this](forms::Form& f) {
            p().advance(5);
            static_cast<shell::amsgbox_form&>(f).command3_click();
        });
    }
    // The next documentary settings dialog answered OK with a step of `seconds`.
    void documentary_settings(const char* seconds) {
        p().on_modal("slideshows", [this, seconds](forms::Form& f) {
            auto& d = static_cast<slideshows_form&>(f);
            p().advance(5);
            d.Text1.Text = std::string(seconds);
            d.Command1_Click();
        });
    }
    // The note window shown and clicked, the caret at the note's end, so that what is typed
    // goes there and counts as the page's note.
    void show_note_window() {
        if (!added_text().Visible) chapter().TOGGLE_NOTE_OR_EDIT();
        ASSERT_TRUE(added_text().Visible);
        p().click("added_text.Text5");
        added_text().Text5.SelStart = static_cast<int32_t>(added_text().Text5.Text.get().size());
    }
    std::string project_note(const fs::path& file, const std::string& title) {
        return rt::profile_string("Notes", "\"" + title + "\"", "", file.string());
    }
    // Lines said on standard error (a termination has no screen to say them on).
    std::vector<std::string> reported_;
    void hear_reports() {
        user::set_error_reporter([this](const std::string& line) { reported_.push_back(line); });
    }
};

}  // namespace

// A note typed on Saturn, then a tour started (which opens its own project file and shows
// "!!Project" first): the note is Saturn's in the reader's note file, and the tour's file
// gets none (before, it went into the tour's file under "!!Project").
TEST_F(WorkKept, ANoteTypedBeforeATourStartsStaysWithItsPage) {
    start_book();
    const std::string tour_before = read_file(tour_file().string());
    type_a_note_on_saturn();
    PendingProjectFile = kTour;
    chapter().ItemClicked("Run a Tour...");
    p().advance(200);
    ASSERT_EQ(TourRunning, 1);
    EXPECT_EQ(users_note("Saturn"), "Remember the rings");
    EXPECT_TRUE(read_file(tour_file().string()) == tour_before) << read_file(tour_file().string());
}

// A tour started on Saturn and stopped, by Esc or by its own end after its last page: the
// project window goes, the note window holds the reader's own note for the page the tour
// stopped on, and words typed there are saved in the reader's note file, whether another page,
// the exit command or a termination saves them; the tour's file stays as it was. Before, the
// note window kept the tour's (empty) note and saved what was typed into the tour's file.
TEST_F(WorkKept, ANoteTypedAfterATourStopsGoesToTheReadersNotes) {
    enum class Stop { esc, own_end };
    enum class Save { next_page, exit_command, termination };
    struct Case {
        const char* name;
        Stop stop;
        Save save;
    };
    const Case cases[] = {
        {"Esc, then another page", Stop::esc, Save::next_page},
        {"Esc, then the exit command", Stop::esc, Save::exit_command},
        {"Esc, then a termination", Stop::esc, Save::termination},
        {"its own end, then another page", Stop::own_end, Save::next_page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_book();
        shell::install_termination_handler();
        write_file(windows_file("tolvar99.uat"), "[USERTEXT]\r\n\"Gregorian Chant\"=my own note\r\n");
        const std::string tour_before = read_file(tour_file().string());
        open_page("Saturn");
        SoundOn = 0;  // the tour starts the page sounds itself
        StepDuration = 1000;
        PendingProjectFile = kTour;
        chapter().ItemClicked("Run a Tour...");
        p().advance(200);
        ASSERT_EQ(TourRunning, 1);
        ASSERT_EQ(ProjectFile, kTour);
        if (c.stop == Stop::esc) {
            // Stopped once its title page has given way to its first page.
            for (int t = 0; t < 10000 && PageTitle == "!!Project"; t += 50) p().advance(50);
            ASSERT_NE(PageTitle, "!!Project");
            shell::send_command(shell::Command::escape);
        } else {
            for (int t = 0; t < 30000 && TourRunning == 1; t += 50) p().advance(50);
        }
        p().advance(50);
        ASSERT_EQ(TourRunning, 0);
        // The tour stops on the page it started from, its first.
        ASSERT_EQ(PageTitle, "Gregorian Chant");
        EXPECT_EQ(ProjectWindowOpen, 0);
        EXPECT_EQ(ProjectFile, "");
        EXPECT_TRUE(added_text().Visible) << "the reader's own note for the page does not show";
        EXPECT_EQ(added_text().Text5.Text.get(), "my own note");
        ASSERT_NO_FATAL_FAILURE(show_note_window());
        p().type("added_text.Text5", " Sung in the abbey.");
        ASSERT_EQ(NoteChanged, 1);
        switch (c.save) {
            case Save::next_page:
                open_page("Jupiter");
                break;
            case Save::exit_command:
                answer_first();  // "This will close down ..."
                EXPECT_TRUE(ends_program([] { chapter().QUIT_PROGRAM(); }));
                break;
            case Save::termination:
                user::end_at_once();
                break;
        }
        EXPECT_EQ(users_note("Gregorian Chant"), "my own note Sung in the abbey.");
        EXPECT_TRUE(read_file(tour_file().string()) == tour_before) << read_file(tour_file().string());
    }
}

// The Planets opened on Saturn (its note for Saturn shows; the reader's own note for Saturn
// waits in the note file), words typed into that note, then the project ends in one of the
// ways it can, or is only hidden: the words are saved into the project's note, where they
// were typed. After an end the note window holds the note of the notes' new place for Saturn
// (the reader's own, or the new project's after New), and words typed then are saved there;
// after Hide the project is still open and its note still takes them.
TEST_F(WorkKept, EveryEndOfAProjectSendsTheNoteOnToTheNotesNewPlace) {
    enum class After { reader, new_project, same_project, program_ended };
    struct Case {
        const char* name;
        std::function<void()> end;
        After after;
    };
    const Case cases[] = {
        {"its close button", [] { slide_show().max_Click(); }, After::reader},
        {"Open... refusing a file of another product",
         [this] {
             write_file((projects() / "Other.kvq").string(), "[Another Product]\r\ntitle=x\r\nname=y\r\n");
             choose_file("Other.kvq");
             answer_first();  // "This project is incompatible with this program."
             slide_show().mload_click();
             p().advance(50);
         },
         After::reader},
        {"New...",
         [this] {
             choose_file("Fresh.kvq");
             slide_show().mnew_Click();
             p().advance(50);
         },
         After::new_project},
        {"a documentary of the section, the window hidden (it unloads the window)",
         [this] {
             slide_show().command3_click();
             documentary_settings("5");
             chapter().ItemClicked("Run in Documentary Mode...");
             ASSERT_EQ(ProjectWindowOpen, 0);
             shell::send_command(shell::Command::escape);
             p().advance(50);
         },
         After::reader},
        {"the exit command",
         [this] {
             answer_first();  // "This will close down ..."
             EXPECT_TRUE(ends_program([] { chapter().QUIT_PROGRAM(); }));
         },
         After::program_ended},
        {"a termination", [] { user::end_at_once(); }, After::program_ended},
        {"Hide", [] { slide_show().command3_click(); }, After::same_project},
    };
    const std::string before = "Typed before. ", after = " Typed after.";
    const std::string planets_note = "Saturn's rings are made of ice.##Look for the gap between them.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_book();
        shell::install_termination_handler();
        write_file(windows_file("tolvar99.uat"), "[USERTEXT]\r\n\"Saturn\"=my own note\r\n");
        open_page("Saturn");
        open_project("The Planets.kvq");
        ASSERT_EQ(added_text().Text5.Text.get(), kSaturnsNote);
        p().type("added_text.Text5", before);
        c.end();
        if (c.after != After::program_ended) {
            ASSERT_EQ(PageTitle, "Saturn");
            const char* shown = c.after == After::reader        ? "my own note"
                                : c.after == After::new_project ? ""
                                                                : nullptr;
            if (shown) EXPECT_EQ(added_text().Text5.Text.get(), shown);
            ASSERT_NO_FATAL_FAILURE(show_note_window());
            p().type("added_text.Text5", after);
            open_page("Jupiter");  // the note is saved
        }
        const fs::path planets = projects() / "The Planets.kvq";
        EXPECT_EQ(project_note(planets, "Saturn"),
                  before + planets_note + (c.after == After::same_project ? after : std::string()));
        EXPECT_EQ(users_note("Saturn"), "my own note" + (c.after == After::reader ? after : std::string()));
        // A note of its own in the new file (the profile reader drops a value's leading blank).
        EXPECT_EQ(project_note(projects() / "Fresh.kvq", "Saturn"),
                  c.after == After::new_project ? after.substr(1) : std::string());
        fs::remove(projects() / "Fresh.kvq");
    }
}

// Saturn shown, then the project that holds a note for Saturn opened with Open...: its note
// shows at once (before, an empty window showed, and a note typed there replaced the stored
// one without a word); what the reader adds to it is saved into the project. Closing the
// project brings back the reader's own note for the page.
TEST_F(WorkKept, AProjectOpenedOnItsPageShowsItsNote) {
    start_book();
    write_file(windows_file("tolvar99.uat"), "[USERTEXT]\r\n\"Saturn\"=my own note\r\n");
    open_page("Saturn");
    ASSERT_EQ(added_text().Text5.Text.get(), "my own note");
    open_project("The Planets.kvq");
    EXPECT_TRUE(added_text().Visible);
    EXPECT_EQ(added_text().Text5.Text.get(), kSaturnsNote);
    p().type("added_text.Text5", "Cassini saw them. ");
    open_page("Jupiter");
    EXPECT_EQ(rt::profile_string("Notes", "\"Saturn\"", "", (projects() / "The Planets.kvq").string()),
              std::string("Cassini saw them. ") +
                  "Saturn's rings are made of ice.##Look for the gap between them.");
    EXPECT_EQ(users_note("Saturn"), "my own note");

    open_page("Saturn");
    slide_show().max_Click();  // the project closes
    p().advance(50);
    EXPECT_EQ(added_text().Text5.Text.get(), "my own note");
}

// A termination with the project window holding work its folder refuses (read-only, or
// full), the reader's own projects folder too: a project never saved, and an opened project's
// changes. Each is kept under its name in the reader's Windows folder, and standard error says
// where.
TEST_F(WorkKept, AProjectItsFolderRefusesIsKeptAtTheEnd) {
    for (auto kind : {UnwritableFolder::Kind::read_only, UnwritableFolder::Kind::full})
        for (bool opened : {false, true}) {
            SCOPED_TRACE(std::string(kind == UnwritableFolder::Kind::full ? "full" : "read-only") +
                         (opened ? ", opened project" : ", never saved"));
            ASSERT_NO_FATAL_FAILURE(change_a_project(opened, " kept"));
            const std::string name = opened ? "The Planets.kvq" : "Untitled.KVQ";
            UnwritableFolder refusing(projects(), kind), refusing_own(own_projects(), kind);
            if (!refusing.ready() || !refusing_own.ready()) {
                if (kind == UnwritableFolder::Kind::full)
                    TOLVAR_NEEDS_ROOT("a full folder, which needs root");
                TOLVAR_MISSING("a folder this machine lets nobody write");
            }
            hear_reports();
            reported_.clear();
            user::end_at_once();
            expect_the_changed_project(windows_file(name), opened, " kept");
            const std::string said =
                "Tolvar Encyclopedia 99: The project's changes have been kept in " + windows_file(name) + ".";
            EXPECT_NE(std::find(reported_.begin(), reported_.end(), said), reported_.end())
                << testing::PrintToString(reported_);
            fs::remove(windows_file(name));
        }
}

// A termination with the project window holding work, the book's projects folder read-only (a
// book installed for all users): a project never saved, and the changes of the book's own
// project, go to the reader's own projects folder beside the Windows folder (the book's file as
// it was), and standard error says where. Before, both were only kept as unsaved work.
TEST_F(WorkKept, AProjectTheBooksFolderRefusesGoesToTheReadersOwnFolderAtTheEnd) {
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened project" : "never saved");
        ASSERT_NO_FATAL_FAILURE(change_a_project(opened, " mine"));
        const std::string book_file = read_file((projects() / "The Planets.kvq").string());
        UnwritableFolder refusing(projects(), UnwritableFolder::Kind::read_only);
        if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
        hear_reports();
        reported_.clear();
        user::end_at_once();
        const fs::path saved = own_projects() / (opened ? "The Planets.kvq" : "Untitled.KVQ");
        expect_the_changed_project(saved.string(), opened, " mine");
        EXPECT_TRUE(read_file((projects() / "The Planets.kvq").string()) == book_file);
        const std::string said =
            "Tolvar Encyclopedia 99: The project has been saved as " + saved.string() + ".";
        EXPECT_NE(std::find(reported_.begin(), reported_.end(), said), reported_.end())
            << testing::PrintToString(reported_);
        fs::remove_all(own_projects());
    }
}

// A note added on Saturn to the book's own project while the book's projects folder is
// read-only: it goes into the reader's copy of the project in their own projects folder, which
// is the open project from then on (the project window's heading names it); the book's file
// stays as it was. Before, the note could not be stored and was kept apart as unsaved.
TEST_F(WorkKept, ANoteOnAProjectTheReaderMayNotWriteGoesIntoTheirCopy) {
    start_book();
    const std::string book_file = read_file((projects() / "The Planets.kvq").string());
    open_page("Saturn");
    open_project("The Planets.kvq");
    ASSERT_TRUE(added_text().Visible);
    UnwritableFolder refusing(projects(), UnwritableFolder::Kind::read_only);
    if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    std::vector<std::string> told;
    note_messages(told, 1);
    p().type("added_text.Text5", "Cassini saw them. ");
    open_page("Jupiter");
    EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
    const fs::path copy = own_projects() / "The Planets.kvq";
    EXPECT_EQ(rt::profile_string("Notes", "\"Saturn\"", "", copy.string()),
              std::string("Cassini saw them. ") +
                  "Saturn's rings are made of ice.##Look for the gap between them.");
    EXPECT_NE(read_file(copy.string()).find("Jupiter00=The Giant\r\n"), std::string::npos);
    EXPECT_EQ(rt::map_path(ProjectFile), copy.string());
    EXPECT_EQ(slide_show().frame_header(0).Caption.get(), "Project Details - The Planets.kvq");
    EXPECT_TRUE(read_file((projects() / "The Planets.kvq").string()) == book_file);
    EXPECT_FALSE(fs::exists(root_ / "windows" / "tolvar99 unsaved notes.txt"));
}

// A bookmark named while the Windows folder is full: the name and its page are kept in the
// reader's home folder, as the bookmark file would hold them, whether the reader pressed OK
// (a box says where) or a termination came while the dialog waited (standard error says it).
TEST_F(WorkKept, ABookmarkTheFullWindowsFolderRefusesIsKept) {
    for (bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "signal" : "OK");
        // Full from the start: the program keeps the folder it opened then, whatever is put
        // over its path later.
        prepare();
        UnwritableFolder full(root_ / "windows", UnwritableFolder::Kind::full);
        if (!full.ready()) TOLVAR_NEEDS_ROOT("a full folder, which needs root");
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
        home_in_test_folder();
        open_page("Jupiter");
        const fs::path kept = root_ / "tolvar99 unsaved bookmarks.txt";
        fs::remove(kept);
        std::vector<std::string> told;
        hear_reports();
        reported_.clear();
        if (signal) {
            shell::install_termination_handler();
            p().on_modal("Bookmark", [this](forms::Form&) {
                p().advance(5);
                p().type("Bookmark.Text1", "Giant planet");
                std::raise(SIGTERM);
            });
            EXPECT_TRUE(ends_program([] { chapter().ItemClicked("Create Bookmark..."); }));
        } else {
            note_messages(told, 1);
            p().on_modal("Bookmark", [this](forms::Form&) {
                p().advance(5);
                p().type("Bookmark.Text1", "Giant planet");
                p().click("Bookmark.Command1");
            });
            chapter().ItemClicked("Create Bookmark...");
        }
        EXPECT_EQ(read_file(kept.string()), "\"Giant planet\"=\"Jupiter\"\r\n");
        const std::string said = "This bookmark could not be stored, because the file " +
                                 windows_file("tolvar99.bok") +
                                 " could not be written. It has been kept in " + kept.string() + ".";
        if (signal) {
            EXPECT_NE(std::find(reported_.begin(), reported_.end(), "Tolvar Encyclopedia 99: " + said),
                      reported_.end())
                << testing::PrintToString(reported_);
        } else {
            EXPECT_EQ(told, std::vector<std::string>{said});
        }
    }
}

// A project save killed midway left its temporary file beside the project: the next start
// removes it; a temporary of a process that still runs stays.
TEST_F(WorkKept, AKilledSavesLeftoverGoesAtTheNextStart) {
    prepare();
    fs::create_directories(projects());
    const pid_t ended = fork();  // a process that has ended: its temporaries are leftovers
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const fs::path dead = projects() / (".The Planets.kvq.~" + std::to_string(ended) + "-0.tmp");
    const fs::path alive = projects() / (".The Planets.kvq.~" + std::to_string(getppid()) + "-0.tmp");
    write_file(dead.string(), "half a project");
    write_file(alive.string(), "being written");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
}

// Every form type the program reaches, walked: each one with a box or a choice the reader can
// change says what an end nobody answers does with it (keeps it as its OK would, or holds
// nothing to keep), so that no new dialog's work is forgotten at a termination. The forms
// that keep it are the ones the termination tests go through.
TEST(EveryForm, SaysWhatAnEndKeeps) {
    std::vector<std::string> unsaid, kept;
    const auto types = forms::known_form_types();
    ASSERT_GT(types.size(), 30u);  // the program's forms are known (they register on first use)
    for (const auto& [name, make] : types) {
        const std::unique_ptr<forms::Form> f = make();
        const bool editable = std::any_of(f->controls().begin(), f->controls().end(), [](forms::Control* c) {
            return dynamic_cast<forms::TextBox*>(c) || dynamic_cast<forms::CheckBox*>(c) ||
                   dynamic_cast<forms::OptionButton*>(c) || dynamic_cast<forms::ComboBox*>(c) ||
                   dynamic_cast<forms::SSCheck*>(c);
        });
        const auto said = f->work_at_end();
        if (editable && said == forms::Form::WorkAtEnd::unsaid) unsaid.push_back(f->name());
        if (said == forms::Form::WorkAtEnd::kept) kept.push_back(f->name());
    }
    EXPECT_TRUE(unsaid.empty()) << "forms that hold the reader's work and say nothing of it at an end: "
                                << testing::PrintToString(unsaid);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"Bookmark", "Develop2", "Options", "added_text", "hypertext_add",
                                        "namepage", "popup_editor", "slide_show", "textarea"}));
}
