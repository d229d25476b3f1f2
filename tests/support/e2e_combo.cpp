// A small program for the end-to-end test of drop-down lists: a form with a drop-down
// list box of three colours ("red" chosen), shown on the display backend the environment
// picks (sdl under Xvfb). Folder argument: when the form shows it writes "ready" with the
// box's centre in screen pixels; when the list opens it writes "open" with the list's
// screen rectangle (left top right bottom) and its row height; when a colour is chosen it
// writes the program's own screen as "screen.png" and then "done" with the chosen text.
// A "quit" file (or 30 s) ends it.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/png.h"
#include "platform/user/user.h"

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

void write_file(const fs::path& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir / (name + ".tmp")) << text;
    fs::rename(dir / (name + ".tmp"), dir / name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e_combo <folder>\n");
        return 2;
    }
    fs::path dir = argv[1];
    display::Backend& b = display::start();
    if (std::string(b.name()) != "sdl") {
        std::fprintf(stderr, "e2e_combo: the sdl backend did not start (got %s)\n", b.name());
        return 3;
    }
    auto& f = form<ComboForm>();
    f.Show();
    user::do_events();
    RECT box;
    GetWindowRect(f.Colour.window(), &box);
    write_file(
        dir, "ready",
        std::to_string((box.left + box.right) / 2) + " " + std::to_string((box.top + box.bottom) / 2) + "\n");

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool opened = false, saved = false;
    while (std::chrono::steady_clock::now() < end && !fs::exists(dir / "quit")) {
        user::do_events();
        if (HWND list = f.Colour.drop_list().window(); list && !opened) {
            RECT r;
            GetWindowRect(list, &r);
            opened = true;
            write_file(dir, "open",
                       std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
                           " " + std::to_string(r.bottom) + " " +
                           std::to_string(detail::font_line_height(f.Colour.font())) + "\n");
        }
        if (f.chosen && !saved) {
            user::do_events();
            saved = gdi::save_png(user::screen_surface(), (dir / "screen.png").string());
            write_file(dir, "done", f.Colour.Text.get() + "\n");
        }
        user::host().wait(20);
    }
    reset_all_forms();
    display::stop();
    return saved ? 0 : 4;
}
