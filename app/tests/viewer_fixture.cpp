#include "app/tests/viewer_fixture.h"

#include <unistd.h>

#include "media/media_standin.h"
#include "projects/project_state.h"
#include "shell/dialog_frame.h"
#include "shell/form_links.h"
#include "shell/globals.h"
#include "shell/message_box.h"
#include "shell/startup_tail.h"
#include "viewer/viewer_standin.h"

namespace viewer_test {

void ViewerTest::SetUp() {
    root_ = fs::temp_directory_path() / ("tolvar99_program_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "windows");
}

void ViewerTest::TearDown() {
    program_.reset();
    shell::reset_form_links();
    rt::reset_paths();
    fs::remove_all(root_);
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

    // A fresh run of the program.
    SplashShown = 0;
    DataDir.clear();
    AppPath.clear();
    ProgramTitle.clear();
    ProgramFileName.clear();
    StartTopic.clear();
    PendingProjectFile.clear();
    DebugSwitch = 0;
    NoIniSwitch = 0;
    NoPrintSwitch = 0;
    BusyFlag = 0;
    ColorCount = 0;
    PictureDir.clear();
    MessageResult = 0;
    viewer::pages_shown = 0;
    viewer::PageTitleStandin.clear();
    media::start_videos_shown = 0;
    shell::reset_exit_state();
    shell::set_instance_test([] { return false; });
    shell::set_help_display([](const std::string&, int16_t) {});
    program_ = std::make_unique<forms::harness::Program>();
}

bool ViewerTest::start(const std::string& arguments) {
    shell::set_command_line(arguments);
    return !ends_program([] { shell::startup(); });
}

bool ViewerTest::start_and_show(const std::string& arguments) {
    if (!start(arguments)) return false;
    return !ends_program([this] { p().advance(20); });
}

}  // namespace viewer_test
