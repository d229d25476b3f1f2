// A copy of the sample book in a temporary folder of its own and the program started on it,
// in a process prepared as the viewer's, on a headless screen; removed again when the
// benchmark ends. The start video, and on a 256-colour screen the slow-display warning, are
// closed as they open.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/program_reset.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "tests/support/harness.h"

class SampleBookViewer {
  public:
    // `prepare` may change the copied book (its root folder) before the program starts with
    // `command_line`.
    SampleBookViewer(const std::string& name, forms::harness::ScreenSetup setup,
                     const std::function<void(const std::filesystem::path&)>& prepare = {},
                     const std::string& command_line = "") {
        namespace fs = std::filesystem;
        // The process is set up once as the viewer's own is (its heap's limits above all), so
        // that what is timed costs what it costs the reader.
        static const bool prepared = (shell::prepare_viewer_process(), true);
        (void)prepared;
        root_ = fs::temp_directory_path() /
                (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(setup.bits_per_pixel));
        fs::remove_all(root_);
        fs::create_directories(root_ / "windows");
        const fs::path book = TOLVAR_SAMPLEBOOK_DIR;
        fs::copy(book / "program", root_ / "program", fs::copy_options::recursive);
        fs::copy(book / "cd" / "tolvar99", root_ / "tolvar99", fs::copy_options::recursive);
        if (prepare) prepare(root_);
        program::reset();
        rt::reset_paths();
        rt::set_drive('D', root_.string());
        rt::set_app_path("D:\\program");
        rt::set_windows_dir((root_ / "windows").string());
        shell::set_instance_test([] { return false; });
        shell::set_help_display([](const std::string&, int16_t) {});
        screen_ = std::make_unique<forms::harness::Program>(setup);
        screen_->on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        if (setup.bits_per_pixel == 8) screen_->on_modal("slow_warning", [](forms::Form& f) { f.unload(); });
        shell::set_command_line(command_line);
        shell::startup();
        screen_->advance(20);
    }
    ~SampleBookViewer() {
        screen_.reset();
        program::reset();
        rt::reset_paths();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    SampleBookViewer(const SampleBookViewer&) = delete;
    SampleBookViewer& operator=(const SampleBookViewer&) = delete;

    forms::harness::Program& screen() { return *screen_; }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::unique_ptr<forms::harness::Program> screen_;
};
