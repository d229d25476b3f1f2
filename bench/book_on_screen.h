// The program started on a copy of the sample book on a headless screen, for the benchmarks
// that measure the main window's work.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/program_reset.h"
#include "shell/startup.h"
#include "tests/support/harness.h"

namespace bench {

// A copy of the sample book and the program started on a headless screen of the given depth.
class BookOnScreen {
  public:
    explicit BookOnScreen(int bits) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() /
                ("tolvar99_bench_" + std::to_string(::getpid()) + "_" + std::to_string(bits));
        fs::remove_all(root_);
        fs::create_directories(root_ / "windows");
        const fs::path book = TOLVAR_SAMPLEBOOK_DIR;
        fs::copy(book / "program", root_ / "program", fs::copy_options::recursive);
        fs::copy(book / "cd" / "tolvar99", root_ / "tolvar99", fs::copy_options::recursive);
        program::reset();
        rt::reset_paths();
        rt::set_drive('D', root_.string());
        rt::set_app_path("D:\\program");
        rt::set_windows_dir((root_ / "windows").string());
        shell::set_instance_test([] { return false; });
        shell::set_help_display([](const std::string&, int16_t) {});
        screen_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, bits, 15});
        screen_->on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        if (bits == 8) screen_->on_modal("slow_warning", [](forms::Form& f) { f.unload(); });
        shell::set_command_line("");
        shell::startup();
        screen_->advance(20);
    }
    ~BookOnScreen() {
        screen_.reset();
        program::reset();
        rt::reset_paths();
        std::filesystem::remove_all(root_);
    }
    BookOnScreen(const BookOnScreen&) = delete;
    forms::harness::Program& screen() { return *screen_; }

  private:
    std::filesystem::path root_;
    std::unique_ptr<forms::harness::Program> screen_;
};

}  // namespace bench
