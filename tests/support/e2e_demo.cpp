// A small program for the end-to-end test: a captioned form with one CommandButton,
// shown on the display backend the environment picks (sdl under Xvfb). Folder argument:
// when the form shows it writes "ready" with the button's centre in screen pixels; a
// click on the button turns the form green and writes the program's own screen as
// "screen.png" and then "done"; a "quit" file (or 30 s) ends it.
#include <filesystem>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/png.h"
#include "platform/user/user.h"
#include "tests/support/e2e_program.h"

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
    fs::path dir;
    if (int failed = e2e::start(argc, argv, "e2e_demo", dir)) return failed;
    auto& f = form<E2EForm>();
    f.Show();
    user::do_events();
    POINT centre{60, 20};
    ClientToScreen(f.Go.window(), &centre);
    e2e::write_file(dir, "ready", std::to_string(centre.x) + " " + std::to_string(centre.y) + "\n");

    bool saved = false;
    e2e::run(dir, 30, [&] {
        if (f.clicked && !saved) {
            f.Refresh();
            user::do_events();
            user::compose_screen();
            saved = gdi::save_png(user::screen_surface(), (dir / "screen.png").string());
            e2e::write_file(dir, "done", "1");
        }
    });
    return saved ? 0 : 4;
}
