#include "app/tests/viewer_fixture.h"

#include <cstdlib>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/gdi/palette.h"
#include "platform/services/page_pokes.h"
#include "platform/services/poke.h"
#include "projects/projects_state.h"
#include "search/string_search.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "shell/topic_opener.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"

namespace viewer_test {

namespace {

// What the program keeps in the user's cache folder (the fonts it found) goes to the build's
// folder for all the tests: the memory of fonts lasts as long as the process, and in the home
// of the test that first used it (home_in_test_folder) it would bring that test's folder
// back after its end.
const bool cache_in_build_folder = [] {
    ::setenv("XDG_CACHE_HOME", TOLVAR_TEST_OUTPUT_DIR "/cache", 1);
    return true;
}();

}  // namespace

void ViewerTest::SetUp() {
    root_ = fs::temp_directory_path() / ("tolvar99_program_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "windows");
    // Sockets and locks in a runtime folder of the test's own: a viewer running beside the
    // tests keeps its page-poke service, and what is poked to it never reaches a test.
    // Its name is short: a socket's path must fit in 108 bytes.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_runtime_ = old;
    std::string run = (fs::temp_directory_path() / "tolvar-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(run.data()), nullptr);
    runtime_ = run;
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

void ViewerTest::TearDown() {
    program_.reset();
    program::reset();
    rt::reset_paths();
    if (old_home_) ::setenv("HOME", old_home_->c_str(), 1);
    old_home_.reset();
    if (old_runtime_)
        ::setenv("XDG_RUNTIME_DIR", old_runtime_->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    old_runtime_.reset();
    if (!runtime_.empty()) fs::remove_all(runtime_);
    runtime_.clear();
    fs::remove_all(root_);
}

std::string ViewerTest::shot(const std::string& name) {
    const fs::path dir = fs::path(TOLVAR_TEST_OUTPUT_DIR) / "screens" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    // A folder that cannot be made (a build folder of another user's) only loses the picture.
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    p().save_screen(path);
    return path;
}

void ViewerTest::home_in_test_folder() {
    if (!old_home_) {
        const char* home = std::getenv("HOME");
        old_home_ = home ? home : "";
    }
    ::setenv("HOME", root_.string().c_str(), 1);
    fs::create_directories(root_ / "Documents");
}

void ViewerTest::prepare(Layout layout) {
    program_.reset();  // a run before this one ends first
    const fs::path book = TOLVAR_SAMPLEBOOK_DIR;
    for (const char* folder : {"program", "tolvar99", "cd"}) fs::remove_all(root_ / folder);
    fs::remove_all(root_ / "windows");
    fs::create_directories(root_ / "windows");
    fs::copy(book / "program", root_ / "program", fs::copy_options::recursive);
    rt::reset_paths();
    if (layout == Layout::CdOnProgramDrive) {
        fs::copy(book / "cd" / "tolvar99", root_ / "tolvar99", fs::copy_options::recursive);
        rt::set_drive('D', root_.string());
        rt::set_app_path("D:\\program");
    } else {
        fs::copy(book / "cd", root_ / "cd", fs::copy_options::recursive);
        rt::set_app_path((root_ / "program").string());
        rt::set_drive('D', (root_ / "cd").string());
    }
    rt::set_windows_dir((root_ / "windows").string());
    fresh_run();
}

void ViewerTest::fresh_run() {
    program::reset();
    shell::set_instance_test([] { return false; });
    shell::set_help_display([](const std::string&, int16_t) {});
    program_ = std::make_unique<forms::harness::Program>();
}

bool ViewerTest::restart(const std::string& arguments) {
    program_.reset();
    fresh_run();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    return start_and_show(arguments);
}

void ViewerTest::prepare_screen(int bits, int twips, Layout layout) {
    prepare(layout);
    program_.reset();
    program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, bits, twips});
    gdi::reset_system_palette();
}

void ViewerTest::start_book() {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
}

void ViewerTest::start_book_authoring() {
    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
}

void ViewerTest::start_book_on(forms::harness::ScreenSetup screen) {
    prepare();
    program_.reset();
    program_ = std::make_unique<forms::harness::Program>(screen);
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
}

void ViewerTest::open_page(const std::string& title) {
    std::string t = title;
    GOTO_TOPIC(t, 0);
    p().advance(20);
}

void ViewerTest::word_search(const std::string& words, bool updates_only) {
    p().on_modal("string_search", [this, words, updates_only](forms::Form& f) {
        auto& d = static_cast<string_search_form&>(f);
        p().advance(5);
        d.Text2.Text = words;
        if (updates_only) p().click("string_search.Check3D1");
        p().click("string_search.Command1");
    });
    p().click("itemsearch.search(0)");
    p().advance(5);
}

bool ViewerTest::start(const std::string& arguments) {
    // As the program starts: the first screen's pictures read ahead, then start-up.
    shell::set_command_line(arguments);
    shell::read_first_screen_ahead();
    return !ends_program([] { shell::startup(); });
}

bool ViewerTest::start_and_show(const std::string& arguments) {
    if (!start(arguments)) return false;
    return !ends_program([this] { p().advance(20); });
}

void ViewerTest::note_messages(std::vector<std::string>& told, int boxes, std::function<void()> on_box) {
    for (int i = 0; i < boxes; ++i)
        p().on_modal("amsgbox", [this, &told, on_box](forms::Form& f) {
            p().advance(5);
            if (on_box) on_box();
            std::string text = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
            told.push_back(text);
            f.unload();
        });
}

int ViewerTest::poke_from_another_process(const std::string& title) {
    pid_t child = ::fork();
    if (child == 0) {
        services::PokeResult r = services::poke("tolvar99", "ddemsg", title, std::chrono::seconds(20));
        // The copy ends at once, by the system call itself: a sanitizer's end-of-process checks
        // would report the threads of the process it was copied from as its own.
        ::syscall(SYS_exit_group, r.ok() ? 0 : 1);
    }
    if (child < 0) return -1;
    int status = 0;
    for (int k = 0; k < 1000; ++k) {
        p().advance(services::kPagePokeIntervalMs);
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

void ViewerTest::show_picture_in_pane(const std::string& file) {
    PictureFile = file;
    LOAD_PICTURE_FILE();
    chapter_form& m = chapter();
    m.picbuf1.Picture = m.Picbuf2.Picture;
    m.picbuf1.Visible = true;
    m.Picture1.Visible = false;
}

std::vector<uint32_t> pixels(const shell::PicbufControl& c) {
    const auto& img = c.image();
    const int w = std::max(0, static_cast<int>(img.width())), h = std::max(0, static_cast<int>(img.height()));
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    uint32_t* to = out.data();
    // The usual depths straight from the rows (what pixel_index gives), the others through it.
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = img.row(y);
        if (img.bits() == 8)
            for (int x = 0; x < w; ++x) *to++ = row[x];
        else if (img.bits() == 24)
            for (int x = 0; x < w; ++x) *to++ = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        else
            for (int x = 0; x < w; ++x) *to++ = img.pixel_index(x, y);
    }
    return out;
}

}  // namespace viewer_test
