// Scratch program, data and Windows folders for the shell's fuzz targets, removed when
// the fuzzer ends; the program starts clean and its forms go before the run time's.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chrome/chapter_form.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace shell_fuzz {

struct Folders {
    std::filesystem::path root;
    Folders() {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        (void)screen;
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = std::filesystem::path(dir) / ("tolvar-shell-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "program");
        std::filesystem::create_directories(root / "windows");
        std::filesystem::create_directories(root / "data");
        rt::set_app_path((root / "program").string());
        rt::set_windows_dir((root / "windows").string());
        AppPath = rt::app_path();
        DataDir = rt::windows_form((root / "data").string());
        ProgramTitle = "Fuzz Book";
        ProgramFileName = "fuzz.exe";
        TwipsPerPixel = 15;  // the start-up's screen measure, which the windows size by
        // The main window loaded once; its forms go at exit before the run time's tables.
        chapter();
        std::atexit([] { program::reset(); });
    }
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Writes the input as a file of the program or Windows folder.
    void write(const std::filesystem::path& relative, const uint8_t* data, size_t size) const {
        rt::Close();
        std::ofstream(root / relative, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

inline Folders& folders() {
    static Folders f;
    return f;
}

// chapter.LOAD_SETTINGS as the program runs it: the main window's load runs it; a main
// window already loaded runs it again.
inline void load_settings() {
    if (chapter_form* f = forms::form_instance<chapter_form>(); f && f->loaded())
        LOAD_SETTINGS();
    else
        chapter();
}

}  // namespace shell_fuzz
