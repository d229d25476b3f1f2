// A small program for the end-to-end test of drop-down lists: a form with a drop-down
// list box of three colours ("red" chosen), shown on the display backend the environment
// picks (sdl under Xvfb). Folder argument: when the form shows it writes "ready" with the
// box's centre in screen pixels; when the list opens it writes "open" with the list's
// screen rectangle (left top right bottom) and its row height; when a colour is chosen it
// writes the program's own screen as "screen.png" and then "done" with the chosen text.
// A "quit" file (or 30 s) ends it.
#include <filesystem>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/png.h"
#include "platform/user/user.h"
#include "tests/support/e2e_program.h"

namespace fs = std::filesystem;
using namespace forms;

namespace {

class ComboForm : public Form {
  public:
    ComboForm() : Form("ComboDemo") {}
    ComboBox Colour{this, "Colour"};
    bool chosen = false;

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;
        Move(0, 0, 400 * 15, 300 * 15);
        Colour.Move(100 * 15, 60 * 15, 150 * 15, 21 * 15);
        Colour.Style = 2;
        for (const char* c : {"red", "green", "blue"}) Colour.AddItem(c);
        Colour.ListIndex = 0;
        Colour.Click = [this] { chosen = true; };
    }
};

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    if (int failed = e2e::start(argc, argv, "e2e_combo", dir)) return failed;
    auto& f = form<ComboForm>();
    f.Show();
    user::do_events();
    RECT box;
    GetWindowRect(f.Colour.window(), &box);
    e2e::write_file(
        dir, "ready",
        std::to_string((box.left + box.right) / 2) + " " + std::to_string((box.top + box.bottom) / 2) + "\n");

    bool opened = false, saved = false;
    e2e::run(dir, 30, [&] {
        if (HWND list = f.Colour.drop_list().window(); list && !opened) {
            RECT r;
            GetWindowRect(list, &r);
            opened = true;
            e2e::write_file(dir, "open",
                            std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                                std::to_string(r.right) + " " + std::to_string(r.bottom) + " " +
                                std::to_string(detail::font_line_height(f.Colour.font())) + "\n");
        }
        if (f.chosen && !saved) {
            user::do_events();
            user::compose_screen();
            saved = gdi::save_png(user::screen_surface(), (dir / "screen.png").string());
            e2e::write_file(dir, "done", f.Colour.Text.get() + "\n");
        }
    });
    return saved ? 0 : 4;
}
