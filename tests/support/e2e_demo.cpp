// A small program for the end-to-end test: a captioned form with one CommandButton,
// shown on the display backend the environment picks (sdl under Xvfb). Folder argument:
// when the form shows it writes "ready" with the button's centre in screen pixels; a
// click on the button turns the form green and writes the program's own screen as
// "screen.png" and then "done"; a "quit" file (or 30 s) ends it.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/png.h"
#include "platform/user/user.h"

namespace fs = std::filesystem;
using namespace forms;

namespace {

class E2EForm : public Form {
  public:
    E2EForm() : Form("E2E") {}
    CommandButton Go{this, "Go"};
    bool clicked = false;

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;  // keeps its caption: the frame and the bar apply
        BackColor = RGB(128, 128, 128);
        Move(0, 0, 640 * 15, 480 * 15);
        Go.Move(100 * 15, 100 * 15, 120 * 15, 40 * 15);
        Go.Caption = "Go";
        Go.Click = [this] {
            BackColor = RGB(0, 200, 0);
            clicked = true;
        };
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e_demo <folder>\n");
        return 2;
    }
    fs::path dir = argv[1];
    display::Backend& b = display::start();
    if (std::string(b.name()) != "sdl") {
        std::fprintf(stderr, "e2e_demo: the sdl backend did not start (got %s)\n", b.name());
        return 3;
    }
    auto& f = form<E2EForm>();
    f.Show();
    user::do_events();
    POINT centre{60, 20};
    ClientToScreen(f.Go.window(), &centre);
    std::ofstream(dir / "ready.tmp") << centre.x << " " << centre.y << "\n";
    fs::rename(dir / "ready.tmp", dir / "ready");

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool saved = false;
    while (std::chrono::steady_clock::now() < end && !fs::exists(dir / "quit")) {
        user::do_events();
        if (f.clicked && !saved) {
            f.Refresh();
            user::do_events();
            saved = gdi::save_png(user::screen_surface(), (dir / "screen.png").string());
            std::ofstream(dir / "done") << "1";
        }
        user::host().wait(20);
    }
    reset_all_forms();
    display::stop();
    return saved ? 0 : 4;
}
