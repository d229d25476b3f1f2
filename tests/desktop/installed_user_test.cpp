// The installed viewer as a reader who owns nothing of the install: the build installed into a
// prefix of the test's own with `cmake --install`, the installed viewer started from there with
// none of the developer's variables, by another user than the one who installed it (as CI runs
// as root: the system user nobody with a home of its own, and readers made for the test). Its
// projects go to the reader's own folder, beside the Windows folder, and those shipped with the
// book still list. What a reader keeps is theirs alone, with a home or without.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kActs;
using desktop_test::kBarY;
using desktop_test::kNote;
using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// On the 800 x 600 screen: the chapter bar's PROJECT button; the project window's Project Title
// box and its Add Page, Save and Run... buttons.
constexpr int kProjectX = 246, kAddPageX = 575, kAddPageY = 316, kSaveX = 309, kRunX = 468, kOptionsY = 410;
// The project window's New..., Open... and Save As... buttons, in the row of Save.
constexpr int kNewX = 213, kOpenX = 262, kSaveAsX = 362;
// The chapter bar's NEXT button (from Jupiter to Saturn).
constexpr int kNextX = 373;
// The chapter bar's PAGE button, its menu's Create Bookmark... and that dialog's OK button.
constexpr int kPageX = 665, kCreateBookmarkX = 505, kCreateBookmarkY = 231, kBookmarkOKX = 323,
              kBookmarkOKY = 308;

struct Area {
    int x, y, w, h;
};
constexpr Area kScreen{0, 0, 800, 600};
// Where the dialogs and questions show; the main window's heading strip; the project window's
// Project Title box; the row of the Save As dialog's title; the top of the page title selected in
// the page heading's dialog; the first two rows of the project picker's list.
constexpr Area kMiddle{260, 180, 280, 240}, kHeading{0, 64, 800, 22}, kTitle{258, 143, 136, 16};
constexpr Area kSaveAsTitle{200, 104, 380, 8}, kHeadingBox{284, 225, 30, 2};
constexpr Area kFirstRow{240, 176, 320, 8}, kSecondRow{240, 189, 320, 8};
// The file boxes' name box, the first two rows of their file list, and the rows of their
// folder list (each kRowHeight high) from the top of the first ("..").
constexpr Area kNameBox{200, 166, 180, 12}, kFileRow{200, 191, 180, 13}, kNextFileRow{200, 204, 180, 13};
constexpr int kFolderX = 410, kFolderW = 190, kFolderRowY = 165, kRowHeight = 13;
// Where the title bar of a start-up error's box shows, right of its title: the box stands in
// the middle of the screen, as tall as its text wraps (a long path makes more lines).
constexpr Area kErrorTitles{300, 0, 300, 600};
constexpr uint32_t kWhite = 0xFFFFFF, kNavy = 0x000080;  // boxes; title bars and selections

// A reader made for the test with `useradd`, in the group "users" that other readers share, and
// a home (0755, as useradd makes homes here) in the test's folder; removed again at its end.
class Reader {
  public:
    Reader(const std::string& name, const fs::path& home) : name_(name), home_(home) {
        const std::string add = "/usr/sbin/useradd -M -N -g users -s /usr/sbin/nologin -d " + home.string() +
                                " " + name + " 2>/dev/null";
        if (std::system(add.c_str()) != 0) return;
        added_ = true;
        if (const passwd* p = getpwnam(name.c_str())) {
            uid_ = p->pw_uid;
            gid_ = p->pw_gid;
        }
        fs::create_directories(home);
        fs::permissions(home, fs::perms(0755));
        if (chown(home.c_str(), uid_, gid_) != 0) uid_ = 0;
    }
    ~Reader() {
        // Also while a viewer of theirs still runs (a test that stopped early): the fixture ends it.
        if (added_) std::system(("/usr/sbin/userdel -f " + name_ + " 2>/dev/null").c_str());
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    bool ready() const { return uid_ != 0; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    const fs::path& home() const { return home_; }

  private:
    std::string name_;
    fs::path home_;
    bool added_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

class InstalledViewer : public ViewerOnDesktop {
  protected:
    // The build installed into a prefix of the test's own that every user reaches (skipped where
    // the temporary folder lies under one that others may not enter). The installed book plays
    // the tests' start film, which waits for its Skip button.
    void install_for_everyone() {
        if (const std::string closed = closed_to_others(); !closed.empty())
            GTEST_SKIP() << closed << " lets no other user through: they could not reach the install";
        prefix_ = out_ / "prefix";
        ASSERT_TRUE(install_for_all(prefix_)) << read(out_ / "install.log");
        fs::copy_file(start_film(), prefix_ / "share" / "tolvar99" / "tolvar99" / "movies" / "startupi.avi",
                      fs::copy_options::overwrite_existing);
    }
    // The install for everyone, as root with useradd at hand, and the folder "homes" (0755)
    // for the users the test makes.
    void install_for_users() {
        if (geteuid() != 0 || access("/usr/sbin/useradd", X_OK) != 0)
            TOLVAR_NEEDS_ROOT("root and useradd, to make users");
        ASSERT_NO_FATAL_FAILURE(install_for_everyone());
        if (IsSkipped()) return;
        fs::create_directories(out_ / "homes");
        fs::permissions(out_ / "homes", fs::perms(0755));
    }
    // The install for users, a reader and another user made for the test (reader_, other_),
    // and the group nogroup, which neither is in (nogroup_).
    void install_for_reader_and_other() {
        ASSERT_NO_FATAL_FAILURE(install_for_users());
        if (IsSkipped()) return;
        const std::string tag = std::to_string(getpid());
        reader_ = std::make_unique<Reader>("tolvar-rdr-" + tag, out_ / "homes" / "reader");
        other_ = std::make_unique<Reader>("tolvar-oth-" + tag, out_ / "homes" / "other");
        if (!reader_->ready() || !other_->ready()) TOLVAR_MISSING("users made by useradd");
        const group* nogroup = getgrnam("nogroup");
        if (!nogroup) TOLVAR_MISSING("the group nogroup");
        nogroup_ = nogroup->gr_gid;
    }
    // Everything below `theirs` given to the other user, in the group nogroup, open to all as
    // they may leave it: folders 0777 (`theirs` itself 0755), files 0606. What others may do
    // with it, the reader may.
    void give_to_other(const fs::path& theirs) {
        for (const auto& [path, perms] : modes_below(theirs)) {
            fs::permissions(
                path, fs::is_directory(path) ? fs::perms(path == theirs ? 0755 : 0777) : fs::perms(0606));
            ASSERT_EQ(chown(path.c_str(), other_->uid(), nogroup_), 0);
        }
    }
    // The other user moves `swapped` aside to `moved` and puts a link to `theirs` in its place.
    bool other_swaps_for_link(const fs::path& swapped, const fs::path& moved, const fs::path& theirs) {
        return run_as(other_->uid(), other_->gid(), "mv \"$0\" \"$1\" && ln -s \"$2\" \"$0\"",
                      {swapped.string(), moved.string(), theirs.string()}) &&
               fs::is_symlink(swapped);
    }
    // A user id that the password database does not hold (a process run under a bare id).
    static uid_t unlisted_user() {
        uid_t id = 61000;
        while (getpwuid(id)) ++id;
        return id;
    }
    // A temporary folder as /tmp is: open to all, sticky.
    fs::path shared_temp() {
        const fs::path temp = out_ / "tmp";
        fs::create_directories(temp);
        fs::permissions(temp, fs::perms(01777));
        return temp;
    }
    // The viewer, started (or started again) as `launch` says, refuses the reader's folder:
    // it says `why` on standard error and in a box, naming `variable` as the one to set, and
    // ends with code 1 once the box is answered.
    void refuses(const tour::Launch& launch, bool again, const std::string& why,
                 const std::string& variable) {
        ASSERT_TRUE(again ? t().relaunch(launch) : t().start(launch));
        const std::string said = "tolvar99: Your settings, notes and bookmarks cannot be kept: " + why +
                                 ". Start the program with " + variable + " set to a folder of your own.\n";
        const fs::path log = t().run_folder() / "viewer.log";
        ASSERT_TRUE(
            forms::harness::wait_for([&] { return read(log).find(said) != std::string::npos; }, 10000))
            << read(log);
        // The box shows, its title bar across the middle of the screen.
        EXPECT_TRUE(title_bar_shows(kErrorTitles, "refused"));
        t().key("Return");
        ASSERT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 10000))
            << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 1");
    }
    // The installed viewer on Jupiter as the user `uid` (group `gid`), with none of the
    // developer's variables and no HOME nor XDG_RUNTIME_DIR, `settings` ("NAME=VALUE") added to
    // its environment.
    tour::Launch installed_as(uid_t uid, gid_t gid, const std::vector<std::string>& settings) const {
        tour::Launch launch;
        launch.program = "/usr/bin/env";
        launch.arguments = {"-u", "TOLVAR_DRIVES", "-u", "TOLVAR_PROGRAM_DIR", "-u", "TOLVAR_WINDOWS_DIR",
                            "-u", "XDG_DATA_HOME", "-u", "XDG_CACHE_HOME",     "-u", "XDG_RUNTIME_DIR",
                            "-u", "HOME"};
        launch.arguments.insert(launch.arguments.end(), settings.begin(), settings.end());
        for (const std::string& a : {std::string("/usr/bin/setpriv"), "--reuid=" + std::to_string(uid),
                                     "--regid=" + std::to_string(gid), std::string("--clear-groups"),
                                     (prefix_ / "bin" / "tolvar99").string(), std::string("/p=\"Jupiter\"")})
            launch.arguments.push_back(a);
        return launch;
    }
    // A folder of `uid`'s that only it may enter, for its runtime files.
    fs::path runtime_of(uid_t uid, gid_t gid) {
        const fs::path folder = out_ / ("runtime-" + std::to_string(uid));
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        if (chown(folder.c_str(), uid, gid) != 0) ADD_FAILURE() << "cannot give " << folder << " away";
        return folder;
    }
    // A reader made for the test, named after `who` and the test's process, with a home in
    // "homes" (install_for_users makes it).
    Reader reader(const std::string& who) const {
        return Reader("tolvar-" + who + "-" + std::to_string(getpid()), out_ / "homes" / who);
    }
    // Runs `script` with /bin/sh as the user `uid` (group `gid`), `arguments` as $0, $1, ...:
    // true when it ends with code 0.
    static bool run_as(uid_t uid, gid_t gid, const std::string& script,
                       const std::vector<std::string>& arguments) {
        std::string command = "/usr/bin/setpriv --reuid=" + std::to_string(uid) +
                              " --regid=" + std::to_string(gid) + " --clear-groups /bin/sh -c '" + script +
                              "'";
        for (const std::string& a : arguments) command += " '" + a + "'";
        return std::system(command.c_str()) == 0;
    }
    // Whether the user `uid` can open `file` for reading or writing: tried as that user.
    static bool reachable_by(uid_t uid, gid_t gid, const fs::path& file) {
        const std::string as = "/usr/bin/setpriv --reuid=" + std::to_string(uid) +
                               " --regid=" + std::to_string(gid) +
                               " --clear-groups /bin/sh -c '( : < \"$0\" ) 2>/dev/null || ( : >> \"$0\" ) "
                               "2>/dev/null' '" +
                               file.string() + "'";
        return std::system(as.c_str()) == 0;
    }
    // The folders, files and links below `top`, with their owners, modes and contents.
    static std::vector<std::string> everything_below(const fs::path& top) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(top, ec)) {
            struct stat st {};
            lstat(e.path().c_str(), &st);
            out.push_back(e.path().string() + " " + std::to_string(st.st_uid) + " " +
                          std::to_string(st.st_mode) + " " +
                          (S_ISLNK(st.st_mode)   ? fs::read_symlink(e.path()).string()
                           : S_ISREG(st.st_mode) ? read(e.path())
                                                 : std::string()));
        }
        return out;
    }
    // The folders and files below `top`, with their modes; `top` itself first.
    static std::vector<std::pair<fs::path, fs::perms>> modes_below(const fs::path& top) {
        std::error_code ec;
        if (!fs::exists(top, ec)) {
            ADD_FAILURE() << top << " does not exist";
            return {};
        }
        std::vector<std::pair<fs::path, fs::perms>> out{{top, fs::status(top).permissions()}};
        for (const auto& e : fs::recursive_directory_iterator(top, ec))
            out.emplace_back(e.path(), fs::symlink_status(e.path()).permissions());
        return out;
    }
    // The share of the screen in the note window's yellow: the note of the page shown.
    double note_shown() {
        return desktop_test::share(t().screen(), [](uint32_t p) { return p == 0xFFFF00; });
    }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    tour::Pixels shown(Area a) { return t().area(a.x, a.y, a.w, a.h); }
    fs::path prefix_;
    std::unique_ptr<Reader> reader_, other_;
    gid_t nogroup_ = 0;
    // The share of `a` (0 to 1) in `colour`.
    double share_in(Area a, uint32_t colour) {
        return desktop_test::share(shown(a), [colour](uint32_t p) { return p == colour; });
    }
    // Waits until `a` is mostly `colour` (or, with `gone`, holds none of it), then until the
    // screen holds still (kept as the picture `name`); false when it does not come.
    bool shows(Area a, uint32_t colour, const std::string& name, bool gone = false) {
        const bool came = forms::harness::wait_for(
            [&] { return gone ? share_in(a, colour) == 0 : share_in(a, colour) > 0.6; }, 10000);
        t().shot(came ? name : name + "-not-shown");
        return came;
    }
    // Waits until ten rows of `a`, one below the other, are mostly navy, as a title bar is
    // (kept as the picture `name`); false when they do not come.
    bool title_bar_shows(Area a, const std::string& name) {
        auto bar = [&] {
            const tour::Pixels p = shown(a);
            int rows = 0;
            for (int y = 0; y < a.h && rows < 10; ++y) {
                int navy = 0;
                for (int x = 0; x < a.w; ++x) navy += p.at(size_t(y) * size_t(a.w) + size_t(x)) == kNavy;
                rows = navy > a.w * 6 / 10 ? rows + 1 : 0;
            }
            return rows == 10;
        };
        const bool came = forms::harness::wait_for(bar, 10000);
        t().shot(came ? name : name + "-not-shown");
        return came;
    }
    // Does `act`, then waits until `a` of the screen shows something else and holds still;
    // false when it stays as it was.
    bool changes(const std::function<void()>& act, Area a, const std::string& name) {
        const tour::Pixels before = shown(a);
        act();
        const bool changed = forms::harness::wait_for([&] { return shown(a) != before; }, 10000);
        t().shot(changed ? name : name + "-unchanged");
        return changed;
    }
    // ACTS > Tours / Projects... > Load a Project..., by keys in the menus: the project picker,
    // its first entry selected.
    bool open_the_project_picker(const std::string& name) {
        return changes([this] { t().click(kActs, kBarY); }, kScreen, name + "-acts") &&
               changes(
                   [this] {
                       t().key("Up");  // the last item, "Tours / Projects..."
                       t().key("Right");
                   },
                   kScreen, name + "-tours-projects") &&
               changes(
                   [this] {
                       t().key("Down");  // "Load a Project..."
                       t().key("Return");
                   },
                   kMiddle, name + "-opening") &&
               shows(kFirstRow, kNavy, name);
    }
    // A double click on a row of the picker opens its project in the project window: its
    // Project Title, through the clipboard.
    std::string open_from_picker(Area row, const std::string& name) {
        t().double_click(row.x + row.w / 2, row.y + row.h / 2);
        if (!shows(kFirstRow, kNavy, name + "-picker-gone", true) || !shows(kTitle, kWhite, name)) return {};
        t().click(kTitle.x + kTitle.w / 2, kTitle.y + kTitle.h / 2);
        t().key_holding("a", "Control_L");
        t().key_holding("c", "Control_L");
        return read_selection();
    }
};

}  // namespace

// The reader builds a project on Jupiter and saves it (Add Page asks for its name in the Save As
// dialog first): the file is in the reader's projects folder, and the book's folder is as it
// was. The project picker lists it and the book's own project; each opens, and the reader's
// plays as a documentary. Before, the dialog opened in the installed book's folder, which the
// reader may not write: the save failed and nothing was kept.
TEST_F(InstalledViewer, AReaderSavesAProjectOpensItAgainAndPlaysIt) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) TOLVAR_NEEDS_ROOT("root, to run the installed viewer as the user nobody");
    ASSERT_NO_FATAL_FAILURE(install_for_everyone());
    if (IsSkipped()) return;
    const fs::path home = out_ / "reader", runtime = out_ / "reader-runtime";
    const fs::path book_projects = prefix_ / "share" / "tolvar99" / "program" / "projects";
    ASSERT_TRUE(fs::exists(book_projects / "The Planets.kvq"));
    for (const fs::path& folder : {home, runtime}) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    const tour::Launch launch = installed_as(
        nobody->pw_uid, nobody->pw_gid, {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(t().start(launch));
    t().skip_start_film();
    t().shot("jupiter");
    const tour::Pixels jupiters_heading = shown(kHeading);

    // PROJECT, a title typed, Add Page: "You must name your project..." Yes; the Save As dialog,
    // the name typed; the page's heading typed in its dialog. Then Save.
    t().click(kProjectX, kBarY);
    ASSERT_TRUE(shows(kTitle, kWhite, "project-window"));
    t().click(kTitle.x + kTitle.w / 2, kTitle.y + kTitle.h / 2);
    t().type("Moons of Jupiter");
    ASSERT_TRUE(changes([this] { t().click(kAddPageX, kAddPageY); }, kMiddle, "name-it-first"));
    t().key("Return");
    ASSERT_TRUE(shows(kSaveAsTitle, kNavy, "save-as"));
    t().key_holding("a", "Control_L");
    t().type("Moons");
    t().key("Return");
    const fs::path saved = home / ".local" / "share" / "tolvar99" / "projects" / "Moons.kvq";
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved); }, 10000))
        << "not saved in the reader's folder " << saved.parent_path();
    ASSERT_TRUE(shows(kHeadingBox, kNavy, "page-heading"));  // the page's title, selected
    t().type("The Giant's Moons");
    t().key("Return");
    ASSERT_TRUE(shows(kHeadingBox, kNavy, "page-added", true));
    t().click(kSaveX, kOptionsY);
    EXPECT_TRUE(
        forms::harness::wait_for([&] { return read(saved).find("Jupiter00=") != std::string::npos; }, 10000));
    t().shot("saved");
    EXPECT_EQ(read(saved),
              "[Tolvar Encyclopedia 99]\r\ntitle= \r\nname=Moons of Jupiter\r\ndescript= \r\n"
              "Jupiter00=The Giant's Moons\r\n");
    std::vector<std::string> in_the_book;
    for (const auto& e : fs::directory_iterator(book_projects)) in_the_book.push_back(e.path().filename());
    EXPECT_EQ(in_the_book, std::vector<std::string>{"The Planets.kvq"});
    // What the reader keeps is theirs alone: the folders the viewer made, 0700; the project, 0600.
    for (const auto& [path, perms] : modes_below(home / ".local"))
        EXPECT_EQ(perms, fs::is_directory(path) ? fs::perms(0700) : fs::perms(0600)) << path;

    // The picker lists the reader's project first, then the book's: the second opens the book's.
    ASSERT_TRUE(open_the_project_picker("picker"));
    EXPECT_EQ(open_from_picker(kSecondRow, "the-books-project"), "A Tour of the Planets");
    // The first opens the reader's, which plays as a documentary: its page shows under the
    // heading the reader gave it.
    ASSERT_TRUE(open_the_project_picker("picker-again"));
    EXPECT_EQ(open_from_picker(kFirstRow, "the-readers-project"), "Moons of Jupiter");
    ASSERT_TRUE(changes([this] { t().click(kRunX, kOptionsY); }, kMiddle, "documentary-settings"));
    ASSERT_TRUE(changes([this] { t().key("Return"); }, kHeading, "playing"));
    EXPECT_NE(shown(kHeading), jupiters_heading);
    EXPECT_TRUE(t().running()) << read(t().run_folder() / "viewer.log");
}

// Two readers made with useradd (a home of 0755 each, one group for both), each running the
// installed viewer without HOME, as a service or `env -i` runs it: Ann's note, bookmark and
// settings go to her home as the password database gives it, in folders only she may enter
// (0700) and files only she may read (0600); Bob cannot open any of them, and his viewer on
// the same page shows no note of hers; nothing of either goes to the shared temporary folder.
// Before, both went to /tmp/.local/share/tolvar99 (0755, files 0644): Bob's viewer showed Ann's
// note as his own.
TEST_F(InstalledViewer, TwoReadersWithoutHomeKeepTheirOwn) {
    ASSERT_NO_FATAL_FAILURE(install_for_users());
    if (IsSkipped()) return;
    const std::string tag = std::to_string(getpid());
    const Reader ann("tolvar-ann-" + tag, out_ / "homes" / "ann"),
        bob("tolvar-bob-" + tag, out_ / "homes" / "bob");
    if (!ann.ready() || !bob.ready()) TOLVAR_MISSING("readers made by useradd");
    const fs::path temp = shared_temp();
    auto launch_for = [&](const Reader& r) {
        return installed_as(
            r.uid(), r.gid(),
            {"TMPDIR=" + temp.string(), "XDG_RUNTIME_DIR=" + runtime_of(r.uid(), r.gid()).string()});
    };

    // Ann: a note on Jupiter and a bookmark; a termination keeps the note and writes the settings.
    ASSERT_TRUE(t().start(launch_for(ann)));
    t().skip_start_film();
    t().click(kNote, kBarY);
    t().type("Ann's own thoughts");
    t().click(kPageX, kBarY);
    ASSERT_TRUE(changes([this] { t().click(kCreateBookmarkX, kCreateBookmarkY); }, kMiddle, "ann-bookmark"));
    t().type("Ann's planet");
    t().click(kBookmarkOKX, kBookmarkOKY);
    ASSERT_TRUE(t().terminate(15000)) << "Ann's viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    const fs::path anns = ann.home() / ".local" / "share" / "tolvar99" / "windows";
    EXPECT_NE(read(anns / "tolvar99.uat").find("\"Jupiter\"=Ann's own thoughts"), std::string::npos);
    EXPECT_NE(read(anns / "tolvar99.bok").find("\"Ann's planet\"=\"Jupiter\""), std::string::npos);
    EXPECT_TRUE(fs::exists(anns / "tolvar99.ini"));
    for (const auto& [path, perms] : modes_below(ann.home() / ".local")) {
        EXPECT_EQ(perms, fs::is_directory(path) ? fs::perms(0700) : fs::perms(0600)) << path;
        EXPECT_FALSE(reachable_by(bob.uid(), bob.gid(), path)) << path;
    }
    EXPECT_TRUE(fs::is_empty(temp)) << "something went to the shared temporary folder";

    // Bob on Jupiter: no note shows; what he keeps is in his own home, out of Ann's reach.
    ASSERT_TRUE(t().relaunch(launch_for(bob)));
    t().skip_start_film();
    t().shot("bob-on-jupiter");
    EXPECT_EQ(note_shown(), 0) << "a note shows on Bob's Jupiter";
    ASSERT_TRUE(t().terminate(15000)) << "Bob's viewer still runs";
    const fs::path bobs = bob.home() / ".local" / "share" / "tolvar99" / "windows" / "tolvar99.ini";
    EXPECT_TRUE(fs::exists(bobs));
    EXPECT_FALSE(reachable_by(ann.uid(), ann.gid(), bobs));
    EXPECT_TRUE(fs::is_empty(temp)) << "something went to the shared temporary folder";

    // Ann on Jupiter again: her note shows.
    ASSERT_TRUE(t().relaunch(launch_for(ann)));
    t().skip_start_film();
    t().shot("ann-on-jupiter-again");
    EXPECT_GT(note_shown(), 0.01) << "Ann's note does not show";
}

// A reader with no home at all (no HOME, no entry in the password database: a process run
// under a bare user id) keeps what is theirs in a folder of their own in the temporary folder,
// 0700, its files 0600. Where another user made that folder first (open to all, with a forged
// note file in it), the viewer keeps nothing there: it says why in a box and on standard error,
// and ends with code 1 when the box is answered; the other user's folder is as they left it.
// Before, the reader's notes went silently into the other user's folder, and the forged note
// showed as the reader's own.
TEST_F(InstalledViewer, WithoutAnyHomeAFolderAnotherUserMadeFirstIsRefused) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) TOLVAR_NEEDS_ROOT("root, to run the installed viewer as other users");
    ASSERT_NO_FATAL_FAILURE(install_for_everyone());
    if (IsSkipped()) return;
    const uid_t homeless = unlisted_user();
    const gid_t users = 100;
    const fs::path temp = shared_temp();
    const tour::Launch launch =
        installed_as(homeless, users,
                     {"TMPDIR=" + temp.string(), "XDG_RUNTIME_DIR=" + runtime_of(homeless, users).string()});
    const fs::path own = temp / ("tolvar99-" + std::to_string(homeless));
    const fs::path notes = own / ".local" / "share" / "tolvar99" / "windows" / "tolvar99.uat";

    ASSERT_TRUE(t().start(launch));
    t().skip_start_film();
    t().click(kNote, kBarY);
    t().type("Nobody's home");
    ASSERT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    EXPECT_NE(read(notes).find("\"Jupiter\"=Nobody's home"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, homeless);
    for (const auto& [path, perms] : modes_below(own))
        EXPECT_EQ(perms, fs::is_directory(path) ? fs::perms(0700) : fs::perms(0600)) << path;

    // The user nobody makes the folder first, open to all, with a note file for Jupiter.
    fs::remove_all(own);
    fs::create_directories(notes.parent_path());
    std::ofstream(notes, std::ios::binary) << "[USERTEXT]\r\n\"Jupiter\"=Forged\r\n";
    for (const auto& [path, perms] : modes_below(own)) {
        fs::permissions(path, fs::is_directory(path) ? fs::perms(0777) : fs::perms(0666));
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const auto planted = modes_below(own);
    const std::string forged = read(notes);
    ASSERT_NE(forged.find("Forged"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(
        refuses(launch, /*again=*/true, own.string() + " belongs to another user", "HOME"));
    EXPECT_EQ(modes_below(own), planted) << "the other user's folder changed";
    EXPECT_EQ(read(notes), forged);
    // The refused start left nothing of its own in the temporary folder.
    std::vector<fs::path> in_temp;
    for (const auto& e : fs::directory_iterator(temp)) in_temp.push_back(e.path());
    EXPECT_EQ(in_temp, std::vector<fs::path>{own});
}

// XDG_DATA_HOME names the reader's data home, and another user made the data folder in it
// first: the viewer keeps nothing there, its box and standard error name XDG_DATA_HOME as the
// thing to set, and the refused start leaves nothing in the temporary folder. Before, they
// told the reader to start with HOME set, which changes nothing while XDG_DATA_HOME is set,
// and each refused start left an empty folder "tolvar99-<uid>-XXXXXX" behind.
TEST_F(InstalledViewer, ADataFolderAnotherUserMadeInXdgDataHomeIsRefusedNamingIt) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) TOLVAR_NEEDS_ROOT("root, to run the installed viewer as other users");
    ASSERT_NO_FATAL_FAILURE(install_for_everyone());
    if (IsSkipped()) return;
    const uid_t reader = unlisted_user();
    const gid_t users = 100;
    const fs::path temp = shared_temp(), xdg = out_ / "xdg", data = xdg / "tolvar99";
    fs::create_directories(data);
    fs::permissions(xdg, fs::perms(01777));
    fs::permissions(data, fs::perms(0777));
    ASSERT_EQ(chown(data.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    ASSERT_NO_FATAL_FAILURE(refuses(installed_as(reader, users,
                                                 {"XDG_DATA_HOME=" + xdg.string(), "TMPDIR=" + temp.string(),
                                                  "XDG_RUNTIME_DIR=" + runtime_of(reader, users).string()}),
                                    /*again=*/false, data.string() + " belongs to another user",
                                    "XDG_DATA_HOME"));
    EXPECT_TRUE(fs::is_empty(temp)) << "the refused start left something in the temporary folder";
    EXPECT_TRUE(fs::is_empty(data));
}

// A reader's folder where another user may put something in its place while the viewer runs:
// HOME in a shared folder whose ".local/share" root made, open to all (one that another user
// made first is refused at the start); and, without any home, the private folder in a
// temporary folder without the sticky bit. The other user moves the folder the reader's viewer
// made aside and puts a link to a folder of their own in its place, holding a note of theirs
// for Saturn (0606, in folders open to all). The reader types a note on Jupiter and goes on to
// Saturn: the note goes to the folder the viewer made, under its new name, the reader's own and
// 0600; Saturn shows no note; everything of the other user's is as they left it. Before, the
// note went into the other user's file, which kept its mode 0606, and their note showed on
// Saturn as the reader's own.
TEST_F(InstalledViewer, AFolderSwappedForALinkWhileTheViewerRunsGetsNothingOfTheReaders) {
    ASSERT_NO_FATAL_FAILURE(install_for_reader_and_other());
    if (IsSkipped()) return;
    const Reader& reader = *reader_;
    const std::string uid = std::to_string(reader.uid());
    struct Case {
        const char* name;
        bool homeless;           // no home at all: the private folder in the temporary folder
        const char* swapped;     // below the shared folder: the folder the other user swaps
        const char* windows;     // the Windows folder below it
        const char* made_first;  // below the shared folder: folders root made first, open to all
    } cases[] = {
        {"home-in-a-shared-folder", false, ".local/share/tolvar99", "windows", ".local/share"},
        {"temporary-folder-without-sticky-bit", true, "tolvar99-", ".local/share/tolvar99/windows", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path top = out_ / c.name, shared = top / "shared", theirs = top / "theirs";
        const fs::path swapped = shared / (std::string(c.swapped) + (c.homeless ? uid : ""));
        const fs::path moved = swapped.parent_path() / "moved";
        // Open to all: as /tmp is (sticky), or without the sticky bit.
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms(c.homeless ? 0777 : 01777));
        for (fs::path folder = shared; const auto& name : fs::path(c.made_first)) {
            folder /= name;
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms(0777));
        }
        // The other user's folder, with their note for Saturn.
        fs::create_directories(theirs / c.windows);
        std::ofstream(theirs / c.windows / "tolvar99.uat", std::ios::binary)
            << "[USERTEXT]\r\n\"Saturn\"=Forged\r\n";
        ASSERT_NO_FATAL_FAILURE(give_to_other(theirs));
        if (c.homeless) fs::remove_all(reader.home());  // the home the user list gives does not exist
        std::vector<std::string> settings = {"XDG_RUNTIME_DIR=" +
                                             runtime_of(reader.uid(), reader.gid()).string()};
        if (c.homeless) {
            settings.push_back("TMPDIR=" + shared.string());
        } else {
            settings.push_back("HOME=" + shared.string());
            fs::create_directories(top / "tmp");
            fs::permissions(top / "tmp", fs::perms(01777));
            settings.push_back("TMPDIR=" + (top / "tmp").string());
        }

        ASSERT_TRUE(t().start(installed_as(reader.uid(), reader.gid(), settings)));
        t().skip_start_film();
        t().shot(std::string(c.name) + "-jupiter");
        ASSERT_TRUE(fs::is_directory(swapped / c.windows)) << "the viewer made no folder at " << swapped;
        // The other user swaps the folder for a link to theirs.
        const auto before = everything_below(theirs);
        ASSERT_TRUE(other_swaps_for_link(swapped, moved, theirs));

        t().click(kNote, kBarY);
        t().type("The reader's own thoughts");
        ASSERT_TRUE(changes([this] { t().click(kNextX, kBarY); }, kHeading, std::string(c.name) + "-saturn"));
        EXPECT_EQ(note_shown(), 0) << "the other user's note shows on Saturn";
        ASSERT_TRUE(t().terminate(15000)) << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 0");

        const fs::path notes = moved / c.windows / "tolvar99.uat";
        EXPECT_NE(read(notes).find("\"Jupiter\"=The reader's own thoughts\r\n"), std::string::npos)
            << read(notes);
        struct stat st {};
        EXPECT_EQ(stat(notes.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, reader.uid());
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(everything_below(theirs), before) << "the other user's folder changed";
    }
}

// A reader's folders where another user may put something in their place while the viewer
// runs: HOME in a folder open to all, without the sticky bit. Once the viewer has opened the
// reader's folders, the other user moves the reader's ".local" aside and puts a link to a tree
// of their own in its place, whose projects and tours folders (open to all) hold projects of
// theirs. The reader creates a project with New... (the Create Project File box), saves it with
// Save As... under "[Your tours]" and looks into Open...: both files go to the reader's own
// folders, moved aside, the reader's and 0600; the Open box lists the reader's project alone,
// and no folder of the other user's; their tree is as they left it. Before, the boxes followed
// the link: the project went into the other user's folder, 0644, where they could read it, and
// the Open box listed their projects.
TEST_F(InstalledViewer, TheFileBoxesReachTheReadersOwnFoldersAsTheyWereOpened) {
    ASSERT_NO_FATAL_FAILURE(install_for_reader_and_other());
    if (IsSkipped()) return;
    const Reader& reader = *reader_;
    const fs::path home = out_ / "shared", theirs = out_ / "theirs", temp = out_ / "tmp";
    fs::create_directories(home);
    fs::permissions(home, fs::perms(0777));
    fs::create_directories(temp);
    fs::permissions(temp, fs::perms(01777));
    // The other user's tree: their projects sort before and after the reader's.
    const fs::path their_data = theirs / "share" / "tolvar99";
    for (const char* folder : {"windows", "projects/Their folder", "tours"})
        fs::create_directories(their_data / folder);
    for (const char* file : {"projects/Aa planted.kvq", "projects/Zz planted.kvq", "tours/Moons.kvq"})
        std::ofstream(their_data / file, std::ios::binary)
            << "[Tolvar Encyclopedia 99]\r\ntitle= \r\nname=Planted\r\ndescript= \r\n";
    ASSERT_NO_FATAL_FAILURE(give_to_other(theirs));

    ASSERT_TRUE(
        t().start(installed_as(reader.uid(), reader.gid(),
                               {"HOME=" + home.string(), "TMPDIR=" + temp.string(),
                                "XDG_RUNTIME_DIR=" + runtime_of(reader.uid(), reader.gid()).string()})));
    t().skip_start_film();
    t().shot("jupiter");
    const fs::path mine = home / "moved" / "share" / "tolvar99";
    ASSERT_TRUE(fs::is_directory(home / ".local" / "share" / "tolvar99" / "tours"))
        << "the viewer made no tours folder";
    const auto before = everything_below(theirs);
    ASSERT_TRUE(other_swaps_for_link(home / ".local", home / "moved", theirs));

    // New...: the name "*.KVQ" selected gives way to the name typed; Enter is OK.
    t().click(kProjectX, kBarY);
    ASSERT_TRUE(shows(kTitle, kWhite, "project-window"));
    ASSERT_TRUE(changes([this] { t().click(kNewX, kOptionsY); }, kMiddle, "create-project-file"));
    t().type("Moons");
    t().key("Return");
    EXPECT_TRUE(forms::harness::wait_for([&] { return fs::exists(mine / "projects" / "Moons.kvq"); }, 10000))
        << "New put no project into the reader's own folder";
    t().shot("created");

    // Save As...: a double click on "[Your tours]" (the third row, under ".." and the book's
    // projects), then Enter saves it there under its name.
    ASSERT_TRUE(changes([this] { t().click(kSaveAsX, kOptionsY); }, kMiddle, "save-as"));
    ASSERT_TRUE(changes([this] { t().double_click(kFolderX + 40, kFolderRowY + 2 * kRowHeight + 6); },
                        kMiddle, "your-tours"));
    t().key("Return");
    EXPECT_TRUE(forms::harness::wait_for([&] { return fs::exists(mine / "tours" / "Moons.kvq"); }, 10000))
        << "Save As put no project into the reader's own tours";
    t().shot("saved-as");

    // Open...: the reader's project is the one file listed; the folder list ends with the places
    // (.., the book's projects, the reader's tours, the book's tours).
    ASSERT_TRUE(changes([this] { t().click(kOpenX, kOptionsY); }, kMiddle, "open"));
    EXPECT_EQ(share_in(kNextFileRow, kWhite), 1.0) << "a second file is listed";
    EXPECT_EQ(share_in({kFolderX, kFolderRowY + 4 * kRowHeight, kFolderW, kRowHeight}, kWhite), 1.0)
        << "a folder is listed after the places";
    t().click(kFileRow.x + 20, kFileRow.y + kFileRow.h / 2);
    t().click(kNameBox.x + 20, kNameBox.y + kNameBox.h / 2);
    t().key_holding("a", "Control_L");
    t().key_holding("c", "Control_L");
    EXPECT_EQ(read_selection(), "Moons.kvq");
    t().key("Escape");
    ASSERT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");

    for (const fs::path& file : {mine / "projects" / "Moons.kvq", mine / "tours" / "Moons.kvq"}) {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_uid, reader.uid()) << file;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << file;
    }
    EXPECT_EQ(everything_below(theirs), before) << "the other user's tree changed";
}

// A reader's folder for sockets and locks (/tmp/tolvar99-<uid>, without XDG_RUNTIME_DIR) made
// first by another user, open to all, as anyone may make it in /tmp: the viewer puts nothing in
// it and uses one of the reader's own in their cache folder instead, and says so on standard
// error and in a box. Another program of the reader's opens a page in it through that folder,
// and a second copy the reader starts is told "... is already running!" and ends, the first
// running on. Before, the viewer said nothing and ran without requests from other programs,
// and a second copy started beside the first.
TEST_F(InstalledViewer, ARuntimeFolderAnotherUserMadeFirstIsPassedOverAndTold) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) TOLVAR_NEEDS_ROOT("root, to run the installed viewer as other users");
    ASSERT_NO_FATAL_FAILURE(install_for_everyone());
    if (IsSkipped()) return;
    // A user id of the test's own, whose folder in /tmp the user nobody makes first.
    uid_t reader = 61000 + static_cast<uid_t>(getpid() % 20000);
    fs::path theirs;
    for (;; ++reader) {
        theirs = "/tmp/tolvar99-" + std::to_string(reader);
        if (!getpwuid(reader) && mkdir(theirs.c_str(), 0777) == 0) break;
    }
    struct Removed {
        fs::path folder;
        ~Removed() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } removed{theirs};
    ASSERT_EQ(chmod(theirs.c_str(), 0777), 0);
    ASSERT_EQ(chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const gid_t users = 100;
    const fs::path home = out_ / "reader";
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
    ASSERT_EQ(chown(home.c_str(), reader, users), 0);
    const tour::Launch launch = installed_as(reader, users, {"HOME=" + home.string()});
    const fs::path log = t().run_folder() / "viewer.log";

    ASSERT_TRUE(t().start(launch));
    const std::string said = "tolvar99: Other programs ask for pages through " + home.string() +
                             "/.cache/tolvar99/runtime: " + theirs.string() + " belongs to another user.\n";
    ASSERT_TRUE(forms::harness::wait_for([&] { return read(log).find(said) != std::string::npos; }, 10000))
        << read(log);
    EXPECT_TRUE(forms::harness::wait_for([&] { return message_shows(); }, 10000)) << "no box";
    t().shot("told");
    t().key("Return");
    t().skip_start_film();
    t().shot("jupiter");
    const tour::Pixels jupiters_heading = shown(kHeading);

    // Saturn asked for by the reader's own poke tool.
    const pid_t poke = tour::spawn(
        {"/usr/bin/setpriv", "--reuid=" + std::to_string(reader), "--regid=" + std::to_string(users),
         "--clear-groups", "/usr/bin/env", "-u", "XDG_RUNTIME_DIR", "-u", "XDG_CACHE_HOME",
         "HOME=" + home.string(), (prefix_ / "bin" / "tolvar-poke").string(), "--", "Saturn"},
        {}, out_ / "poke.log");
    int status = -1;
    ASSERT_TRUE(forms::harness::wait_for([&] { return waitpid(poke, &status, WNOHANG) == poke; }, 10000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(out_ / "poke.log");
    EXPECT_TRUE(forms::harness::wait_for([&] { return shown(kHeading) != jupiters_heading; }, 10000))
        << "Saturn did not open";
    t().shot("saturn");

    // A second copy of the reader's: "already running!", OK, and it ends; the first runs on.
    const pid_t second = t().start_another(launch);
    ASSERT_GT(second, 0);
    t().watch(second);
    EXPECT_TRUE(forms::harness::wait_for([&] { return message_shows(); }, 10000)) << "no box";
    t().shot("already-running");
    t().key("Return");
    status = -1;
    const bool ended =
        forms::harness::wait_for([&] { return waitpid(second, &status, WNOHANG) == second; }, 10000);
    if (!ended) end_beside(second);
    EXPECT_TRUE(ended) << "the second copy runs beside the first";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(t().running());
    EXPECT_EQ(read(log).find("already running"), std::string::npos);

    // The other user's folder is as they made it.
    struct stat st {};
    ASSERT_EQ(lstat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_TRUE(fs::is_empty(theirs));
}

// Ann's folders were open to others (as an earlier version left them, or her own chmod), and
// Bob, another reader, put a note file and a settings file there, his own (0666), each with a
// second entry: a note for Jupiter and one for Saturn, the authoring kit's key and another.
// Ann's viewer reads neither: once her first screen shows, one box names both files (and
// standard error each once), Jupiter shows no note and the editing toolbar stays hidden. Her
// note and her settings go to files of her own, 0600, holding nothing of his; his files are set
// aside as he left them. At her next start nothing is named and her note shows. Before, his note
// showed on Jupiter as hers, and his lines were carried into her files.
TEST_F(InstalledViewer, AnotherReadersFilesInTheReadersFolderAreNotRead) {
    ASSERT_NO_FATAL_FAILURE(install_for_users());
    if (IsSkipped()) return;
    const Reader ann = reader("ann"), bob = reader("bob");
    if (!ann.ready() || !bob.ready()) TOLVAR_MISSING("readers made by useradd");
    const tour::Launch launch = installed_as(
        ann.uid(), ann.gid(),
        {"TMPDIR=" + shared_temp().string(), "XDG_RUNTIME_DIR=" + runtime_of(ann.uid(), ann.gid()).string()});
    const fs::path anns = ann.home() / ".local" / "share" / "tolvar99" / "windows";
    fs::create_directories(anns);
    for (fs::path p = anns; p != ann.home(); p = p.parent_path()) {
        ASSERT_EQ(chown(p.c_str(), ann.uid(), ann.gid()), 0);
        fs::permissions(p, fs::perms(0777));
    }
    const std::pair<const char*, const char*> bobs[] = {
        {"tolvar99.uat", "[USERTEXT]\r\n\"Jupiter\"=Bob's forged note\r\n\"Saturn\"=Another forged note\r\n"},
        {"tolvar99.ini", "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\nFORGED=1\r\n"}};
    for (const auto& [name, text] : bobs) {
        std::ofstream(anns / name, std::ios::binary) << text;
        fs::permissions(anns / name, fs::perms(0666));
        ASSERT_EQ(chown((anns / name).c_str(), bob.uid(), bob.gid()), 0);
    }
    const fs::path log = t().run_folder() / "viewer.log";
    auto named = [&](const char* name) {
        const std::string said = "tolvar99: " + (anns / name).string() +
                                 " was not read: it belongs to another user. Where your own file of that "
                                 "name is saved, this one is moved aside to " +
                                 name + ".set-aside first (" + name +
                                 ".set-aside-2 and so on where that name is taken).\n";
        const std::string text = read(log);
        size_t count = 0;
        for (size_t at = text.find(said); at != std::string::npos; at = text.find(said, at + 1)) ++count;
        return count;
    };

    ASSERT_TRUE(t().start(launch));
    t().skip_start_film();
    EXPECT_TRUE(forms::harness::wait_for([&] { return message_shows(); }, 10000)) << read(log);
    t().shot("told");
    for (const auto& [name, text] : bobs) EXPECT_EQ(named(name), 1u) << name << "\n" << read(log);
    t().key("Return");
    EXPECT_TRUE(forms::harness::wait_for([&] { return !message_shows(); }, 10000));
    t().shot("jupiter");
    EXPECT_EQ(note_shown(), 0) << "Bob's note shows on Ann's Jupiter";
    t().click(kNote, kBarY);
    t().type("Ann's own thoughts");
    ASSERT_TRUE(t().terminate(15000)) << "Ann's viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");

    for (const auto& [name, text] : bobs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(named(name), 1u) << read(log);
        struct stat st {};
        ASSERT_EQ(lstat((anns / name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, ann.uid());
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        const std::string hers = read(anns / name);
        for (const char* forged : {"forged", "FORGED", "AUTHORING"})
            EXPECT_EQ(hers.find(forged), std::string::npos) << hers;
        const fs::path aside = anns / (std::string(name) + ".set-aside");
        EXPECT_EQ(read(aside), text);
        ASSERT_EQ(lstat(aside.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, bob.uid());
    }
    EXPECT_NE(read(anns / "tolvar99.uat").find("\"Jupiter\"=Ann's own thoughts\r\n"), std::string::npos);
    EXPECT_EQ(read(anns / "tolvar99.ini").rfind("[Tolvar Encyclopedia 99]\r\n", 0), 0u);

    // Her next start: nothing named, her note on Jupiter.
    const size_t said_before = read(log).size();
    ASSERT_TRUE(t().relaunch(launch));
    t().skip_start_film();
    t().shot("jupiter-again");
    EXPECT_GT(note_shown(), 0.01) << "Ann's note does not show";
    EXPECT_FALSE(message_shows());
    EXPECT_EQ(read(log).find("was not read", said_before), std::string::npos) << read(log);
}

// A pipe stands where the reader's settings file belongs (one nobody writes into): the viewer
// starts and names it, and a termination signal from another process ends it within seconds,
// its settings kept in a file of the reader's own in the pipe's place (the pipe set aside).
// Before, the viewer waited for good in opening the pipe at its end, and only SIGKILL ended it,
// its settings lost.
TEST_F(InstalledViewer, APipeForTheSettingsFileHoldsNoEndUp) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) TOLVAR_NEEDS_ROOT("root, to run the installed viewer as the user nobody");
    ASSERT_NO_FATAL_FAILURE(install_for_everyone());
    if (IsSkipped()) return;
    const fs::path home = out_ / "reader", windows = home / ".local" / "share" / "tolvar99" / "windows";
    fs::create_directories(windows);
    for (fs::path p = windows;; p = p.parent_path()) {
        ASSERT_EQ(chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        fs::permissions(p, fs::perms::owner_all);
        if (p == home) break;
    }
    const fs::path ini = windows / "tolvar99.ini";
    ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
    ASSERT_EQ(lchown(ini.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const fs::path log = t().run_folder() / "viewer.log";

    ASSERT_TRUE(
        t().start(installed_as(nobody->pw_uid, nobody->pw_gid,
                               {"HOME=" + home.string(),
                                "XDG_RUNTIME_DIR=" + runtime_of(nobody->pw_uid, nobody->pw_gid).string()})));
    t().skip_start_film();
    EXPECT_TRUE(forms::harness::wait_for([&] { return message_shows(); }, 10000)) << read(log);
    t().shot("told");
    EXPECT_NE(read(log).find("tolvar99: " + ini.string() + " was not read: it is a named pipe, not a file."),
              std::string::npos)
        << read(log);
    t().key("Return");
    EXPECT_TRUE(forms::harness::wait_for([&] { return !message_shows(); }, 10000));
    ASSERT_TRUE(t().terminate(15000)) << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    struct stat st {};
    ASSERT_EQ(lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(read(ini).rfind("[Tolvar Encyclopedia 99]\r\n", 0), 0u) << read(ini);
    EXPECT_NE(read(ini).find("\r\nMAIN_POS="), std::string::npos) << read(ini);
    ASSERT_EQ(lstat((ini.string() + ".set-aside").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The data folder is not made in a folder of another user's: XDG_DATA_HOME naming another
// user's empty folder, open to all; and, between two runs, the reader's ~/.local replaced by a
// link to another user's tree. The viewer refuses it as it refuses a data folder another user
// made (a box and standard error name the folder and the variable to set, exit code 1), and
// nothing is made in the other user's folder. Before, the viewer made the data folder there
// without a word, and the reader's notes were gone from view.
TEST_F(InstalledViewer, ADataFolderInAFolderOfAnotherUsersIsRefused) {
    ASSERT_NO_FATAL_FAILURE(install_for_users());
    if (IsSkipped()) return;
    const Reader mine = reader("reader"), other = reader("other");
    if (!mine.ready() || !other.ready()) TOLVAR_MISSING("users made by useradd");
    const fs::path temp = shared_temp();
    auto theirs = [&](const fs::path& folder) {
        fs::create_directories(folder);
        for (fs::path p = folder; p != out_; p = p.parent_path()) {
            ASSERT_EQ(chown(p.c_str(), other.uid(), other.gid()), 0);
            fs::permissions(p, fs::perms(0777));
        }
    };
    const std::vector<std::string> settings = {
        "TMPDIR=" + temp.string(), "XDG_RUNTIME_DIR=" + runtime_of(mine.uid(), mine.gid()).string()};

    // XDG_DATA_HOME names the other user's empty folder.
    const fs::path xdg = out_ / "their-data";
    ASSERT_NO_FATAL_FAILURE(theirs(xdg));
    std::vector<std::string> with_xdg = settings;
    with_xdg.push_back("XDG_DATA_HOME=" + xdg.string());
    ASSERT_NO_FATAL_FAILURE(refuses(
        installed_as(mine.uid(), mine.gid(), with_xdg), /*again=*/false,
        (xdg / "tolvar99").string() + " would lie in " + xdg.string() + ", a folder of another user's",
        "XDG_DATA_HOME"));
    EXPECT_TRUE(fs::is_empty(xdg));

    // A run with the reader's own ~/.local keeps a note; then ~/.local is a link to their tree.
    const tour::Launch launch = installed_as(mine.uid(), mine.gid(), settings);
    ASSERT_TRUE(t().relaunch(launch));
    t().skip_start_film();
    t().click(kNote, kBarY);
    t().type("The reader's own thoughts");
    ASSERT_TRUE(t().terminate(15000)) << "the viewer still runs";
    const fs::path local = mine.home() / ".local", tree = out_ / "their-tree" / "local";
    ASSERT_TRUE(fs::exists(local / "share" / "tolvar99" / "windows" / "tolvar99.uat"));
    ASSERT_NO_FATAL_FAILURE(theirs(tree / "share"));
    fs::rename(local, mine.home() / "local-moved");
    fs::create_directory_symlink(tree, local);
    ASSERT_NO_FATAL_FAILURE(refuses(launch, /*again=*/true,
                                    (local / "share" / "tolvar99").string() + " would lie in " +
                                        (tree / "share").string() + ", a folder of another user's",
                                    "HOME"));
    EXPECT_TRUE(fs::is_empty(tree / "share"));
    EXPECT_TRUE(fs::is_empty(temp)) << "the refused start left something in the temporary folder";
}

// Homes where others may write above the data folder, or reached through a link, are the
// reader's all the same: a home in a folder open to all that root made, and ~/.local a link the
// reader made to a folder of their own. The viewer starts and keeps the note where the links
// lead, the reader's own and 0600.
TEST_F(InstalledViewer, AHomeInASharedFolderOrThroughTheReadersOwnLinkIsTaken) {
    ASSERT_NO_FATAL_FAILURE(install_for_users());
    if (IsSkipped()) return;
    const Reader mine = reader("reader");
    if (!mine.ready()) TOLVAR_MISSING("a reader made by useradd");
    const fs::path temp = shared_temp();
    struct Case {
        const char* name;
        std::function<fs::path()> lay_out;  // the home, and below it what the case needs
        const char* kept;                   // where the note goes, below the test's folder
    } cases[] = {
        {"a home in a folder open to all",
         [&] {
             const fs::path open = out_ / "open", home = open / "home";
             fs::create_directories(home);
             fs::permissions(open, fs::perms(0777));
             EXPECT_EQ(chown(home.c_str(), mine.uid(), mine.gid()), 0);
             return home;
         },
         "open/home/.local/share/tolvar99/windows"},
        {"~/.local a link of the reader's to a folder of their own",
         [&] {
             const fs::path home = mine.home(), elsewhere = home / "elsewhere";
             fs::create_directories(elsewhere);
             EXPECT_EQ(chown(elsewhere.c_str(), mine.uid(), mine.gid()), 0);
             fs::create_directory_symlink(elsewhere, home / ".local");
             EXPECT_EQ(lchown((home / ".local").c_str(), mine.uid(), mine.gid()), 0);
             return home;
         },
         "homes/reader/elsewhere/share/tolvar99/windows"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = c.lay_out();
        const tour::Launch launch =
            installed_as(mine.uid(), mine.gid(),
                         {"HOME=" + home.string(), "TMPDIR=" + temp.string(),
                          "XDG_RUNTIME_DIR=" + runtime_of(mine.uid(), mine.gid()).string()});
        ASSERT_TRUE(first ? t().start(launch) : t().relaunch(launch));
        first = false;
        t().skip_start_film();
        t().click(kNote, kBarY);
        t().type("The reader's own thoughts");
        ASSERT_TRUE(t().terminate(15000)) << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 0");
        const fs::path notes = out_ / c.kept / "tolvar99.uat";
        EXPECT_NE(read(notes).find("\"Jupiter\"=The reader's own thoughts"), std::string::npos) << notes;
        struct stat st {};
        EXPECT_EQ(stat(notes.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, mine.uid());
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}
