// The reader's own tools in the running program: bookmarks made in the dialog, kept in the
// bookmark file and read back; notes saved, read back and removed, in the note file or the
// open project; the removal of one entry from such a file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "menus/menus_state.h"
#include "platform/runtime/profile.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/bookmarks.h"
#include "usertools/copy_commands.h"
#include "usertools/gotobook.h"
#include "usertools/notes.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/picker.h"

using namespace viewer_test;

namespace {

class UserTools : public ViewerTest {
  protected:
    void start_book() {
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
    }
    void open(const std::string& title) { open_page(title); }
    // The next message box is answered with OK; its text lands in `text`.
    void expect_message(std::string& text) {
        p().on_modal("amsgbox", [&text](forms::Form& f) {
            text = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            f.unload();
        });
    }
    // "Create Bookmark..." with this description typed and OK.
    void bookmark(const std::string& description) {
        p().on_modal("Bookmark", [description](forms::Form& f) {
            auto& b = static_cast<Bookmark_form&>(f);
            b.Text1.Text = description;
            b.Command1_Click();
        });
        CREATE_BOOKMARK();
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (int32_t i = 0; i <= BookmarkNames.UBound() && !BookmarkNames(i).empty(); ++i)
            names.push_back(BookmarkNames(i));
        return names;
    }
    std::string clipboard() const {
        auto text = GetClipboardData(CF_TEXT);
        return text ? std::string(text->begin(), text->end()) : std::string("(none)");
    }
    // The main window's note window, shown, with the reader's text typed into it.
    void type_note(const std::string& text) {
        if (!added_text().Visible) chapter().TOGGLE_NOTE_OR_EDIT();
        added_text().Text5.Text = text;
    }
};

}  // namespace

TEST_F(UserTools, BookmarksAreStoredListedAndReadBackAfterARestart) {
    start_book();
    open("Saturn");
    bookmark("Rings");
    open("Comets");
    bookmark("RINGS");  // the same description in other case: one entry, the newer page
    bookmark("0");      // never stored
    open("Jupiter");
    bookmark("");  // stored, never listed
    bookmark(" Giant ");
    EXPECT_EQ(read_file(windows_file("tolvar99.bok")),
              "[BOOKMARK]\r\n\"Rings\"=\"Comets\"\r\n\"\"=\"Jupiter\"\r\n\" Giant \"=\"Jupiter\"\r\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Rings", " Giant "}));
    EXPECT_EQ(forms::find_form("Bookmark"), nullptr);
    EXPECT_EQ(BusyFlag, 0);

    // A restart reads the same list.
    for (int32_t i = 0; i <= 250; ++i) BookmarkNames(i) = "stale";
    LOAD_BOOKMARKS();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Rings", " Giant "}));

    // Deleting the middle one of three leaves the other two, in file and list.
    write_file(windows_file("tolvar99.bok"),
               "[BOOKMARK]\r\n\"Alpha\"=\"Saturn\"\r\n\"Beta\"=\"Comets\"\r\n\"Gamma\"=\"Jupiter\"\r\n");
    LOAD_BOOKMARKS();
    EXPECT_TRUE(DELETE_FILE_ENTRY(WindowsDir, "tolvar99.bok", "beta"));
    LOAD_BOOKMARKS();
    EXPECT_EQ(read_file(windows_file("tolvar99.bok")),
              "[BOOKMARK]\r\n\"Alpha\"=\"Saturn\"\r\n\"Gamma\"=\"Jupiter\"\r\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST_F(UserTools, ABookmarkThatCannotBeStoredIsNotListedAndTheReaderIsTold) {
    start_book();
    open("Saturn");
    std::string text;
    expect_message(text);
    bookmark("a=b");  // a key holding "=" is refused by the writer
    EXPECT_NE(text.find("could not be stored. Please try another description."), std::string::npos) << text;
    EXPECT_TRUE(listed().empty());

    // A bookmark file that cannot be written (a folder stands in its place, refused as a
    // full or read-only folder would refuse it) is named; another description would not help.
    fs::create_directory(windows_file("tolvar99.bok"));
    text.clear();
    expect_message(text);
    bookmark("Rings");
    EXPECT_NE(text.find("tolvar99.bok could not be written."), std::string::npos) << text;
    EXPECT_EQ(text.find("another description"), std::string::npos) << text;
    EXPECT_TRUE(listed().empty());
    fs::remove(windows_file("tolvar99.bok"));

    // A full list refuses a 252nd description, in the file as in the list.
    for (int32_t i = 0; i <= 250; ++i) BookmarkNames(i) = "b" + std::to_string(i);
    text.clear();
    expect_message(text);
    bookmark("one more");
    EXPECT_NE(text.find("251 bookmarks"), std::string::npos) << text;
    EXPECT_EQ(rt::profile_string("BOOKMARK", "\"one more\"", "", WindowsDir + "tolvar99.bok"), "");
    // A description listed already only gets the new page.
    bookmark("B7");
    EXPECT_EQ(rt::profile_string("BOOKMARK", "\"b7\"", "", WindowsDir + "tolvar99.bok"), "Saturn");
}

TEST_F(UserTools, DamagedBookmarkFilesGiveOnlyTheirListableLines) {
    start_book();
    struct Case {
        std::string file;
        std::vector<std::string> names;
    };
    const std::string overlong(100000, 'x');
    const std::vector<Case> cases = {
        {"\"First\"=\"Saturn\"\r\n\"Second\"=\"Comets\"\r\n", {"Second"}},  // no section line
        {"[BOOKMARK]\r\n", {}},
        {"[BOOKMARK]\r\nno pair here\r\n\"quote\" = \"x\"\r\n", {}},
        {"[BOOKMARK]\r\n\"blank\"=\r\n\"one\"=x\r\n\"two\"=\"\"\r\n\"0\"=\"Saturn\"\r\n", {"two"}},
        {std::string("[BOOKMARK]\r\n\0\xff\x01\"\r\n\"bin\xe9\"=\"a\0b\"\r\n", 32), {"bin\xe9"}},
        {"[BOOKMARK]\r\n\"" + overlong + "\"=\"Saturn\"\r\n\"after\"=\"Comets\"\r\n", {overlong, "after"}},
        {"[BOOKMARK]\r\n\"Same\"=\"Saturn\"\r\n\"SAME\"=\"Comets\"\r\n", {"Same"}},
    };
    for (const Case& c : cases) {
        write_file(windows_file("tolvar99.bok"), c.file);
        LOAD_BOOKMARKS();
        EXPECT_EQ(listed(), c.names) << c.file.substr(0, 60);
    }
    // 10,000 entries: the first 251 are listed.
    std::string many = "[BOOKMARK]\r\n";
    for (int i = 0; i < 10000; ++i) many += "\"n" + std::to_string(i) + "\"=\"Saturn\"\r\n";
    write_file(windows_file("tolvar99.bok"), many);
    LOAD_BOOKMARKS();
    ASSERT_EQ(listed().size(), 251u);
    EXPECT_EQ(BookmarkNames(250), "n250");
}

TEST_F(UserTools, DeletingAnEntryDropsOnlyLinesStartingWithTheQuotedKey) {
    start_book();
    const std::string file =
        "[USERTEXT]\r\n\"Saturn\"=one\r\n\"SATURN\" other\r\nSaturn=bare\r\n\"Saturn "
        "V\"=longer\r\n\r\n[Notes]\r\n"
        "\"saturn\"=two\r\n\"Jupiter\"=three";
    write_file(windows_file("notes.ini"), file);
    EXPECT_TRUE(DELETE_FILE_ENTRY(WindowsDir, "notes.ini", "Saturn"));
    EXPECT_EQ(read_file(windows_file("notes.ini")),
              "[USERTEXT]\r\nSaturn=bare\r\n\"Saturn V\"=longer\r\n\r\n[Notes]\r\n\"Jupiter\"=three\r\n");
    // A missing file stays missing.
    EXPECT_TRUE(DELETE_FILE_ENTRY(WindowsDir, "none.ini", "Saturn"));
    EXPECT_FALSE(fs::exists(windows_file("none.ini")));
    // A temporary of another viewer sharing the folder ("temp.!!!", the name it once had) is
    // left alone; the file is the reader's alone, as every file written in the Windows folder,
    // and nothing is left beside it.
    write_file(windows_file("temp.!!!"), "another viewer's");
    write_file(windows_file("x.ini"), "[A]\r\n\"k\"=v\r\n\"j\"=w\r\n");
    fs::permissions(windows_file("x.ini"), fs::perms(0640));
    EXPECT_TRUE(DELETE_FILE_ENTRY(WindowsDir, "x.ini", "k"));
    EXPECT_EQ(read_file(windows_file("x.ini")), "[A]\r\n\"j\"=w\r\n");
    EXPECT_EQ(fs::status(windows_file("x.ini")).permissions(), fs::perms(0600));
    EXPECT_EQ(read_file(windows_file("temp.!!!")), "another viewer's");
    for (const auto& e : fs::directory_iterator(root_ / "windows"))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

TEST_F(UserTools, ANoteIsSavedShownAgainAndRemovedWhenEmptied) {
    start_book();
    open("Saturn");
    type_note("My note\r\nwith two lines");
    EXPECT_EQ(NoteChanged, 1);
    open("Jupiter");
    EXPECT_EQ(rt::profile_string("USERTEXT", "\"Saturn\"", "", WindowsDir + "tolvar99.uat"),
              "My note##with two lines");
    EXPECT_EQ(NoteShown, 0);
    open("Saturn");
    EXPECT_EQ(NoteShown, 1);
    EXPECT_TRUE(added_text().Visible);
    EXPECT_EQ(added_text().Text5.Text.get(), "My note\r\nwith two lines");
    EXPECT_EQ(NoteChanged, 0);
    type_note("");
    open("Jupiter");
    EXPECT_EQ(read_file(windows_file("tolvar99.uat")), "[USERTEXT]\r\n");
    open("Saturn");
    EXPECT_EQ(NoteShown, 0);

    // While a project is open notes go to its "Notes" and the note file is left alone.
    write_file(windows_file("tolvar99.uat"), "[USERTEXT]\r\n\"Saturn\"=from the note file\r\n");
    write_file(windows_file("trip.kvq"), "[Project]\r\nTitle=Trip\r\n");
    ProjectFile = WindowsDir + "trip.kvq";
    open("Saturn");
    EXPECT_EQ(NoteShown, 0);
    type_note("project note");
    open("Jupiter");
    EXPECT_EQ(rt::profile_string("Notes", "\"Saturn\"", "", ProjectFile), "project note");
    open("Saturn");
    EXPECT_EQ(added_text().Text5.Text.get(), "project note");
    type_note("");
    open("Jupiter");
    EXPECT_EQ(read_file(windows_file("trip.kvq")), "[Project]\r\nTitle=Trip\r\n[Notes]\r\n");
    ProjectFile.clear();
    open("Saturn");
    EXPECT_EQ(added_text().Text5.Text.get(), "from the note file");
}

TEST_F(UserTools, AChangedNoteIsSavedWhenItsWindowUnloads) {
    start_book();
    open("Saturn");
    type_note("kept across the contents screen");
    added_text().max_Click();  // hidden, still changed
    EXPECT_EQ(NoteShown, 0);
    EXPECT_EQ(NoteChanged, 1);
    chapter().return_to_mousedown(1, 0, 0, 0);  // the contents screen unloads the window
    EXPECT_EQ(forms::find_form("added_text"), nullptr);
    EXPECT_EQ(NoteWindowOpen, 0);
    open("Saturn");
    EXPECT_EQ(added_text().Text5.Text.get(), "kept across the contents screen");
    EXPECT_EQ(NoteWindowOpen, -1);
}

// A note the writer refuses is kept in the file of unsaved notes, and the reader is told
// where; nothing is left to save after that.
TEST_F(UserTools, ANoteThatCannotBeStoredIsKeptAndTheReaderIsTold) {
    start_book();
    open("Saturn");
    type_note("a note for a title the writer refuses");
    usertools::note_page = "a=b";  // the note's page: a title the note file cannot hold as a key
    std::vector<std::string> told;
    note_messages(told, 1);
    chapter().SAVE_NOTE();
    ASSERT_EQ(told.size(), 1u);
    const std::string kept = windows_file("tolvar99 unsaved notes.txt");
    EXPECT_EQ(told[0], "Your note for \"a=b\" could not be stored. It has been kept in " + kept + ".");
    EXPECT_EQ(NoteChanged, 0);
    EXPECT_EQ(read_file(kept), "\"a=b\"\r\na note for a title the writer refuses\r\n\r\n");
}

TEST_F(UserTools, ThePickerOpensABookmarkAndDeletesOne) {
    start_book();
    write_file(windows_file("tolvar99.bok"),
               "[BOOKMARK]\r\n\"Alpha\"=\"Saturn\"\r\n\"Beta\"=\"Comets\"\r\n\"Gamma\"=\"Jupiter\"\r\n");
    LOAD_BOOKMARKS();
    std::vector<std::string> shown;
    p().on_modal("gotobook", [&](forms::Form& f) {
        auto& g = static_cast<gotobook_form&>(f);
        EXPECT_EQ(NavigationMode, "bookmarks");
        for (int32_t i = 0; i < g.List1.ListCount; ++i) shown.push_back(g.List1.List(i));
        EXPECT_EQ(g.List1.ListIndex.get(), 0);
        g.List1.ListIndex = 1;
        g.command3_click();
    });
    GOTO_BOOKMARK();
    p().advance(20);
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(PageTitle, "Comets");
    EXPECT_EQ(DialogChoice, "");
    EXPECT_EQ(BusyFlag, 0);

    // Delete the first; Go To Selection with nothing selected then tells the reader; Cancel.
    std::string text;
    p().on_modal("gotobook", [&](forms::Form& f) {
        auto& g = static_cast<gotobook_form&>(f);
        g.List1.ListIndex = 0;
        g.Command1_Click();
        EXPECT_EQ(g.List1.ListIndex.get(), -1);
        EXPECT_EQ(g.List1.ListCount, 2);
        expect_message(text);
        g.command3_click();
        EXPECT_TRUE(g.loaded());
        g.Command2_Click();
    });
    GOTO_BOOKMARK();
    p().advance(20);
    EXPECT_EQ(text, "Nothing is selected from the list.");
    EXPECT_EQ(PageTitle, "Comets");
    EXPECT_EQ(read_file(windows_file("tolvar99.bok")),
              "[BOOKMARK]\r\n\"Beta\"=\"Comets\"\r\n\"Gamma\"=\"Jupiter\"\r\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Beta", "Gamma"}));
}

// A page whose title begins with "'" or "(", opened the way the book's links open it (the
// title without that character), is reached again by the title the reader's tools keep: a
// bookmark made in its dialog and followed from the bookmark picker, the note written on the
// page and chosen in the note picker, the page's entry in the history, and its title poked by
// another program. Each road shows the page under its heading as it showed first (before,
// each opened the page "1812").
TEST_F(UserTools, APageWhoseTitleBeginsWithAQuoteOrParenthesisIsReachedByItsTitle) {
    start_book();
    // The heading strip under the chapter bar where it names the page shown (its buttons at
    // the right end come and go with the history).
    auto heading_strip = [] {
        RECT r;
        GetWindowRect(chapter().panel3d5.window(), &r);
        r.right = r.left + 500;
        return r;
    };
    // An entry of a picker's list chosen, then its Go To button pressed.
    auto choose = [this](forms::ListBox& list, const std::string& entry, const char* button) {
        p().advance(5);
        for (int32_t i = 0; i < list.ListCount; ++i)
            if (list.List(i) == entry) list.ListIndex = i;
        ASSERT_EQ(list.Text.get(), entry);
        p().click(button);
    };
    struct Page {
        const char* linked;  // the title as the book's links ask for it
        const char* title;
    } pages[] = {{"Oumuamua", "'Oumuamua"}, {"The) Four Seasons", "(The) Four Seasons"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.title);
        // From a page, as every road below comes (the strip is drawn a little otherwise after
        // the contents screen).
        open("Saturn");
        open(page.linked);
        ASSERT_EQ(PageTitle, page.title);
        const std::vector<uint32_t> shown = p().screen_pixels(heading_strip());
        p().on_modal("Bookmark", [this](forms::Form&) {
            p().advance(5);
            p().type("Bookmark.Text1", "Kept");
            p().click("Bookmark.command1");
        });
        chapter().ItemClicked("Create Bookmark...");
        EXPECT_EQ(read_file(windows_file("tolvar99.bok")),
                  std::string("[BOOKMARK]\r\n\"Kept\"=\"") + page.title + "\"\r\n");
        type_note("Seen from afar");

        struct Road {
            const char* name;
            std::function<void()> take;
        } roads[] = {
            {"bookmark",
             [&] {
                 p().on_modal("gotobook", [&](forms::Form& f) {
                     choose(static_cast<gotobook_form&>(f).List1, "Kept", "gotobook.Command3");
                 });
                 chapter().ItemClicked("Go To Bookmark...");
             }},
            {"note",
             [&] {
                 p().on_modal("gotobook", [&](forms::Form& f) {
                     choose(static_cast<gotobook_form&>(f).List1, page.title, "gotobook.Command3");
                 });
                 chapter().ItemClicked("Go To User Note...");
             }},
            {"history",
             [&] {
                 p().on_modal("hgoto", [&](forms::Form& f) {
                     choose(static_cast<hgoto_form&>(f).List1, page.title, "hgoto.ok");
                 });
                 chapter().ItemClicked("History...");
             }},
            {"poke", [&] { EXPECT_EQ(poke_from_another_process(page.title), 0); }},
        };
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            open("Saturn");
            road.take();
            p().advance(20);
            EXPECT_EQ(PageTitle, page.title);
            EXPECT_TRUE(p().screen_pixels(heading_strip()) == shown) << "another page's heading";
            EXPECT_EQ(added_text().Text5.Text.get(), "Seen from afar");
        }
    }
}

TEST_F(UserTools, TheNotePickerListsTheNoteFilesPagesAndOpensOne) {
    start_book();
    write_file(windows_file("tolvar99.uat"),
               "[USERTEXT]\r\n\"Saturn\"=rings\r\n\"Comets\"=\r\nno equals\r\n=x\r\n\"\"=empty title\r\n"
               "\"Jupiter\"=a=b\r\n\"SATURN\"=again\r\n");
    EXPECT_EQ(usertools::note_titles(), (std::vector<std::string>{"Saturn", "", "Jupiter", "SATURN"}));
    p().on_modal("gotobook", [&](forms::Form& f) {
        auto& g = static_cast<gotobook_form&>(f);
        EXPECT_EQ(NavigationMode, "notes");
        EXPECT_EQ(g.frame_header(0).Caption.get(), "Select User Note");
        g.List1.ListIndex = 0;
        g.Command1_Click();  // both "Saturn" lines go
        EXPECT_EQ(g.List1.ListCount, 3);
        g.List1.ListIndex = 1;
        g.command3_click();
    });
    GOTO_USER_NOTE();
    p().advance(20);
    EXPECT_EQ(PageTitle, "Jupiter");
    EXPECT_EQ(usertools::note_titles(), (std::vector<std::string>{"", "Jupiter"}));
}

TEST_F(UserTools, CopyTextPutsTheSelectedTextWithItsSourceLine) {
    start_book();
    open("Saturn");
    usertools::put_clipboard_text("before", true);
    std::string shown;
    p().on_modal("copytext", [&](forms::Form& f) {
        auto& c = static_cast<copytext_form&>(f);
        shown = c.Text1.Text;
        EXPECT_EQ(c.Text1.SelStart.get(), 0);
        EXPECT_EQ(c.Text1.SelLength.get(), int32_t(shown.size()));
        c.command3_click();
    });
    COPY_TEXT_TO_CLIPBOARD();
    EXPECT_EQ(shown.rfind("Saturn\r\n\r\nSaturn is the sixth planet", 0), 0u) << shown;
    EXPECT_NE(shown.find("\r\n\r\n" + usertools::source_line()), std::string::npos);
    EXPECT_EQ(clipboard(), shown);
    EXPECT_EQ(BusyFlag, 0);

    // Part of the text, Cancel, and an empty selection (which leaves an empty text).
    p().on_modal("copytext", [&](forms::Form& f) {
        auto& c = static_cast<copytext_form&>(f);
        c.Text1.SelStart = 10;
        c.Text1.SelLength = 6;
        c.command3_click();
    });
    COPY_TEXT_TO_CLIPBOARD();
    EXPECT_EQ(clipboard(), "Saturn");
    p().on_modal("copytext", [&](forms::Form& f) { static_cast<copytext_form&>(f).Command2_Click(); });
    COPY_TEXT_TO_CLIPBOARD();
    EXPECT_EQ(clipboard(), "Saturn");
    p().on_modal("copytext", [&](forms::Form& f) {
        auto& c = static_cast<copytext_form&>(f);
        c.Text1.SelLength = 0;
        c.command3_click();
    });
    COPY_TEXT_TO_CLIPBOARD();
    EXPECT_EQ(clipboard(), "");

    // A picture page without text has no text to copy.
    open("Zoom Gallery: A Lake in the Mountains");
    std::string text;
    expect_message(text);
    COPY_TEXT_TO_CLIPBOARD();
    EXPECT_EQ(text, "There is no text associated with this page.");
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(UserTools, TablesAndPicturesAreCopiedAfterTheConfirmation) {
    start_book();
    open("Saturn");
    TableColumnCount = 3;
    TableRowCount = 5;  // three rows read, as the table reader counts them
    TableCells.ReDim(0, 1000, 0, 25);
    TableCells(0, 0) = "\\BMoon\\b";
    TableCells(0, 1) = "Size";
    TableCells(0, 2) = "Found";
    TableCells(1, 0) = "";
    TableCells(1, 1) = "5,150 km";
    TableCells(1, 2) = "1655\\pby Huygens";
    TableCells(2, 0) = "Rhea";
    chapter().Picture1.Visible = true;
    usertools::put_clipboard_text("before", true);
    p().on_modal("copyright", [](forms::Form& f) { static_cast<copyright_form&>(f).Command2_Click(); });
    COPY_MEDIA_TO_CLIPBOARD();
    EXPECT_EQ(DialogResult, -1);
    EXPECT_EQ(clipboard(), "before");
    p().on_modal("copyright", [](forms::Form& f) {
        auto& c = static_cast<copyright_form&>(f);
        EXPECT_EQ(c.command1.Caption.get(), "Copy");
        EXPECT_FALSE(c.Label4.Caption.get().empty());
        c.Command1_Click();
    });
    COPY_MEDIA_TO_CLIPBOARD();
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(clipboard(), "Moon\tSize\tFound\r\n\t5,150 km\t1655\r\nby Huygens\r\nRhea\t\t\r\n\r\n" +
                               usertools::source_line());

    // A picture goes on as a bitmap.
    chapter().Picture1.Visible = false;
    chapter().picbuf1.Visible = true;
    p().on_modal("copyright", [](forms::Form& f) { static_cast<copyright_form&>(f).Command1_Click(); });
    COPY_MEDIA_TO_CLIPBOARD();
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(p().unanswered().empty());

    // The note, as the window holds it.
    added_text().Text5.Text = "note text";
    COPY_NOTE_TO_CLIPBOARD();
    EXPECT_EQ(clipboard(), "note text");
}

namespace {

TEST_F(UserTools, AFilmFrameIsAskedForAfterThePicture) {
    start_book();
    open("Saturn");
    usertools::put_clipboard_text("before", true);
    chapter().Picture1.Visible = false;
    chapter().picbuf1.Visible = true;
    chapter().picture7.Visible = true;
    std::string asked;
    p().on_modal("copyright", [&](forms::Form& f) {
        asked += "picture ";
        static_cast<copyright_form&>(f).Command1_Click();
    });
    p().on_modal("copyright", [&](forms::Form& f) {
        asked += "film";
        static_cast<copyright_form&>(f).Command2_Click();
    });
    COPY_MEDIA_TO_CLIPBOARD();
    EXPECT_EQ(asked, "picture film");
    EXPECT_EQ(DialogResult, -1);
    EXPECT_NE(clipboard(), "before");  // the picture went on; the film's Cancel left it
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(p().unanswered().empty());
}

}  // namespace

// Copy Table from the table page's picture bar menu: after the confirmation the clipboard holds
// the table's rows, the last row last with no empty rows after it, then a blank line and the
// source line naming the product and its publisher.
TEST_F(UserTools, CopyTableCopiesTheRowsOfTheTableAndTheSourceLine) {
    start_book();
    open("Planetary Data");
    ASSERT_TRUE(chapter().Picture1.Visible);
    bool asked = false;
    p().on_modal("copyright", [this, &asked](forms::Form&) {
        asked = true;
        p().advance(5);
        p().click("copyright.command1");  // Copy
    });
    p().choose_menu_item({1});                                              // Copy Table to Clipboard...
    p().click("chapter.picbar", 6 * media::picbar_button_width() + 12, 5);  // More Options
    p().advance(20);
    EXPECT_TRUE(asked);
    const std::string text = clipboard();
    EXPECT_EQ(text.rfind("Planet\tMean distance", 0), 0u) << text;
    EXPECT_TRUE(
        text.ends_with("Neptune\t4,498\t49,528\t165 years\t16\r\n\r\nSource: Tolvar Encyclopedia 99, "
                       "published by Corvane Publishing."))
        << text;
}
