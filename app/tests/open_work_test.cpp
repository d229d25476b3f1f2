// The authoring kit's open edit of a page's text when the reader leaves the page by any path:
// the edit is asked about as the next-page command asks, written into the page it was opened
// on and never into the page shown afterwards; a save that fails keeps the edit open on its
// page. Through the real buttons, dialogs and a poke from another process.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/develop2.h"
#include "authoring/popup_editor.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/profile.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/xvfb_tools.h"
#include "usertools/options.h"
#include "viewer/viewer_state.h"
#include "windows/goto_page.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "Would you like to save the changes you have made to this page?";
constexpr const char* kTyped = "Typed while editing. ";

class OpenEdit : public ViewerTest {
  protected:
    std::string data(const std::string& name) const { return (root_ / "tolvar99" / name).string(); }
    std::string chap3() { return read_file(data("chap3.inf")); }
    // The text of page `page` of section 4 ("Glaciers" is page 3) as the chapter file holds it.
    std::string page_text(int page) {
        const authoring::Lines lines = authoring::split_lines(chap3());
        auto span = authoring::find_page(lines, authoring::classify(lines), 4, page);
        return span ? authoring::page_text(lines, *span) : "(no such page)";
    }
    // Glaciers with its text open for editing and words typed at its start.
    void edit_glaciers() {
        open_page("Glaciers");
        p().advance(200);
        p().click("chapter.Command4");  // Edit Text
        p().advance(200);
        ASSERT_EQ(TextEditing, 1);
        textarea().Text3.SelStart = 0;
        p().type("textarea.Text3", kTyped);
        ASSERT_EQ(textarea().Text3.Text.get().rfind(kTyped, 0), 0u);
    }
    // The system box's questions are answered with `answer`, and their texts kept.
    void answer_questions(int16_t answer) {
        asked_.clear();
        p().on_unregistered_modal([this, answer](forms::Form& f) {
            auto* box = dynamic_cast<forms::MsgBoxForm*>(&f);
            if (!box) {
                asked_.push_back("the form " + f.name());
                f.unload();
                return;
            }
            asked_.push_back(box->prompt.Caption.get());
            if (!box->answer(answer)) box->answer(forms::vbOK);
        });
    }
    // Chapter bar button k (as the bar lays its buttons out).
    void press_bar(int k) {
        const int x = 55 * k + 27 + (k >= 5 ? 17 : 0) + (k >= 9 ? 17 : 0);
        p().click("chapter.sound", x, 10);
        p().advance(5);
    }
    // The program's own boxes ("This will close down ...", where the edit went) answered with
    // OK, their texts kept in `told` without the breaks the box puts into long paths; box
    // `signal_at` (counted from 0) gets a termination signal while it waits instead.
    void answer_own_boxes(std::vector<std::string>& told, int boxes, int signal_at = -1) {
        for (int i = 0; i < boxes; ++i)
            p().on_modal("amsgbox", [&told, i, signal_at](forms::Form& f) {
                auto& box = static_cast<shell::amsgbox_form&>(f);
                std::string text = box.Label1.Caption;
                std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
                told.push_back(text);
                if (i == signal_at)
                    std::raise(SIGTERM);
                else
                    box.command3_click();
            });
    }
    // The book's folder read-only (for root, immutable) while the object lives.
    std::unique_ptr<test_support::UnwritableFolder> book_refusing() {
        return std::make_unique<test_support::UnwritableFolder>(
            root_ / "tolvar99", test_support::UnwritableFolder::Kind::read_only);
    }
    // The failure of a save that the book's folder refused.
    std::string book_refused() const {
        return "Error saving file - file not saved.\r\n\r\nFolder: " + (root_ / "tolvar99").string();
    }
    // Texts without their line breaks: the box breaks a long path where it is too wide.
    static std::vector<std::string> unbroken(std::vector<std::string> texts) {
        for (std::string& t : texts)
            for (size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 2);
        return texts;
    }
    std::vector<std::string> asked_;
};

// What `folder` holds, its folders and files at every depth, by their paths within it, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Way {
    const char* name;
    const char* lands_on;  // the page shown afterwards ("" for the contents screen)
    std::function<void()> leave;
};

}  // namespace

// Every way off the page asks once; Yes writes the typed words into Glaciers alone and No
// writes nothing; the page asked for shows. Back on Glaciers, Edit Text opens the page's text
// as the file holds it (before the mend a poke, the contents screen or Go To left the edit
// state open with an emptied box, whose next Edit Text wrote the empty box over the page
// shown).
TEST_F(OpenEdit, EveryWayOffThePageAsksAndSavesIntoTheEditedPageOnly) {
    start_book_authoring();
    const std::vector<Way> ways = {
        {"next", "Rivers and Deltas", [this] { p().click("chapter.next_step"); }},
        {"back", "World Map", [this] { p().click("chapter.back"); }},
        {"poke", "Saturn", [this] { EXPECT_EQ(poke_from_another_process("Saturn"), 0); }},
        {"contents", "", [this] { p().click("chapter.return_to"); }},
        {"go to", "Maps and Projections",
         [this] {
             p().on_modal("pgoto", [this](forms::Form&) {
                 p().advance(5);
                 p().type("pgoto.Text1", "1");
                 p().click("pgoto.ok");  // Go To Selection
             });
             press_bar(8);
         }},
    };
    const std::string original = chap3();
    const std::string glaciers = page_text(3);
    for (int16_t answer : {forms::vbYes, forms::vbNo})
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (answer == forms::vbYes ? ", Yes" : ", No"));
            write_file(data("chap3.inf"), original);
            edit_glaciers();
            answer_questions(answer);
            way.leave();
            p().advance(300);
            EXPECT_EQ(asked_, std::vector<std::string>{kQuestion});
            EXPECT_EQ(TextEditing, 0);
            if (*way.lands_on)
                EXPECT_EQ(PageTitle, way.lands_on);
            else
                EXPECT_TRUE(chapter().tcontents.Visible);
            const std::string written = answer == forms::vbYes ? kTyped + glaciers : glaciers;
            EXPECT_EQ(page_text(3), written);
            // Nothing else of the file changed.
            std::string expected = original;
            expected.replace(expected.find(glaciers), glaciers.size(), written);
            EXPECT_TRUE(chap3() == expected) << "another page of chap3.inf changed";

            open_page("Glaciers");
            p().advance(200);
            p().click("chapter.Command4");
            p().advance(200);
            EXPECT_EQ(textarea().Text3.Text.get(), written);
            answer_questions(forms::vbNo);
            p().click("chapter.Command4");  // nothing changed: the question, No
            p().advance(200);
            EXPECT_TRUE(chap3() == expected) << "chap3.inf changed";
        }
    EXPECT_TRUE(p().unanswered().empty());
}

// The chapter file no longer holds Glaciers' header where the edit left it (changed behind
// the program's back): Yes at the question cannot write, so the edit stays open with its
// text, on Glaciers, and nothing of the page asked for is shown. The question and the
// failure come once each, whichever way the reader left (NEXT asked twice before).
TEST_F(OpenEdit, ASaveThatFailsKeepsTheEditOpenOnItsPage) {
    const std::vector<Way> ways = {
        {"poke", "", [this] { EXPECT_EQ(poke_from_another_process("Saturn"), 0); }},
        {"next", "", [this] { p().click("chapter.next_step"); }},
        {"back", "", [this] { p().click("chapter.back"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        start_book_authoring();
        edit_glaciers();
        const std::string typed = textarea().Text3.Text.get();
        std::string changed = chap3();
        const size_t header = changed.find("\"Glaciers\",3,");
        ASSERT_NE(header, std::string::npos);
        changed.replace(header, 13, "\"Glaciers\",9,");
        write_file(data("chap3.inf"), changed);
        answer_questions(forms::vbYes);
        way.leave();
        p().advance(300);
        EXPECT_EQ(asked_, (std::vector<std::string>{
                              kQuestion, "This step was not found in its chapter file - file not saved."}));
        EXPECT_EQ(TextEditing, 1);
        EXPECT_TRUE(textarea().Text3.Visible);
        EXPECT_EQ(textarea().Text3.Text.get(), typed);
        EXPECT_EQ(PageTitle, "Glaciers");
        EXPECT_EQ(CurrentChapter, 3);
        EXPECT_EQ(CurrentPage, 3);
        EXPECT_TRUE(chap3() == changed) << "chap3.inf changed";
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// Add Step writes the open edit into Glaciers before it puts the new step in front of it;
// the step shown then is the new one, and the edit, written already, closes without a
// question: its text goes into no other page.
TEST_F(OpenEdit, AStepCommandWritesTheEditAndClosesIt) {
    start_book_authoring();
    const std::string glaciers = page_text(3);
    edit_glaciers();
    answer_questions(forms::vbYes);
    p().click("chapter.Command6");  // Add Step
    p().advance(300);
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(PageTitle, "New Step");
    EXPECT_EQ(TextEditing, 0);
    EXPECT_FALSE(textarea().Text3.Visible);
    EXPECT_EQ(page_text(3), "");
    EXPECT_EQ(page_text(4), kTyped + glaciers);
    EXPECT_TRUE(p().unanswered().empty());
}

namespace {

// What each dialog holds when the program must end with nobody to answer: a signal while the
// dialog waits, or the desktop gone. (The real signal from another process, on the real
// window, is the desktop tests'; here each dialog's own keeping is checked.)
class OpenWorkAtTheEnd : public OpenEdit {
  protected:
    void TearDown() override {
        user::set_termination_handler({});
        user::set_close_handler({});
        OpenEdit::TearDown();
    }
    // `dialog` shows with `fill` done in it, then the signal comes while it waits.
    bool signal_while(const std::string& dialog, std::function<void(forms::Form&)> fill,
                      std::function<void()> open) {
        shell::install_termination_handler();
        p().on_modal(dialog, [this, fill](forms::Form& f) {
            p().advance(5);
            fill(f);
            std::raise(SIGTERM);
        });
        return ends_program(open);
    }
};

}  // namespace

// A bookmark's typed name becomes the bookmark; settings changed in Setup are kept; a page
// heading typed in the Heading dialog renames the page; a caption typed in the caption editor
// is written. Each as its OK would, since nobody can answer any more.
TEST_F(OpenWorkAtTheEnd, ASignalKeepsWhatEachDialogHolds) {
    {
        SCOPED_TRACE("bookmark");
        start_book();
        open_page("Jupiter");
        EXPECT_TRUE(signal_while(
            "Bookmark", [this](forms::Form&) { p().type("Bookmark.Text1", "Giant planet"); },
            [] { chapter().ItemClicked("Create Bookmark..."); }));
        EXPECT_EQ(read_file(windows_file("tolvar99.bok")), "[BOOKMARK]\r\n\"Giant planet\"=\"Jupiter\"\r\n");
    }
    {
        SCOPED_TRACE("settings");
        start_book();
        open_page("Saturn");
        bool background_sound = false;
        EXPECT_TRUE(signal_while(
            "Options",
            [&](forms::Form& f) {
                auto& d = static_cast<Options_form&>(f);
                background_sound = d.Check3D3.Value;
                p().click("Options.Check3D3");
            },
            [] { chapter().SHOW_OPTIONS(1, 0, 0, 0); }));
        // The box says "no background sound" when checked.
        EXPECT_EQ(rt::profile_string("Tolvar Encyclopedia 99", "BSOUND", "", windows_file("tolvar99.ini")),
                  background_sound ? "10" : "0");
    }
    {
        SCOPED_TRACE("heading");
        start_book_authoring();
        open_page("Glaciers");
        EXPECT_TRUE(signal_while(
            "Develop2",
            [](forms::Form& f) {
                static_cast<Develop2_form&>(f).Text1.Text = std::string("Glaciers of the World");
            },
            [this] { p().click("chapter.Command9"); }));
        EXPECT_NE(chap3().find("\"Glaciers of the World\",3,glacier.bmp,a,0\r\n"), std::string::npos);
        EXPECT_EQ(chap3().find("\"Glaciers\",3,"), std::string::npos);
    }
    {
        SCOPED_TRACE("caption");
        start_book_authoring();
        open_page("Glaciers");
        p().click("chapter.picbar", 3 * media::picbar_button_width() + 12, 5);  // the caption window
        p().advance(200);
        EXPECT_TRUE(signal_while(
            "popup_editor",
            [](forms::Form& f) {
                static_cast<popup_editor_form&>(f).Text1.Text = std::string("Ice on the move");
            },
            [this] { p().click("ccaption.HyperText2"); }));
        std::string element = ElementFileName;
        std::replace(element.begin(), element.end(), '\\', '/');
        EXPECT_NE(read_file(data("data/" + element)).find("Ice on the move"), std::string::npos) << element;
    }
    EXPECT_TRUE(p().unanswered().empty());
}

// A project never saved to a file, with a title typed, when the desktop goes: it is saved
// under a new name in the projects folder, and standard error says where.
TEST_F(OpenWorkAtTheEnd, ANeverSavedProjectGetsAFileOfItsOwn) {
    start_book();
    shell::install_termination_handler();
    fs::create_directories(root_ / "program" / "projects");
    write_file((root_ / "program" / "projects" / "Untitled.KVQ").string(), "someone else's");
    slide_show().Visible = true;
    p().advance(5);
    p().type("slide_show.Text2", "My planets");
    ASSERT_EQ(ProjectChanged, -1);
    ASSERT_TRUE(ProjectFile.empty());
    testing::internal::CaptureStderr();
    user::end_at_once();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_file((root_ / "program" / "projects" / "Untitled.KVQ").string()), "someone else's");
    const std::string saved = read_file((root_ / "program" / "projects" / "Untitled 2.KVQ").string());
    EXPECT_NE(saved.find("=My planets\r\n"), std::string::npos) << saved;
    EXPECT_NE(said.find("The project has been saved as " +
                        (root_ / "program" / "projects" / "Untitled 2.KVQ").string() + "."),
              std::string::npos)
        << said;
}

// A poke of Saturn asks about the open edit of Glaciers; the signal comes while the question
// waits. The edit goes into Glaciers, not into Saturn's chapter file, though Saturn is the
// page the program stood on by then.
TEST_F(OpenWorkAtTheEnd, ASignalAtAPokesQuestionSavesIntoTheEditedPage) {
    start_book_authoring();
    const std::string glaciers = page_text(3);
    const std::string chap1 = read_file(data("chap1.inf"));
    edit_glaciers();
    shell::install_termination_handler();
    p().on_modal("MsgBox", [](forms::Form&) { std::raise(SIGTERM); });
    EXPECT_TRUE(ends_program([] { shell::open_poked_title("Saturn"); }));
    EXPECT_EQ(page_text(3), kTyped + glaciers);
    EXPECT_TRUE(read_file(data("chap1.inf")) == chap1) << "Saturn's chapter file changed";
}

// The program's own close with an edit whose save the book's folder refuses (read-only; for
// root, immutable): Yes at the exit's question, the failure's box names the folder, and the
// close goes on with the edit kept in the reader's file of unsaved page edits and a box that
// says where. (The real window's close is the desktop tests'; here, the boxes' words.)
TEST_F(OpenEdit, TheProgramsOwnCloseKeepsAnEditItsFolderRefuses) {
    start_book_authoring();
    const std::string before = chap3();
    edit_glaciers();
    const auto refusing = book_refusing();
    if (!refusing->ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    // The program's own boxes: "This will close down ...", then where the edit went; OK to each.
    std::vector<std::string> told;
    answer_own_boxes(told, 2);
    answer_questions(forms::vbYes);
    EXPECT_TRUE(ends_program([this] { p().click("chapter.max"); }));  // the close button
    const std::string kept = windows_file("tolvar99 unsaved page edits.txt");
    const std::vector<std::string> asked{kQuestion, book_refused()};
    EXPECT_EQ(as_given(asked_, asked), asked);
    EXPECT_EQ(told, (std::vector<std::string>{"This will close down Tolvar Encyclopedia 99.",
                                              "Your changes to this page have been kept in " + kept + "."}));
    EXPECT_TRUE(chap3() == before) << "chap3.inf changed";
    EXPECT_EQ(read_file(kept).rfind("\"Glaciers\"\r\n" + std::string(kTyped), 0), 0u) << read_file(kept);
}

// A heading OK'd where the book's folder refuses it: the page keeps its title, the heading is
// kept in the reader's file of unsaved headings, and one box tells the failure, the folder
// and where the heading went.
TEST_F(OpenEdit, AHeadingItsFolderRefusesIsKeptAtItsOK) {
    start_book_authoring();
    open_page("Glaciers");
    const std::string before = chap3();
    const std::vector<std::string> element_files = names_in(root_ / "tolvar99" / "data");
    test_support::UnwritableFolder refusing(root_ / "tolvar99",
                                            test_support::UnwritableFolder::Kind::read_only);
    if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    p().on_modal("Develop2", [](forms::Form& f) {
        auto& d = static_cast<Develop2_form&>(f);
        d.Text1.Text = std::string("Glaciers of the World");
        d.OK.Click();
    });
    answer_questions(forms::vbOK);
    p().click("chapter.Command9");  // Heading
    const std::string kept = windows_file("tolvar99 unsaved headings.txt");
    const std::vector<std::string> asked{
        "Error saving file - file not saved.\r\n\r\nFolder: " + (root_ / "tolvar99").string() +
        "\r\n\r\nYour new heading for this page has been kept in " + kept + "."};
    EXPECT_EQ(as_given(asked_, asked), asked);
    EXPECT_EQ(read_file(kept), "\"Glaciers\"=\"Glaciers of the World\"\r\n");
    EXPECT_EQ(PageTitle, "Glaciers");
    EXPECT_TRUE(chap3() == before) << "chap3.inf changed";
    // The element file copied under the new title's name before the chapter file refused the
    // title is taken back.
    EXPECT_EQ(names_in(root_ / "tolvar99" / "data"), element_files);
    EXPECT_TRUE(p().unanswered().empty());
}

namespace {

// An environment variable set while the object lives.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// The program's own close with an edit that no folder takes (the book's, the Windows, home and
// temporary folders all read-only): after the failure and the box that says the edit could
// not be kept, the program stays open on Glaciers with the edit open and its text, as it does
// for a project whose save fails; closed again once the book's folder takes it, the edit goes
// into Glaciers. Before, the program ended and the typed words were gone.
TEST_F(OpenEdit, TheProgramsOwnCloseStaysOpenWithAnEditNoFolderTakes) {
    start_book_authoring();
    const std::string glaciers = page_text(3);
    const std::string before = chap3();
    edit_glaciers();
    const std::string typed = textarea().Text3.Text.get();
    const fs::path home = root_ / "home", temp = root_ / "temp";
    fs::create_directories(home);
    fs::create_directories(temp);
    ScopedVariable home_variable("HOME", home.string()), temp_variable("TMPDIR", temp.string());
    std::vector<std::unique_ptr<test_support::UnwritableFolder>> refusing;
    for (const fs::path& folder : {root_ / "tolvar99", root_ / "windows", home, temp}) {
        refusing.push_back(std::make_unique<test_support::UnwritableFolder>(
            folder, test_support::UnwritableFolder::Kind::read_only));
        if (!refusing.back()->ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    }
    std::vector<std::string> told;
    answer_own_boxes(told, 2);
    answer_questions(forms::vbYes);
    EXPECT_FALSE(ends_program([this] { p().click("chapter.max"); }));  // the close button
    p().advance(200);
    EXPECT_EQ(unbroken(asked_), unbroken({kQuestion, book_refused()}));
    EXPECT_EQ(told, (std::vector<std::string>{
                        "This will close down Tolvar Encyclopedia 99.",
                        "Your changes to this page could not be kept anywhere else either."}));
    EXPECT_EQ(TextEditing, 1);
    EXPECT_TRUE(textarea().Text3.Visible);
    EXPECT_EQ(textarea().Text3.Text.get(), typed);
    EXPECT_EQ(PageTitle, "Glaciers");
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(chap3() == before) << "chap3.inf changed";
    EXPECT_FALSE(fs::exists(home / "tolvar99 unsaved page edits.txt"));

    // The book's folder takes it now: the close writes the edit into Glaciers and ends.
    refusing.clear();
    told.clear();
    answer_own_boxes(told, 1);
    answer_questions(forms::vbYes);
    EXPECT_TRUE(ends_program([this] { p().click("chapter.max"); }));
    EXPECT_EQ(asked_, std::vector<std::string>{kQuestion});
    EXPECT_EQ(page_text(3), kTyped + glaciers);
}

// A signal from another process while the program's own close shows where the edit that its
// folder refused has been kept: the edit was settled before that box, so the end keeps
// nothing more and asks nothing again (the one question was answered on screen). Before, the
// end asked about the edit on standard error and added it to the file a second time.
TEST_F(OpenWorkAtTheEnd, ASignalAtTheOwnClosesKeptBoxKeepsTheEditOnce) {
    start_book_authoring();
    const std::string before = chap3();
    edit_glaciers();
    const auto refusing = book_refusing();
    if (!refusing->ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    shell::install_termination_handler();
    std::vector<std::string> told, reported;
    answer_own_boxes(told, 2, 1);  // the signal at "... have been kept in ..."
    answer_questions(forms::vbYes);
    user::set_error_reporter([&reported](const std::string& line) { reported.push_back(line); });
    EXPECT_TRUE(ends_program([this] { p().click("chapter.max"); }));
    user::set_error_reporter({});
    const std::string kept = windows_file("tolvar99 unsaved page edits.txt");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "Your changes to this page have been kept in " + kept + ".");
    const std::string file = read_file(kept);
    EXPECT_EQ(file.rfind("\"Glaciers\"\r\n" + std::string(kTyped), 0), 0u) << file;
    EXPECT_EQ(file.find("\"Glaciers\"\r\n", 1), std::string::npos) << "kept twice: " << file;
    EXPECT_EQ(unbroken(asked_), unbroken({kQuestion, book_refused()}));
    for (const std::string& line : reported) {
        EXPECT_EQ(line.find(kQuestion), std::string::npos) << line;
        EXPECT_EQ(line.find("have been kept in"), std::string::npos) << line;
    }
    EXPECT_TRUE(chap3() == before) << "chap3.inf changed";
}

// A heading whose page element file cannot be copied under the new title's name is not
// applied: the chapter file keeps the page's title, the heading is kept in the reader's file
// of unsaved headings, and one box tells the failure with the folder that refused it: the
// title's letter folder (read-only), or the data folder where that letter has no folder and
// one cannot be made there. Glaciers, opened again, shows its pictures and See Also. Before,
// the chapter file took the title with no element file under it, and the page showed none.
TEST_F(OpenEdit, AHeadingWhoseElementFileItsFolderRefusesIsNotApplied) {
    struct Case {
        const char* refusing;  // the folder made read-only, within the book's folder
        const char* heading;
    };
    const Case cases[] = {
        {"data/G", "Glaciers of the World"}, {"data", "Underground Glaciers"},  // the book has no folder U
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusing);
        start_book_authoring();
        open_page("Glaciers");
        const std::string before = chap3();
        const int media = MediaCount, related = RelatedCount;
        const std::vector<std::string> element_files = names_in(root_ / "tolvar99" / "data");
        ASSERT_GT(media, 0);
        ASSERT_GT(related, 0);
        const fs::path folder = root_ / "tolvar99" / c.refusing;
        test_support::UnwritableFolder refusing(folder, test_support::UnwritableFolder::Kind::read_only);
        if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
        p().on_modal("Develop2", [&c](forms::Form& f) {
            auto& d = static_cast<Develop2_form&>(f);
            d.Text1.Text = std::string(c.heading);
            d.OK.Click();
        });
        answer_questions(forms::vbOK);
        p().click("chapter.Command9");  // Heading
        p().advance(200);
        const std::string kept = windows_file("tolvar99 unsaved headings.txt");
        EXPECT_EQ(unbroken(asked_),
                  unbroken({"Error saving file - file not saved.\r\n\r\nFolder: " + folder.string() +
                            "\r\n\r\nYour new heading for this page has been kept in " + kept + "."}));
        EXPECT_EQ(read_file(kept), "\"Glaciers\"=\"" + std::string(c.heading) + "\"\r\n");
        EXPECT_EQ(PageTitle, "Glaciers");
        EXPECT_TRUE(chap3() == before) << "chap3.inf changed";
        EXPECT_EQ(names_in(root_ / "tolvar99" / "data"), element_files);
        open_page("Saturn");
        open_page("Glaciers");
        p().advance(200);
        EXPECT_EQ(PageTitle, "Glaciers");
        EXPECT_EQ(MediaCount, media);
        EXPECT_EQ(RelatedCount, related);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// The book's folder refuses the edit's save (read-only, as an installed book is for its
// reader; for root, immutable) when the desktop goes: the typed words are kept in the
// reader's own file, headed by the page's title, and standard error says where.
TEST_F(OpenWorkAtTheEnd, AnEditItsBookFolderRefusesIsKept) {
    start_book_authoring();
    const std::string before = chap3();
    edit_glaciers();
    shell::install_termination_handler();
    test_support::UnwritableFolder refusing(root_ / "tolvar99",
                                            test_support::UnwritableFolder::Kind::read_only);
    if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    std::vector<std::string> reported;
    user::set_error_reporter([&reported](const std::string& line) { reported.push_back(line); });
    user::end_at_once();
    user::set_error_reporter({});
    EXPECT_TRUE(chap3() == before) << "chap3.inf changed";
    const std::string kept = windows_file("tolvar99 unsaved page edits.txt");
    EXPECT_EQ(read_file(kept).rfind("\"Glaciers\"\r\n" + std::string(kTyped), 0), 0u) << read_file(kept);
    EXPECT_NE(std::find(reported.begin(), reported.end(),
                        "Tolvar Encyclopedia 99: Your changes to this page have been kept in " + kept + "."),
              reported.end())
        << testing::PrintToString(reported);
}
