// What the reader has on screen is not lost or changed behind their back: a note that
// cannot be stored goes nowhere silently on a page change; a page poked while a dialog waits
// opens once the dialog has closed; a box stays over the windows it belongs to; a headless
// run says what its boxes say.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/display/display.h"
#include "platform/runtime/profile.h"
#include "platform/services/page_pokes.h"
#include "platform/user/user.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "usertools/bookmarks.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class KeptOnScreen : public ViewerTest {
  protected:
    std::string note_file() const { return windows_file("tolvar99.uat"); }
    std::string unsaved_notes() const { return windows_file("tolvar99 unsaved notes.txt"); }
    // The note file refuses every write, as a full or read-only folder would: a folder
    // stands in its place. Its notes come back when the reader's folder is mended.
    void refuse_note_writes() {
        kept_notes_ = read_file(note_file());
        fs::remove(note_file());
        fs::create_directory(note_file());
    }
    void mend_note_file() {
        fs::remove(note_file());
        write_file(note_file(), kept_notes_);
    }
    // A fresh start on Jupiter with no notes, its note window opened by NOTE on the chapter bar.
    void open_jupiters_note() {
        start_book();
        write_file(note_file(), "[USERTEXT]\r\n");
        open_page("Jupiter");
        p().click("chapter.sound", 55 * 3 + 27, 10);  // NOTE on the chapter bar
        p().advance(5);
    }
    // `text` put on the desktop's clipboard by another program, then Ctrl+V in the note.
    void paste_into_note(const std::string& text) {
        p().click("added_text.Text5");
        display::headless().set_desktop_clipboard(text);
        display::headless().key_down(VK_CONTROL);
        p().key('V');
        display::headless().key_up(VK_CONTROL);
        p().advance(5);
    }
    // NEXT, the boxes it shows kept in told_.
    void next_noting_boxes() {
        told_.clear();
        note_messages(told_);
        p().click("chapter.next_step");
        p().advance(50);
    }
    std::string kept_notes_;
    std::vector<std::string> told_;
};

}  // namespace

// On Jupiter, whose note is stored, the reader types a new note while the note file cannot
// be written, then leaves the page by NEXT, by a poke and by the contents screen: each time
// one box says where the new text was kept, the text is there, and the stored note is as
// it was.
TEST_F(KeptOnScreen, ANoteThatCannotBeStoredIsKeptWhenThePageChanges) {
    struct Way {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"next", [this] { p().click("chapter.next_step"); }},
        {"poke", [] { shell::open_poked_title("Saturn"); }},
        {"contents", [this] { p().click("chapter.return_to"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        start_book();
        write_file(note_file(), "[USERTEXT]\r\n\"Jupiter\"=the old note\r\n");
        open_page("Jupiter");
        ASSERT_TRUE(added_text().Visible);
        ASSERT_EQ(added_text().Text5.Text.get(), "the old note");
        refuse_note_writes();
        p().type("added_text.Text5", "a new line, ");
        ASSERT_EQ(NoteChanged, 1);
        told_.clear();
        note_messages(told_);
        way.leave();
        p().advance(50);
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], "Your note for \"Jupiter\" could not be stored. It has been kept in " +
                                unsaved_notes() + ".");
        EXPECT_TRUE(PageTitle != "Jupiter" || chapter().tcontents.Visible);
        EXPECT_EQ(read_file(unsaved_notes()), "\"Jupiter\"\r\na new line, the old note\r\n\r\n");
        EXPECT_EQ(NoteChanged, 0);

        // Back on Jupiter with the folder mended: the stored note as it was.
        mend_note_file();
        open_page("Jupiter");
        EXPECT_EQ(added_text().Text5.Text.get(), "the old note");
        EXPECT_EQ(told_.size(), 1u);
        EXPECT_TRUE(p().unanswered().empty());
        fs::remove(unsaved_notes());
    }
}

// Notes keep line breaks as "##": a note with "#" beside another "#" or a line break comes
// back after the page changes as one line with a space after each such "#", and the reader
// is told; a note with a lone "#" comes back as written, without a word.
TEST_F(KeptOnScreen, ANoteWithHashesComesBackAsItWasStored) {
    const struct Case {
        const char* typed;
        const char* back;
        bool told;
    } cases[] = {
        {"C## is a language", "C# # is a language", true},
        {"C# is a language", "C# is a language", false},
        {"in C#\rand F#", "in C# \r\nand F#", true},
        {"#\r#tag", "# \r\n#tag", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open_jupiters_note();
        ASSERT_TRUE(added_text().Visible);
        p().type("added_text.Text5", c.typed);  // a Return for each line break
        ASSERT_EQ(NoteChanged, 1);
        next_noting_boxes();
        ASSERT_NE(PageTitle, "Jupiter");
        ASSERT_EQ(told_.size(), c.told ? 1u : 0u);
        if (c.told)
            EXPECT_EQ(told_[0],
                      "Notes keep their line breaks as \"##\": in your note for \"Jupiter\", a space now "
                      "follows each \"#\" that stood before another \"#\" or a line break.");
        open_page("Jupiter");
        EXPECT_EQ(added_text().Text5.Text.get(), c.back);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// A long note pasted from another program, its line breaks running past 32,766 characters,
// is stored when the page changes and comes back whole, without a word.
TEST_F(KeptOnScreen, ALongNoteWithLineBreaksIsStoredWhole) {
    std::string pasted, shown;
    for (int i = 0; i < 400; ++i) {
        const std::string line = "Line " + std::to_string(i) + " " + std::string(90, 'x');
        pasted += line + "\n";
        shown += line + "\r\n";
    }
    open_jupiters_note();
    ASSERT_TRUE(added_text().Visible);
    paste_into_note(pasted);
    ASSERT_EQ(added_text().Text5.Text.get(), shown);
    next_noting_boxes();
    ASSERT_NE(PageTitle, "Jupiter");
    EXPECT_TRUE(told_.empty()) << told_[0];
    open_page("Jupiter");
    EXPECT_EQ(added_text().Text5.Text.get(), shown);
    EXPECT_TRUE(p().unanswered().empty());
}

// Letters that the note file's character set (Windows-1252) has no place for, pasted into
// the note from another program by Ctrl+V, go in as "?" as before; when the note is stored
// (the page changes) the reader is told once, and the next store of the same note says
// nothing more. Letters it holds ("é") go in as they are, without a word.
TEST_F(KeptOnScreen, LettersTheNoteFileCannotHoldAreToldOfOnce) {
    const struct Case {
        const char* pasted;  // UTF-8, as the desktop's clipboard holds it
        const char* stored;  // Windows-1252
        bool told;
    } cases[] = {
        {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 and \xE6\x9D\xB1\xE4\xBA\xAC", "?????? and ??",
         true},
        {"caf\xC3\xA9?", "caf\xE9?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        open_jupiters_note();
        ASSERT_TRUE(added_text().Visible);
        paste_into_note(c.pasted);
        ASSERT_EQ(added_text().Text5.Text.get(), c.stored);
        next_noting_boxes();
        ASSERT_NE(PageTitle, "Jupiter");
        ASSERT_EQ(told_.size(), c.told ? 1u : 0u);
        if (c.told)
            EXPECT_EQ(told_[0],
                      "Notes are kept in the Windows character set: in your note for \"Jupiter\", letters it "
                      "has no place for are shown and stored as \"?\".");
        open_page("Jupiter");
        EXPECT_EQ(added_text().Text5.Text.get(), c.stored);
        // Changed again and stored again: the letters were told of already.
        p().type("added_text.Text5", "!");
        next_noting_boxes();
        EXPECT_TRUE(told_.empty());
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// On Jupiter the reader creates a bookmark; while its dialog waits, another program pokes
// Saturn. The page under the dialog stays Jupiter, the bookmark is Jupiter's, and Saturn
// opens once the dialog has closed.
TEST_F(KeptOnScreen, APagePokedWhileADialogWaitsOpensWhenItHasClosed) {
    start_book();
    open_page("Jupiter");
    int delivered = -1;
    std::string under_dialog;
    p().on_modal("Bookmark", [&](forms::Form& f) {
        p().advance(20);
        p().type("Bookmark.Text1", "modal mark");
        delivered = poke_from_another_process("Saturn");
        p().advance(500);
        under_dialog = PageTitle;
        static_cast<Bookmark_form&>(f).Command1_Click();
    });
    chapter().ItemClicked("Create Bookmark...");
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(under_dialog, "Jupiter");
    EXPECT_EQ(rt::profile_string("BOOKMARK", "\"modal mark\"", "", windows_file("tolvar99.bok")), "Jupiter");
    p().advance(2 * services::kPagePokeIntervalMs);
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_TRUE(p().unanswered().empty());
}

// NEXT on the last page of a section: its box stays above the article window that is
// raised while it waits.
TEST_F(KeptOnScreen, AMessageBoxStaysAboveTheWindowsItBelongsTo) {
    start_book();
    open_page("Comets");  // page 10 of 10
    ASSERT_TRUE(textarea().Visible);
    std::string text;
    size_t box_at = 0, article_at = 0;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        p().advance(5);
        text = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
        textarea().ZOrder(0);
        p().pump();
        const std::vector<HWND> tops = user::top_level_windows();
        for (size_t i = 0; i < tops.size(); ++i) {
            if (tops[i] == f.window()) box_at = i;
            if (tops[i] == textarea().window()) article_at = i;
        }
        static_cast<shell::amsgbox_form&>(f).command3_click();
    });
    p().click("chapter.next_step");
    p().advance(20);
    EXPECT_EQ(text, "You are already at the last step in this section!");
    EXPECT_GT(box_at, article_at);
    EXPECT_TRUE(p().unanswered().empty());
}

// A box that nobody can answer (a headless run) is left open, and the log line says what
// it says: the box's heading and its text.
TEST_F(KeptOnScreen, AHeadlessBoxSaysWhatItSaysInTheLog) {
    start_book();
    std::vector<std::string> logged;
    user::set_error_reporter([&logged](const std::string& line) { logged.push_back(line); });
    p().on_unregistered_modal([](forms::Form&) {});  // nobody answers
    MESSAGE_OK("The page could not be printed.", 0, ProgramTitle);
    user::set_error_reporter({});
    p().on_unregistered_modal({});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "A modal window waits for input that cannot come; it is left open. It says: "
              "Tolvar Encyclopedia 99: The page could not be printed.");
    if (forms::Form* box = forms::find_form("amsgbox")) box->unload();
}
