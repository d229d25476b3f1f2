// The installed viewer as a reader who owns nothing of the install: the build installed into a
// prefix of the test's own with `cmake --install`, the installed viewer started from there with
// none of the developer's variables, by another user than the one who installed it (the system
// user nobody, as CI runs as root) with a home of its own. Its projects go to the reader's own
// folder, beside the Windows folder, and those shipped with the book still list.
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kActs;
using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// On the 800 x 600 screen: the chapter bar's PROJECT button; the project window's Project Title
// box and its Add Page, Save and Run... buttons.
constexpr int kProjectX = 246, kAddPageX = 575, kAddPageY = 316, kSaveX = 309, kRunX = 468, kOptionsY = 410;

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
constexpr uint32_t kWhite = 0xFFFFFF, kNavy = 0x000080;  // boxes; title bars and selections

class InstalledViewer : public ViewerOnDesktop {
  protected:
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    tour::Pixels shown(Area a) { return t().area(a.x, a.y, a.w, a.h); }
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
    if (geteuid() != 0 || !nobody) TOLVAR_MISSING("root, to run the installed viewer as the user nobody");
    if (const std::string closed = closed_to_others(); !closed.empty())
        GTEST_SKIP() << closed << " lets no other user through: the user nobody could not reach the install";
    const fs::path prefix = out_ / "prefix", home = out_ / "reader", runtime = out_ / "reader-runtime";
    ASSERT_TRUE(install_for_all(prefix)) << read(out_ / "install.log");
    const fs::path book_projects = prefix / "share" / "tolvar99" / "program" / "projects";
    ASSERT_TRUE(fs::exists(book_projects / "The Planets.kvq"));
    // The installed book plays the tests' start film, which waits for its Skip button.
    fs::copy_file(start_film(), prefix / "share" / "tolvar99" / "tolvar99" / "movies" / "startupi.avi",
                  fs::copy_options::overwrite_existing);
    for (const fs::path& folder : {home, runtime}) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    tour::Launch launch;
    launch.program = "/usr/bin/env";
    launch.arguments = {"-u",
                        "TOLVAR_DRIVES",
                        "-u",
                        "TOLVAR_PROGRAM_DIR",
                        "-u",
                        "TOLVAR_WINDOWS_DIR",
                        "-u",
                        "XDG_DATA_HOME",
                        "HOME=" + home.string(),
                        "XDG_RUNTIME_DIR=" + runtime.string(),
                        "/usr/bin/setpriv",
                        "--reuid=" + std::to_string(nobody->pw_uid),
                        "--regid=" + std::to_string(nobody->pw_gid),
                        "--clear-groups",
                        (prefix / "bin" / "tolvar99").string(),
                        "/p=\"Jupiter\""};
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
