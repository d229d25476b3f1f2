// The launcher on the headless display: its start at each colour depth, OK and Cancel
// with a stand-in browser opener on PATH, the messages when no browser starts, and the
// settings it shares with the viewer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "launcher/launcher_form.h"
#include "launcher/launcher_state.h"
#include "platform/forms/screen.h"
#include "platform/forms/window_binding.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"
#include "tests/support/fake_opener.h"
#include "tests/support/harness.h"
#include "weblink/web_opener.h"

namespace {

namespace fs = std::filesystem;
const std::string kGateway =
    "http://www.corvane.example/cgi-bin/lintaro.cgi?password=k2v7dmq0zbla5nxe8cuhs1jfgt6ybr";

class Launcher : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("lintaro_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "windows");
        const fs::path book = fs::path(TOLVAR_SAMPLEBOOK_DIR) / "program";
        for (const char* f : {"bback.bmp", "bback256.bmp", "internet.jpg", "lintaro.ico", "menu.dat"})
            fs::copy_file(book / f, root_ / "program" / f);
        rt::set_app_path((root_ / "program").string());
        rt::set_windows_dir((root_ / "windows").string());
        opener_ = std::make_unique<forms::harness::FakeOpener>(root_);
    }
    void TearDown() override {
        forms::reset_all_forms();
        program_.reset();
        launcher::reset_state();
        rt::reset_paths();
        opener_.reset();
        fs::permissions(root_ / "program", fs::perms::owner_all);
        fs::remove_all(root_);
    }
    // Starts the launcher on a screen of that depth and lets its timer reveal it.
    void start(int bits = 24) {
        program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, bits, 15});
        launcher::start();
        p().advance(10);
    }
    forms::harness::Program& p() { return *program_; }
    launcher::internet_linker_form& window() { return launcher::internet_linker(); }
    bool running() {
        return forms::form_instance<launcher::internet_linker_form>() &&
               forms::form_instance<launcher::internet_linker_form>()->loaded();
    }
    // PATH holds only a stand-in opener that exits with `code` after `seconds`; without
    // `code`, none.
    void opener(std::optional<int> code, int seconds = 0) { opener_->install(code, seconds); }
    std::string opened() { return opener_->opened(); }
    // The next message box's title and text; it is closed with OK.
    void catch_message(std::string& title, std::string& text) {
        p().on_modal("MsgBox", [&](forms::Form& f) {
            auto& box = static_cast<forms::MsgBoxForm&>(f);
            title = box.Caption;
            text = box.prompt.Caption;
            box.answer(forms::vbOK);
        });
    }
    fs::path root_;
    std::unique_ptr<forms::harness::FakeOpener> opener_;
    std::unique_ptr<forms::harness::Program> program_;
};

TEST(LauncherColours, CountsFromBitsAndPlanes) {
    struct Case {
        int bits, planes;
        int32_t count;
    } cases[] = {{1, 1, 2},         {4, 1, 16},    {8, 1, 256}, {15, 1, 32768}, {16, 1, 65536},
                 {24, 1, 16777216}, {32, 1, 1000}, {1, 4, 16},  {8, 4, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(weblink::colour_count(c.bits, c.planes), c.count) << c.bits << "x" << c.planes;
}

TEST(LauncherMessages, ByTheShellsResult) {
    const std::string a = "http://www.corvane.example";
    EXPECT_EQ(
        weblink::browser_failure_message(31, a),
        "There appears to be no Internet Browser or connections on this machine. If you have an Internet "
        "Browser installed, and can start it manually, do so and head for the web address "
        "'http://www.corvane.example'.");
    EXPECT_EQ(
        weblink::browser_failure_message(2, a),
        "There was a problem starting your Internet connection. If you have an Internet Browser installed, "
        "and can start it manually, do so and head for the web address 'http://www.corvane.example'.");
    EXPECT_EQ(weblink::browser_failure_message(33, a), "");
}

TEST_F(Launcher, StartsWithTheGatewayText) {
    start(24);
    launcher::internet_linker_form& w = window();
    if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
        p().save_screen(std::string(keep) + "/lintaro.png");
    EXPECT_TRUE(w.Visible);
    EXPECT_TRUE(w.Picture1.Visible && w.OK.Visible && w.cancel.Visible);
    EXPECT_FALSE(w.aheading.Visible);
    EXPECT_EQ(w.ActiveControl.get(), &w.OK);
    EXPECT_EQ(w.OK.Caption.get(), "Launch CorvaneWorld!");
    EXPECT_FLOAT_EQ(w.Left, (forms::Screen.Width - w.Width) / 2);
    EXPECT_FLOAT_EQ(w.Top, (forms::Screen.Height - w.Height) / 4);
    EXPECT_EQ(ProgramFolder, "C:");  // a program folder at a drive's root
    EXPECT_EQ(ButtonPicture, "\\bback.bmp");
    EXPECT_NE(w.Picture.get(), nullptr);
    EXPECT_NE(w.OK.Picture.get(), nullptr);
    EXPECT_EQ(w.GatewayText.size(), 698u);
    EXPECT_GT(w.pane.LineCount, 0);
    EXPECT_TRUE(w.VScroll1.Visible);  // the text is longer than the box
    // Text was painted: the box is not white all over.
    EXPECT_NE(p().screen_pixel(int(w.Left / 15) + 330, int(w.Top / 15) + 60), 0xFFFFFFu);
}

TEST_F(Launcher, ALongerTextScrolls) {
    start(24);
    launcher::internet_linker_form& w = window();
    w.GatewayText = std::string(w.GatewayText) + w.GatewayText + w.GatewayText;
    w.PRINT_STBTEXT();
    p().advance(5);
    ASSERT_TRUE(w.VScroll1.Visible);
    ASSERT_GT(w.VScroll1.Max, 0);
    const std::string before = (root_ / "before.png").string();
    p().save_screen(before);
    w.VScroll1.Value = 5;
    p().advance(5);
    EXPECT_GT(p().screen_difference(before, 8), 0.0);
}

TEST_F(Launcher, OKOpensTheGatewayAndEnds) {
    opener(0);
    start(24);
    window().OK.Value = true;
    p().advance(5);
    EXPECT_EQ(opened(), kGateway + "|");
    EXPECT_FALSE(fs::exists(root_ / "program" / "temp.url"));
    EXPECT_FALSE(running());
    EXPECT_TRUE(user::quit_requested());
}

TEST_F(Launcher, TheShortcutIsPrivateAndInLowerCase) {
    const std::string file = (root_ / "program" / "check.url").string();
    ASSERT_TRUE(weblink::write_internet_shortcut(file, "http://host/A?password=x"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "[InternetShortcut]\r\nURL=http://host/A?password=x\r\n");
    EXPECT_FALSE(weblink::write_internet_shortcut(file, "http://host/\r\nURL=file:///etc/passwd"));
}

TEST_F(Launcher, CancelEndsWithNothingOpened) {
    opener(0);
    start(24);
    window().cancel.Value = true;
    p().advance(20);
    EXPECT_FALSE(running());
    EXPECT_TRUE(user::quit_requested());
    EXPECT_FALSE(opener_->ran());
}

TEST_F(Launcher, FailuresShowTheirMessages) {
    struct Case {
        std::optional<int> opener_exit;  // none: no opener on PATH
        bool shortcut_blocked;
        const char* start;
        bool opener_runs;
        int seconds = 0;  // how long the opener takes
    } cases[] = {
        {std::nullopt, false, "There appears to be no Internet Browser", false},
        {0, true, "There was a problem starting your Internet connection.", false},
        // An opener that finds no browser, or fails, is waited for and reported, however
        // long it takes to fail.
        {3, false, "There appears to be no Internet Browser", true},
        {4, false, "There was a problem starting your Internet connection.", true},
        {4, false, "There was a problem starting your Internet connection.", true, 6},
    };
    for (const Case& c : cases) {
        opener(c.opener_exit, c.seconds);
        // An older shortcut cannot be opened in its place: a folder stands there.
        if (c.shortcut_blocked) fs::create_directories(root_ / "program" / "temp.url");
        start(24);
        std::string title, text;
        catch_message(title, text);
        window().OK.Value = true;
        p().advance(5);
        EXPECT_EQ(title, "Lintaro");
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
        const std::string home = "'http://www.corvane.example'.";
        EXPECT_EQ(text.substr(text.size() - home.size()), home) << text;
        EXPECT_FALSE(running());
        EXPECT_EQ(opener_->ran(), c.opener_runs);
        fs::remove_all(root_ / "program" / "temp.url");
        program_.reset();
        launcher::reset_state();
    }
}

// The "no Internet Browser" box on an 800 x 600 screen: its text wraps, the whole box and its
// title are on the screen, and the address at the end of the text shows.
TEST_F(Launcher, TheNoBrowserBoxWrapsItsTextOnTheScreen) {
    opener(std::nullopt);
    start(24);
    RECT box{}, prompt{};
    int lines = 0;
    p().on_modal("MsgBox", [&](forms::Form& f) {
        auto& b = static_cast<forms::MsgBoxForm&>(f);
        GetWindowRect(b.window(), &box);
        prompt = b.prompt.pixel_rect();
        lines = (prompt.bottom - prompt.top) / forms::detail::font_line_height(b.prompt.font());
        b.answer(forms::vbOK);
    });
    window().OK.Value = true;
    p().advance(5);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 800);
    EXPECT_LE(box.bottom, 600);
    EXPECT_LE(prompt.right - prompt.left, 800 * 5 / 8 + 2);
    EXPECT_GE(lines, 2);
}

TEST_F(Launcher, At256ColoursThePictureIsReducedThroughTheHeading) {
    start(8);
    launcher::internet_linker_form& w = window();
    EXPECT_EQ(LauncherColorCount, 256);
    EXPECT_EQ(ButtonPicture, "\\bback256.bmp");
    EXPECT_NE(w.Picture.get(), nullptr);
    EXPECT_EQ(w.aheading.Contents, 0);  // cleared; the window keeps its picture
    EXPECT_FALSE(w.aheading.Visible);
}

TEST_F(Launcher, BelowThat256ColoursItEnds) {
    program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, 4, 15});
    std::string title, text;
    // While the box waits (its timers running), nothing of the launcher's window shows: where
    // it would stand the screen is the desktop's colour, as in a corner nothing covers.
    bool window_shown = true;
    std::vector<uint32_t> under, desktop;
    p().on_modal("MsgBox", [&](forms::Form& f) {
        p().advance(50);
        window_shown = window().Visible || window().Picture1.Visible || window().OK.Visible;
        for (POINT at : {POINT{5, 5}, POINT{200, 180}, POINT{520, 100}, POINT{100, 300}})
            under.push_back(p().screen_pixel(at.x, at.y));
        desktop.assign(under.size(), p().screen_pixel(795, 595));
        auto& box = static_cast<forms::MsgBoxForm&>(f);
        title = box.Caption;
        text = box.prompt.Caption;
        box.answer(forms::vbOK);
    });
    launcher::start();
    EXPECT_FALSE(window_shown);
    EXPECT_EQ(under, desktop);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text, "To run this program, Windows must be running in at least 256 colours.");
    EXPECT_FALSE(running());
    EXPECT_TRUE(user::quit_requested());
}

TEST_F(Launcher, MissingPicturesLeaveTheWindowWithoutThem) {
    for (const char* f : {"internet.jpg", "bback.bmp"}) fs::remove(root_ / "program" / f);
    std::ofstream(root_ / "program" / "internet.jpg") << "not a picture";
    start(24);
    EXPECT_TRUE(window().Visible);
    EXPECT_EQ(window().Picture.get(), nullptr);
    EXPECT_EQ(window().OK.Picture.get(), nullptr);
}

TEST_F(Launcher, TheSettingsGiveAddressAndPassword) {
    struct Case {
        const char* settings;  // the settings file's text, or none
        std::string opened;
    } cases[] = {
        {"[Tolvar Encyclopedia 99]\r\nWEBADDR=https://Secure.Example\r\nWEBPASS=Q1w2E3\r\n",
         "https://secure.example/cgi-bin/lintaro.cgi?password=q1w2e3|"},
        {"[Tolvar Encyclopedia 99]\r\nWEBADDR=\r\nWEBPASS=   \r\n", kGateway + "|"},
        {"[Another Book]\r\nWEBPASS=nothing\r\n", kGateway + "|"},
        {nullptr, kGateway + "|"},
    };
    for (const Case& c : cases) {
        fs::remove(root_ / "windows" / "tolvar99.ini");
        if (c.settings) std::ofstream(root_ / "windows" / "tolvar99.ini") << c.settings;
        opener(0);
        start(24);
        window().OK.Value = true;
        p().advance(5);
        EXPECT_EQ(opened(), c.opened) << (c.settings ? c.settings : "no settings");
        program_.reset();
        launcher::reset_state();
    }
}

TEST_F(Launcher, AFolderTheUserDoesNotOwnTakesTheShortcutInTheUsersFolder) {
    const std::string program = (root_ / "program").string();
    EXPECT_EQ(launcher::shortcut_folder("C:"), "C:");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(program.c_str(), 65534, 65534), 0);
    } else {
        fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_EQ(launcher::shortcut_folder("C:"), rt::windows_dir());
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(program.c_str(), 0, 0), 0);
    }
}

}  // namespace
