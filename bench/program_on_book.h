// The program on a synthetic book that bookc compiles into a temporary folder: the headless
// screen, the run time's folders pointed at the book, and the main window loaded (it reads the
// settings, none: the defaults, and the chapter table). Shared by the benchmarks that run
// the program's windows on a large book.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/synthetic_book.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "tests/support/harness.h"

class ProgramOnSyntheticBook {
  public:
    // A book of `articles` articles under a temporary folder named after `name`, with a
    // picture on `pictures_in_five` of every five pages.
    ProgramOnSyntheticBook(const std::string& name, int articles, int pictures_in_five = 1)
        : book_(name, ".", articles, pictures_in_five) {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        screen_ = screen;
        const std::filesystem::path& root = book_.root();
        std::filesystem::create_directories(root / "windows");
        rt::set_app_path((root / "program").string());
        rt::set_windows_dir((root / "windows").string());
        AppPath = rt::app_path();
        for (auto& e : std::filesystem::directory_iterator(root / "cd"))
            DataDir = rt::windows_form(e.path().string());
        ProgramTitle = "Bench Book";
        ProgramFileName = "bench.exe";
        TwipsPerPixel = 15;
        // The screen's colours as start-up counts them: pictures are fitted to 256 colours
        // only on a display of 256.
        ColorCount = shell::display_colour_count();
        chapter();
        std::atexit([] { program::reset(); });  // the forms go before the run time's tables
    }
    const std::filesystem::path& root() const { return book_.root(); }
    forms::harness::Program& screen() { return *screen_; }

  private:
    TempSyntheticBook book_;
    forms::harness::Program* screen_ = nullptr;
};
