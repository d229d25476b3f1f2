// What the end-to-end programs share. Each is run as `<program> <folder>` on the display
// backend the environment picks (sdl under Xvfb) and tells its test what it sees through
// files in that folder; a "quit" file there ends it.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/user/user.h"

namespace e2e {

// Starts the sdl backend and sets `dir` to the folder argument: 0, or the exit code after a
// message (2 without a folder, 3 when another backend started).
inline int start(int argc, char** argv, const char* program, std::filesystem::path& dir) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", program);
        return 2;
    }
    dir = argv[1];
    display::Backend& b = display::start();
    if (std::string(b.name()) != "sdl") {
        std::fprintf(stderr, "%s: the sdl backend did not start (got %s)\n", program, b.name());
        return 3;
    }
    return 0;
}

// Writes `text` to `dir`/`name` through a temporary file, so the test never reads half of it.
inline void write_file(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir / (name + ".tmp")) << text;
    std::filesystem::rename(dir / (name + ".tmp"), dir / name);
}

// Runs the events, and `each` after every round, until the "quit" file shows or `seconds`
// have passed; then ends the forms and the display.
inline void run(const std::filesystem::path& dir, int seconds, const std::function<void()>& each = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end && !std::filesystem::exists(dir / "quit")) {
        user::do_events();
        if (each) each();
        user::host().wait(20);
    }
    forms::reset_all_forms();
    display::stop();
}

}  // namespace e2e
