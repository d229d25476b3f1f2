#include "chrome/toolbar.h"

#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/form_extender.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace chrome {

BarGeometry bar_geometry() {
    bool wide = true;
    RT_SKIP(wide = Screen.Width > 640.0 * TwipsPerPixel);
    return wide ? BarGeometry{55, 17} : BarGeometry{44, 13};
}

void pause_page_sound(chapter_form& main) {
    bool playing = false;
    RT_SKIP(playing = main.picture7a.MciMode() == "playing");
    if (!playing) return;
    BusyFlag = 0;
    RT_SKIP(main.PLAY_OR_PAUSE_MEDIA());
    BusyFlag = -1;
}

int bar_button_at(double x, BarGeometry b) {
    const double u = b.u, g = b.g;
    if (x >= 5 * u && x < 5 * u + g) return -1;
    if (x >= 9 * u + g && x < 9 * u + 2 * g) return -1;
    if (x > 9 * u)
        x -= 2 * g;
    else if (x > 5 * u)
        x -= g;
    const double nearest = std::nearbyint(x);  // a half goes to the even neighbour
    if (nearest < 0) return 0;
    const int k = static_cast<int>(nearest) / b.u;
    return k > 14 ? 14 : k;
}

}  // namespace chrome

namespace {

// ImageFormat by extension, the file from the program directory, then its load.
void load_bar(shell::PicbufControl& c, const std::string& file, const std::string& file256 = {}) {
    RT_SKIP(c.ImageFormat = 0);
    RT_SKIP(c.FileName = AppPath + "\\" + file);
    if (ColorCount == 256 && !file256.empty()) RT_SKIP(c.FileName = AppPath + "\\" + file256);
    RT_SKIP(c.Load());
}

// The title strip spans the window; its three buttons stand at its right end, placed in
// pixels so that they stay inside the window at any pixel size.
void place_title_strip(chapter_form& m) {
    const float tpp = static_cast<float>(TwipsPerPixel);
    const float right = static_cast<float>(m.scale_width());
    RT_SKIP(m.aheading.Move(0, 0, right));
    RT_SKIP(m.max.Move(right - 28 * tpp, 1 * tpp, 22 * tpp, 19 * tpp));
    RT_SKIP(m.min.Move(right - 54 * tpp, 1 * tpp, 22 * tpp, 19 * tpp));
    RT_SKIP(
        m.helpbutton.Move(m.min.Left - m.helpbutton.Width - 4 * tpp, 1 * tpp, m.helpbutton.Width, 19 * tpp));
}

}  // namespace

void BUILD_TOOLBAR(const std::string&) {
    chapter_form& m = chapter();
    const float tpp = static_cast<float>(TwipsPerPixel);
    auto wide = [] { return Screen.Width > 640.0 * TwipsPerPixel; };
    const std::string bar = wide() ? "8oolbar.bmp" : "toolbar.bmp";
    const std::string bar256 = wide() ? "8oolbara.bmp" : "toolbara.bmp";

    RT_SKIP(m.endd.FileName = AppPath + "\\indeo.bmp");
    RT_SKIP(m.endd.Load());
    load_bar(m.Picbuf3, bar, bar256);
    load_bar(m.panel3d5, "tbar.bmp", "tbar256.bmp");
    // The picture toolbar and its clean copy are the picture bar's own.
    load_bar(m.edit_text, wide() ? "pbar8d.bmp" : "pbard.bmp");
    RT_SKIP(m.edit_text.Height = (m.edit_text.Yresolution() + 2) * tpp);
    LOAD_PICTURE_BAR_STRIPS();
    load_bar(m.aheading, "tbar.bmp", "tbar256.bmp");
    RT_SKIP(m.aheading.Height = 22 * tpp);
    RT_SKIP(m.aheading.Font.Size = 12);
    RT_SKIP(m.aheading.Font.Bold = true);
    RT_SKIP(m.aheading.ForeColor = 0xF0FBFF);  // RGB(255, 251, 240)
    RT_SKIP(m.aheading.Font.Name = "Arial");
    place_title_strip(m);
    // The form extender on the main window, hooked once its window exists.
    chrome::FormExtender& extender = chrome::CSForm1();
    extender.move = [] { chapter().csform1_move(); };
    extender.MenuBrowse = [](const std::string& caption) { chapter().CSForm1_MenuBrowse(caption); };
    RT_SKIP(extender.attach(m.hWnd()));
    load_bar(textarea().aheading, "dbar.bmp", "dbar256.bmp");
    load_bar(m.sound, bar, bar256);

    RT_SKIP(m.sound.Move(0, TwipsPerPixel == 12 ? m.aheading.Height.get() : m.aheading.Height - tpp));
    const int x0 = wide() ? 54 : 43, w = wide() ? 55 : 44, g = wide() ? 17 : 13;
    RT_SKIP(m.search.Move(x0 * tpp, m.sound.Top, w * tpp, m.sound.Height));
    chapter_form::Picbuf* previous = &m.search;
    for (chapter_form::Picbuf* c :
         {&m.print_topic, &m.edit_text, &m.endd, &m.back, &m.next_step, &m.return_to, &m.begin, &m.maximize,
          &m.play_video, &m.page_options, &m.interactive, &m.thehelp}) {
        const float gap = (c == &m.back || c == &m.maximize) ? g * tpp : 0.0f;
        RT_SKIP(c->Move(previous->Left + previous->Width + gap, m.sound.Top, m.search.Width, m.sound.Height));
        previous = c;
    }
    load_bar(m.next_step, wide() ? "8oolbard.bmp" : "toolbard.bmp", wide() ? "8oolbarc.bmp" : "toolbarc.bmp");

    auto text_height = [&] {
        return m.scale_height() - (m.aheading.Height + m.sound.Height) - m.panel3d5.Height - 10 * tpp;
    };
    // A window's size is whole pixels.
    auto whole_pixels = [tpp](double twips) { return static_cast<float>(std::lround(twips / tpp) * tpp); };
    RT_SKIP(textarea().Move(0, 0, whole_pixels(m.scale_width() / 14 * 5), whole_pixels(text_height())));
    RT_SKIP(TextAreaWidth = rt::Long(std::lround(textarea().Width)));
    RT_SKIP(TextAreaHeight = rt::Long(std::lround(text_height())));
    RT_SKIP(m.endd.Clear());
    if (BusyFlag == 0) shell::send_command(shell::Command::resize);
}
