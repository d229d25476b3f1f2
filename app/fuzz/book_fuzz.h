// The sample book in a scratch folder and the viewer started on it on the headless screen,
// once per fuzzer. Each input then replaces one content file and the reader's road through
// the program runs over it; modal boxes that open on the way are closed unanswered.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/program_reset.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"

namespace book_fuzz {

namespace fs = std::filesystem;

struct Book {
    fs::path root;
    forms::harness::Program* screen = nullptr;  // the headless screen, kept to the end

    Book() {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = fs::path(dir) / ("tolvar-book-fuzz-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "windows");
        fs::create_directories(root / "run");
        const fs::path book = TOLVAR_SAMPLEBOOK_DIR;
        fs::copy(book / "program", root / "program", fs::copy_options::recursive);
        fs::copy(book / "cd" / "tolvar99", root / "tolvar99", fs::copy_options::recursive);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        rt::reset_paths();
        rt::set_drive('D', root.string());
        rt::set_app_path("D:\\program");
        rt::set_windows_dir((root / "windows").string());
        program::reset();
        shell::set_instance_test([] { return false; });
        shell::set_help_display([](const std::string&, int16_t) {});
        screen = new forms::harness::Program();
        screen->on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        shell::set_command_line("noprint");
        if (!run([this] {
                shell::startup();
                screen->advance(20);
            }))
            std::abort();  // the book itself must start
        std::atexit([] { program::reset(); });
    }
    ~Book() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs a step of the reader's road; false when it ended the program.
    template <class F>
    bool run(F&& step) {
        try {
            step();
        } catch (const rt::EndProgram&) {
            return false;
        }
        return true;
    }
    // Replaces a file of the book (a path below the scratch folder: "program/ext.dat").
    void write(const fs::path& relative, const uint8_t* data, size_t size) const {
        std::ofstream(root / relative, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Puts a file of the book back as it came.
    void restore(const fs::path& relative) const {
        const fs::path from =
            fs::path(TOLVAR_SAMPLEBOOK_DIR) /
            (relative.begin()->string() == "tolvar99" ? fs::path("cd") / relative : relative);
        fs::copy_file(from, root / relative, fs::copy_options::overwrite_existing);
    }
    // Opens a page by its title, as a link or the search would, and lets the display run.
    bool open_page(const std::string& title) {
        return run([&] {
            std::string t = title;
            GOTO_TOPIC(t, 0);
            screen->advance(20);
        });
    }
};

inline Book& book() {
    static Book b;
    return b;
}

}  // namespace book_fuzz
