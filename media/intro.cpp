// The title screen.
#include "media/intro.h"

#include <array>

#include "chrome/chapter_form.h"
#include "media/media_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

using forms::Screen;

namespace {

struct Place {
    float left, top, width, height;
};
// The hot areas' design places, and their places in the 800 x 600 layout (area 3 keeps
// its own).
constexpr std::array<Place, 5> kDesign{{{6240, 4575, 2970, 795},
                                        {465, 4905, 3240, 2685},
                                        {6720, 6060, 2535, 435},
                                        {6210, 1020, 1530, 825},
                                        {6750, 5460, 2085, 435}}};
constexpr std::array<Place, 5> kWide{{{8610, 7020, 3375, 900},
                                      {90, 6300, 3600, 2595},
                                      {9000, 8460, 2910, 480},
                                      {6210, 1020, 1530, 825},
                                      {9225, 7950, 2370, 480}}};

std::string start_video() {
    return MovieDir + "startupi.avi";
}

bool player_has(const services::MediaWindow& w, const char* mode, const std::string& file) {
    bool yes = false;
    RT_SKIP(yes = w.MciMode.get() == mode && w.MciFileName.get() == file);
    return yes;
}

void close_music_if_playing() {
    services::MediaWindow& music = chapter().background;
    RT_SKIP(if (music.MciMode.get() == "playing") music.MciCommand = "close");
}

void enter_main_window() {
    chapter_form& m = chapter();
    RT_SKIP(m.Visible = true);
    RT_SKIP(m.Enabled = true);
    RT_SKIP(m.SetFocus());
}

}  // namespace

intro_form& intro() {
    return forms::form<intro_form>();
}

void intro_form::design() {
    Caption = "";  // no title bar: the picture fills the window
    BackColor = 0x00C0C0C0;
    BorderStyle = forms::vbFixedSingle;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    Picbuf1.Move(90, 105, 9465, 6705);
    player.set_container(&Picbuf1);
    player.Move(360, 360, 1665, 150);
    player.Visible = false;
    for (int16_t i = 0; i < 5; ++i) {
        forms::Label& a = ontop(i);
        a.set_container(&Picbuf1);
        a.BackStyle = 0;
        a.Caption = "";
        a.Move(kDesign[size_t(i)].left, kDesign[size_t(i)].top, kDesign[size_t(i)].width,
               kDesign[size_t(i)].height);
        a.Visible = i != 1 && i != 3;  // the hidden areas never react
    }
    PicBuf2.Move(45, 900, 705, 735);
    Timer1.Interval = 1;
    Timer1.Enabled = true;
    Timer2.Interval = 100;
    Timer2.Enabled = false;
    ontop.on(&forms::Control::Click, [this](int16_t Index) { ontop_click(Index); });
    Picbuf1.Click = [this] { PicBuf1_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    Timer2.Tick = [this] { Timer2_Timer(); };
}

void intro_form::Form_Load() {
    RT_SKIP(chapter().Enabled = false);
    RT_SKIP(Picbuf1.ImageFormat = 0);
    bool wide = false;
    if (Screen.Width > 640 * px()) {
        RT_SKIP(Picbuf1.FileName = AppPath + "\\256fron8.bmp");
        wide = FILE_EXISTS(AppPath + "\\256fron8.bmp");
    }
    std::array<Place, 5> places = kDesign;
    if (wide) {
        places = kWide;
        RT_SKIP(Move(Left, Top, 800 * px(), 600 * px()));
    } else {
        RT_SKIP(Picbuf1.FileName = AppPath + "\\256front.bmp");
        RT_SKIP(Move(Left, Top, 640 * px(), 480 * px()));
    }
    for (int16_t i = 0; i < 5; ++i) {
        const Place& p = places[size_t(i)];
        const float f = px() / 15;
        RT_SKIP(ontop(i).Move(p.left * f, p.top * f, p.width * f, p.height * f));
    }
    RT_SKIP(player.Left = Screen.Width);
    RT_SKIP(PicBuf2.Left = px() - PicBuf2.Width);
    if (!RT_SKIP(Picbuf1.Load()) || Picbuf1.Xresolution == 0) {
        IntroClosed = 0;
        unload();
        IntroClosed = 0;
        return;
    }
    IntroChoice = 10;
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 2));
    if (auto* s = forms::form_instance<shell::startup_form>(); s && s->loaded()) RT_SKIP(s->unload());
    services::MediaWindow& music = chapter().background;
    // The title music is looked for where it is opened from, so a playing one goes on.
    const bool playing_already = player_has(music, "playing", AppPath + "\\intro.wav") ||
                                 player_has(music, "playing", AppPath + "\\rept1.wav");
    if (BackgroundSound != 0 && !playing_already) {
        RT_SKIP(music.MciCommand = "close");
        RT_SKIP(music.MciFileName = "");
        if (FILE_EXISTS(AppPath + "\\intro.wav"))
            RT_SKIP(music.MciFileName = AppPath + "\\intro.wav");
        else if (FILE_EXISTS(AppPath + "\\rept1.wav"))
            RT_SKIP(music.MciFileName = AppPath + "\\rept1.wav");
        RT_SKIP(music.MciRepeat = true);
        RT_SKIP(music.MciCommand = "play");
    }
    RT_SKIP(Picbuf1.SetScreenPal());
    GlobeFrame = -1;
    RT_SKIP(Show());
    shell::set_pointer(forms::vbDefault);
}

void intro_form::Form_Resize() {
    RT_SKIP(Picbuf1.Move(-px(), -px(), static_cast<float>(scale_width()) + 2 * px(),
                         static_cast<float>(scale_height()) + 2 * px()));
}

void intro_form::Timer1_Timer() {
    if (Timer1.Interval == 1) RT_SKIP(Timer1.Interval = 1000);
    bool ready = false;
    RT_SKIP(ready = !player.Visible && Picbuf1.Contents != 0);
    if (!ready) return;
    RT_SKIP(Picbuf1.AssignMode = 2);
    GlobeFrame = GlobeFrame + 1;
    if (GlobeFrame == 10) GlobeFrame = 0;
    RT_SKIP(PicBuf2.ImageFormat = 0);
    const std::string n = std::to_string(int(GlobeFrame));
    if (Width > 642 * px()) {
        RT_SKIP(PicBuf2.FileName = PictureDir + "globe0" + n + ".bmp");
        RT_SKIP(Picbuf1.SelectLeft = 232);
        RT_SKIP(Picbuf1.SelectTop = 131);
    } else {
        RT_SKIP(Picbuf1.SelectLeft = 180);
        RT_SKIP(Picbuf1.SelectTop = 106);
        RT_SKIP(PicBuf2.FileName = PictureDir + "aglobe0" + n + ".bmp");
    }
    // The selection takes the size of the frame now loaded, so that even the first frame
    // (none was held before) lands on its place rather than centred on an empty one.
    RT_SKIP(PicBuf2.Load());
    RT_SKIP(Picbuf1.SelectHeight = PicBuf2.Yresolution);
    RT_SKIP(Picbuf1.SelectWidth = PicBuf2.Xresolution);
    RT_SKIP(Picbuf1.Assign(true, &PicBuf2, false));
    RT_SKIP(Picbuf1.Refresh());
}

void intro_form::ontop_click(int16_t Index) {
    if (Index == 1 || Index == 3) return;
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(player.ZOrder(1));
    if (Index == 0) {
        if (player_has(player, "playing", start_video())) {
            RT_SKIP(player.Visible = false);
            RT_SKIP(player.MciCommand = "close");
        } else if (player_has(player, "stopped", start_video())) {
            close_music_if_playing();
            RT_SKIP(if (player.MciPosition == player.MciLength) player.MciPosition = 0);
            RT_SKIP(player.MciCommand = "play fullscreen");
        } else {
            RT_SKIP(player.Visible = false);
            RT_SKIP(Picbuf1.Refresh());
            RT_SKIP(player.MciFileName = start_video());
            std::string opened;
            RT_SKIP(opened = player.MciFileName);
            if (opened.empty()) {
                MESSAGE_OK(
                    "Unable to play video. This may be a memory problem, or perhaps Video for Windows has "
                    "not been "
                    "correctly installed. If in doubt, reinstall this program.",
                    16, ProgramTitle);
            } else {
                close_music_if_playing();
                RT_SKIP(player.Move((static_cast<float>(scale_width()) - player.Width) / 2,
                                    (static_cast<float>(scale_height()) - player.Height) / 2));
                RT_SKIP(player.ZOrder(0));
                RT_SKIP(player.MciCommand = "play fullscreen");
                RT_SKIP(Timer2.Enabled = true);
            }
        }
        shell::set_pointer(forms::vbDefault);
        return;
    }
    chapter_form& m = chapter();
    if (!m.panel3d5.Visible) {
        RT_SKIP(player.Visible = false);
        RT_SKIP(player.MciCommand = "close");
        IntroChoice = Index == 4 ? 3 : 0;
    } else {
        RT_SKIP(player.Visible = false);
        if (!m.tcontents.Visible) RT_SKIP(m.background.MciCommand = "close");
        if (Index == 4) IntroChoice = 3;
    }
    enter_main_window();
    RT_SKIP(m.ZOrder(0));
    shell::set_pointer(forms::vbDefault);
    unload();
}

void intro_form::Timer2_Timer() {
    std::string file;
    RT_SKIP(file = player.MciFileName);
    if (file.empty()) {
        RT_SKIP(Timer2.Enabled = false);
        return;
    }
    if (player.MciMode.get() == "stopped") {
        PicBuf1_Click();
        RT_SKIP(Timer2.Enabled = false);
    }
}

void intro_form::PicBuf1_Click() {
    RT_SKIP(player.Visible = false);
    RT_SKIP(player.MciCommand = "close");
}

void intro_form::Form_KeyPress(int16_t& KeyAscii) {
    chapter_form& m = chapter();
    if (KeyAscii == 27 && m.panel3d5.Visible) {
        if (player.Visible) {
            RT_SKIP(player.MciCommand = "stop");
            return;
        }
        enter_main_window();
        if (!m.tcontents.Visible) {
            RT_SKIP(m.background.MciFileName = "");
            RT_SKIP(m.background.MciCommand = "close");
        }
        unload();
        return;
    }
    std::string file;
    RT_SKIP(file = player.MciFileName);
    if (!file.empty()) {
        RT_SKIP(player.Visible = false);
        RT_SKIP(player.MciCommand = "close");
        user::do_events();
        RT_SKIP(Picbuf1.Refresh());
        return;
    }
    RT_SKIP(player.Visible = false);
    RT_SKIP(player.MciCommand = "stop");
    RT_SKIP(player.MciCommand = "close");
    IntroChoice = 0;
    enter_main_window();
    unload();
}

void intro_form::Form_Unload(int16_t&) {
    IntroClosed = 1;
    RT_SKIP(Timer2.Enabled = false);
}

void OPEN_TITLE_SCREEN() {
    IntroClosed = 0;
    RT_SKIP(intro().load());
    // A title picture that could not be loaded: the screen is gone at once and the main
    // window comes up as usual.
    auto* f = forms::form_instance<intro_form>();
    if (IntroClosed == 0 && (!f || !f->loaded())) {
        forms::release<intro_form>();
        enter_main_window();
        if (auto* s = forms::form_instance<shell::startup_form>(); s && s->loaded()) RT_SKIP(s->unload());
    }
}
