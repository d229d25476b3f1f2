// A small program for the end-to-end tests of what a desktop user meets, shown on the
// display backend the environment picks (sdl under Xvfb): a captioned main form with a
// "Copy" button (a 40 x 30 red picture to the clipboard) and a "Min" button (minimises the
// form), and a window it owns, as the viewer's article window: a white text area with a
// scroll bar inside it, whose key handler hands PgDn on to the main form as the article
// window does (the main form given the focus, the key typed again), and whose right press
// opens a popup menu ("Hide Menu", "Second").
//
// Folder argument: it writes "ready" with the screen points the tests use (the text area's
// centre, the scroll bar's down arrow, the Copy and Min buttons), then keeps "state" up to
// date, one "name value" a line: keys (PgDn keys the main form got), scroll (the bar's
// value), menu (1 while the popup menu is open), chosen (the chosen item, "-" for none),
// minimized (1 while the main form is minimised), copied (1 once the picture is on the
// clipboard). A "quit" file (or 60 s) ends it.
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/e2e_program.h"

namespace fs = std::filesystem;
using namespace forms;

namespace {

struct Seen {
    int keys = 0;
    bool menu = false;
    std::string chosen = "-";
    bool copied = false;
};
Seen seen;

// A packed 24-bit DIB of w x h red pixels.
std::vector<uint8_t> red_picture(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> dib(40 + static_cast<size_t>(stride) * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(w));
    put32(8, static_cast<uint32_t>(h));
    dib[12] = 1;
    dib[14] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib[40 + static_cast<size_t>(y) * stride + x * 3 + 2] = 255;
    return dib;
}

class MainForm : public Form {
  public:
    MainForm() : Form("DesktopMain") {}
    CommandButton Copy{this, "Copy"};
    CommandButton Min{this, "Min"};
    Timer Tick{this, "Tick"};
    void Form_KeyDown(int16_t& KeyCode, int16_t) override {
        if (KeyCode == VK_NEXT) ++seen.keys;
    }

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;
        Caption = "Desktop";
        KeyPreview = true;
        BackColor = RGB(0, 160, 0);
        Move(60 * 15, 60 * 15, 600 * 15, 450 * 15);
        Copy.Move(20 * 15, 20 * 15, 100 * 15, 30 * 15);
        Copy.Caption = "Copy";
        Copy.Click = [] {
            user::clipboard_set_dib(red_picture(40, 30));
            seen.copied = true;
        };
        Min.Move(20 * 15, 70 * 15, 100 * 15, 30 * 15);
        Min.Caption = "Min";
        Min.Click = [this] { WindowState = vbMinimized; };
        Tick.Interval = 20;
        Tick.Enabled = true;
    }
};

MainForm& main_form() {
    return form<MainForm>();
}

class ArticleForm : public Form {
  public:
    ArticleForm() : Form("DesktopArticle") {}
    PictureBox Text{this, "Text"};
    VScrollBar Bar{this, "Bar"};  // inside Text
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override {
        if (KeyCode != VK_NEXT) return;
        main_form().SetFocus();
        user::send_keys("{pgdn}");
    }

  protected:
    void design() override {
        BorderStyle = vbSizable;
        Caption = "";
        ControlBox = false;
        KeyPreview = true;
        Move(300 * 15, 200 * 15, 250 * 15, 250 * 15);
        Text.Move(0, 0, 240 * 15, 240 * 15);
        Text.BackColor = RGB(255, 255, 255);
        Text.BorderStyle = 0;
        Bar.set_container(&Text);
        Bar.Move(220 * 15, 0, 20 * 15, 240 * 15);
        Bar.Max = 100;
        Bar.LargeChange = 10;
        Text.MouseDown = [this](int16_t button, int16_t, float x, float y) {
            if (button != vbRightButton) return;
            POINT at{static_cast<int>(x / 15), static_cast<int>(y / 15)};
            ClientToScreen(Text.window(), &at);
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, 1, "Hide Menu");
            AppendMenuA(menu, MF_STRING, 2, "Second");
            seen.menu = true;
            UINT chosen = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0,
                                         main_form().window(), nullptr);
            seen.menu = false;
            seen.chosen = chosen == 1 ? "Hide" : chosen == 2 ? "Second" : "-";
            DestroyMenu(menu);
        };
    }
};

POINT centre_of(const Control& c) {
    RECT r;
    GetWindowRect(c.window(), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    if (int failed = e2e::start(argc, argv, "e2e_desktop", dir)) return failed;
    MainForm& main = main_form();
    main.Show();
    ArticleForm& article = form<ArticleForm>();
    article.Show(vbModeless, &main);
    user::do_events();
    RECT bar;
    GetWindowRect(article.Bar.window(), &bar);
    const POINT text = centre_of(article.Text), copy = centre_of(main.Copy), min = centre_of(main.Min);
    std::ostringstream ready;
    ready << text.x << " " << text.y << " " << (bar.left + bar.right) / 2 << " " << bar.bottom - 8 << " "
          << copy.x << " " << copy.y << " " << min.x << " " << min.y << "\n";
    e2e::write_file(dir, "ready", ready.str());

    // The state is written from a timer, which also runs while a popup menu is open.
    std::string written;
    main.Tick.Tick = [&] {
        std::ostringstream s;
        s << "keys " << seen.keys << "\nscroll " << article.Bar.Value.get() << "\nmenu "
          << (seen.menu ? 1 : 0) << "\nchosen " << seen.chosen << "\nminimized "
          << (main.WindowState.get() == vbMinimized ? 1 : 0) << "\ncopied " << (seen.copied ? 1 : 0) << "\n";
        if (s.str() != written) e2e::write_file(dir, "state", written = s.str());
    };
    e2e::run(dir, 60);
    return 0;
}
