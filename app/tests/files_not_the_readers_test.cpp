// What another user, a link or a pipe put where the reader's own files belong (the notes,
// bookmarks and settings files, the files of unsaved work, a project in the reader's projects
// folder), as another user could while the folder was open to them: the viewer reads and lists
// nothing of it, writes the reader's own file in its place (setting the other aside), and
// tells the reader once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/form.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/xvfb_tools.h"
#include "usertools/bookmarks.h"
#include "usertools/gotobook.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "windows/picker.h"

using namespace viewer_test;

namespace {

namespace fs = std::filesystem;
using test_support::UnwritableFolder;

constexpr uid_t kOtherUser = 65534;  // nobody

// What is planted: another user's file (root alone can give one away), a link to a file of
// the same text elsewhere, or a pipe nobody writes.
enum class Planted { theirs, link, pipe };
struct PlantedKind {
    Planted kind;
    const char* name;
    const char* why;  // as the reader is told
};
constexpr PlantedKind kPlanted[] = {{Planted::theirs, "another user's file", "it belongs to another user"},
                                    {Planted::link, "a link", "it is a link"},
                                    {Planted::pipe, "a pipe", "it is a named pipe, not a file"}};

class FilesNotTheReaders : public ViewerTest {
  protected:
    // The book laid out by prepare() started, every box the program shows recorded (and
    // answered OK).
    void start_recording_boxes() {
        p().on_unregistered_modal([this](forms::Form& f) {
            if (f.name() == "amsgbox") boxes_.push_back(static_cast<shell::amsgbox_form&>(f).Label1.Caption);
            f.unload();
        });
        ASSERT_TRUE(start_and_show("noprint"));
    }
    // Puts `kind` at `file`, holding `text` where it can hold any.
    bool plant(const fs::path& file, Planted kind, const std::string& text) {
        switch (kind) {
            case Planted::theirs:
                if (::geteuid() != 0) return false;
                write_file(file.string(), text);
                fs::permissions(file, fs::perms(0666));
                return ::chown(file.c_str(), kOtherUser, kOtherUser) == 0;
            case Planted::link:
                fs::create_directories(root_ / "elsewhere");
                write_file((root_ / "elsewhere" / file.filename()).string(), text);
                fs::create_symlink(root_ / "elsewhere" / file.filename(), file);
                return true;
            case Planted::pipe:
                return ::mkfifo(file.c_str(), 0666) == 0;
        }
        return false;
    }
    // What stands at `file`, not followed: its type, owner, mode and (a file's) contents.
    static std::string what_stands(const fs::path& file) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0) return "nothing";
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        std::string kind = S_ISREG(st.st_mode)    ? "file " + read_whole(file)
                           : S_ISLNK(st.st_mode)  ? "link to " + fs::read_symlink(file).string()
                           : S_ISFIFO(st.st_mode) ? "pipe"
                                                  : "other";
        return kind + " of " + std::to_string(st.st_uid) + ", " + mode;
    }
    static std::string read_whole(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The lines of the picker the menu item `item` opens (the bookmarks, the notes, the projects).
    template <class Picker>
    std::vector<std::string> listed_by(const char* form, const std::string& item) {
        std::vector<std::string> listed;
        p().on_modal(form, [&](forms::Form& f) {
            auto& d = static_cast<Picker&>(f);
            for (int i = 0; i < d.List1.ListCount; ++i) listed.push_back(d.List1.List(i));
            f.unload();
        });
        chapter().ItemClicked(item);
        p().advance(20);
        return listed;
    }
    // A note typed on Saturn, saved as the next page opens.
    void note_on_saturn() {
        open_page("Saturn");
        chapter().TOGGLE_NOTE_OR_EDIT();
        p().type("added_text.Text5", "Remember the rings");
        open_page("Jupiter");
    }
    // A bookmark made on Saturn by its menu command.
    void bookmark_saturn() {
        open_page("Saturn");
        p().on_modal("Bookmark", [](forms::Form& f) {
            auto& b = static_cast<Bookmark_form&>(f);
            b.Text1.Text = std::string("Rings");
            b.Command1_Click();
        });
        chapter().ItemClicked("Create Bookmark...");
        p().advance(20);
    }
    std::vector<std::string> boxes_;
};

}  // namespace

// Each file the viewer reads and writes in the reader's own folders, planted as another
// user's, a link or a pipe, with two entries of its own: none of them shows (a note on Mars
// and Saturn, a bookmark, a key of the settings, a project), the viewer's write puts the
// reader's own 0600 file in its place with the reader's entry alone and sets the planted one
// aside unchanged, and one box names it, however often it was met. Before, another user's file
// was read as the reader's and its lines carried into the file written in its place; a link or
// a pipe was never replaced (a pipe held the viewer in its open for good).
TEST_F(FilesNotTheReaders, NothingOfItIsReadOrListedAndTheReadersOwnTakesItsPlace) {
    struct Case {
        const char* name;  // in the Windows folder, or in the reader's own projects folder
        const char* text;  // what is planted
        bool in_projects;
        // What the reader does and sees, once the book is started.
        std::function<void()> use;
        bool writes;          // whether the viewer writes the file then
        const char* written;  // what it writes, when the case checks it itself
    } cases[] = {
        {"tolvar99.uat", "[USERTEXT]\r\n\"Mars\"=A forged note\r\n\"Saturn\"=Another forged note\r\n", false,
         [this] {
             for (const char* title : {"Mars", "Saturn"}) {
                 open_page(title);
                 EXPECT_EQ(NoteShown, 0) << title;
             }
             EXPECT_TRUE(listed_by<gotobook_form>("gotobook", "Go To User Note...").empty());
             note_on_saturn();
             EXPECT_EQ(listed_by<gotobook_form>("gotobook", "Go To User Note..."),
                       std::vector<std::string>{"Saturn"});
         },
         true, "[USERTEXT]\r\n\"Saturn\"=Remember the rings\r\n"},
        {"tolvar99.bok", "[BOOKMARK]\r\n\"Forged\"=\"Mars\"\r\n\"Another forged\"=\"Saturn\"\r\n", false,
         [this] {
             EXPECT_TRUE(listed_by<gotobook_form>("gotobook", "Go To Bookmark...").empty());
             bookmark_saturn();
             EXPECT_EQ(listed_by<gotobook_form>("gotobook", "Go To Bookmark..."),
                       std::vector<std::string>{"Rings"});
         },
         true, "[BOOKMARK]\r\n\"Rings\"=\"Saturn\"\r\n"},
        {"tolvar99.ini", "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\nFORGED=1\r\n", false,
         [this] {
             EXPECT_FALSE(chapter().Panel3D1.Visible) << "the editing toolbar shows";
             shell::save_at_exit();
             const std::string ini = read_file(windows_file("tolvar99.ini"));
             EXPECT_EQ(ini.rfind("[Tolvar Encyclopedia 99]\r\n", 0), 0u) << ini;
             EXPECT_EQ(ini.find("FORGED"), std::string::npos) << ini;
             EXPECT_EQ(ini.find("AUTHORING"), std::string::npos) << ini;
         },
         true, nullptr},
        {"tolvar99 unsaved notes.txt", "\"Mars\"\r\nA forged note\r\n\r\n\"Venus\"\r\nAnother\r\n\r\n", false,
         [this] {
             fs::create_directory(windows_file("tolvar99.uat"));  // the note file refuses the note
             note_on_saturn();
         },
         true, "\"Saturn\"\r\nRemember the rings\r\n\r\n"},
        {"tolvar99 unsaved bookmarks.txt", "\"Forged\"=\"Mars\"\r\n\"Another forged\"=\"Venus\"\r\n", false,
         [this] {
             fs::create_directory(windows_file("tolvar99.bok"));  // the bookmark file refuses it
             bookmark_saturn();
         },
         true, "\"Rings\"=\"Saturn\"\r\n"},
        {"Forged.kvq", "[Tolvar Encyclopedia 99]\r\ntitle= \r\nname=A forged project\r\n", true,
         [this] {
             for (int i = 0; i < 2; ++i)
                 EXPECT_EQ(listed_by<hgoto_form>("hgoto", "Load a Project..."),
                           std::vector<std::string>{"A Tour of the Planets"});
         },
         false, nullptr},
    };
    for (const PlantedKind& k : kPlanted) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            boxes_.clear();
            prepare();
            for (const char* folder : {"projects", "elsewhere"}) fs::remove_all(root_ / folder);
            // The reader may not write the book's projects: theirs go to their own folder.
            std::optional<UnwritableFolder> refusing;
            if (c.in_projects) {
                refusing.emplace(root_ / "program" / "projects", UnwritableFolder::Kind::read_only);
                if (!refusing->ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
                fs::create_directories(root_ / "projects");
                fs::permissions(root_ / "projects", fs::perms(0700));
            }
            const fs::path file = root_ / (c.in_projects ? "projects" : "windows") / c.name;
            if (!plant(file, k.kind, c.text)) continue;
            const std::string planted = what_stands(file);
            start_recording_boxes();
            c.use();
            p().advance(1000);  // a box held back by a dialog shows once the dialog has gone

            // The reader's own file, 0600, where the viewer wrote one; the planted one aside, as
            // it was (a link's file too), or where it stood.
            const std::string mine = " of " + std::to_string(::geteuid()) + ", 0600";
            if (c.written) EXPECT_EQ(what_stands(file), "file " + std::string(c.written) + mine);
            if (c.writes) {
                EXPECT_TRUE(what_stands(file).ends_with(mine)) << what_stands(file);
                EXPECT_EQ(what_stands(file.string() + ".set-aside"), planted);
            } else {
                EXPECT_EQ(what_stands(file), planted);
            }
            if (k.kind == Planted::link)
                EXPECT_EQ(read_file((root_ / "elsewhere" / c.name).string()), c.text);
            // One box names it.
            std::vector<std::string> telling;
            for (std::string box : boxes_) {
                for (size_t at; (at = box.find("\r\n")) != std::string::npos;) box.erase(at, 2);
                if (box.find("not a file of yours") != std::string::npos) telling.push_back(box);
            }
            EXPECT_EQ(
                telling,
                std::vector<std::string>{
                    "This file in your own folders is not a file of yours, and nothing was read from it:" +
                    file.string() + ": " + k.why +
                    ".Where the program saves your own file in the place of one, it moves that "
                    "one aside first, to its name with \".set-aside\" added (\".set-aside-2\" and so on "
                    "where that name is taken)."});
        }
    }
}
