// The screen tour's driver: the viewer on the sdl backend under an Xvfb of its own, driven
// with real pointer and key input, one picture of the screen saved after each step.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/xvfb_tools.h"

namespace tour {

namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 600;

// Where the programs and the book are, and where the tour writes.
struct Paths {
    fs::path viewer, poke, book, out;
    int display = -1;  // the first X display number to try; -1: one picked by the process id
};

class Tour {
  public:
    explicit Tour(Paths paths);
    ~Tour();
    Tour(const Tour&) = delete;

    // Starts the server, lays the book out and starts the viewer with these arguments;
    // false (with the reason on stderr) when something the tour needs is missing.
    bool start(const std::vector<std::string>& arguments = {});
    // The viewer still runs.
    bool running();
    // Ends the viewer (if it still runs) and waits for it.
    void stop();

    // ---- Input -------------------------------------------------------------------------
    void click(int x, int y, unsigned button = 1);
    void double_click(int x, int y);
    void move(int x, int y);
    void key(const char* name, bool shift = false);
    void type(const std::string& text);
    // Opens a page by title in the running viewer, as another program would.
    void poke(const std::string& title);
    // Real time passes.
    void wait(int ms);

    // ---- Pictures ------------------------------------------------------------------------
    // Waits until the screen holds still (or `settle_ms` passes), then saves it as
    // "NN-name.png".
    void shot(const std::string& name, int settle_ms = 4000);
    // The screen as 0x00RRGGBB pixels, row by row.
    std::vector<uint32_t> screen();
    // One picture of every shot, in a grid of small copies with their names.
    bool contact_sheet();
    const fs::path& screens() const { return screens_; }
    // The tour's log line, also on stdout.
    void note(const std::string& line);

  private:
    Paths paths_;
    fs::path run_, screens_;
    forms::harness::XvfbServer* xvfb_ = nullptr;
    forms::harness::XPointer* x_ = nullptr;
    pid_t viewer_ = -1;
    int count_ = 0;
    std::vector<std::string> shots_;
};

}  // namespace tour
