// The start video window.
#include "media/vidstart.h"

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "shell/dialog_frame.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace media {

void vidstart_form::design() {
    Caption = "";  // no title bar: the form is its picture and a 1-pixel border
    BorderStyle = forms::vbFixedSingle;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    BackColor = 0;
    set_font({"MS Sans Serif", 8.25f, true});
    Move(0, 0, 6000, 5985);
    picture7.Move(585, 390, 4830, 3630);
    picture7.Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;
    Timer2.Interval = 1;
    Timer2.Enabled = false;
    OK.Move(1185, 5235, 2235, 420);
    OK.Caption = "Skip Introductory Movie";
    OK.set_font({"Arial", 8.25f, true});
    Picbuf1.Move(3420, 4290, 2400, 1440);
    Picbuf1.Visible = false;
    Timer1.Tick = [this] { Timer1_Timer(); };
    Timer2.Tick = [this] { Timer2_Timer(); };
    picture7.ModeChange = [this](std::string mode) { picture7_ModeChange(mode); };
    OK.Click = [this] { OK_click(); };
}

void vidstart_form::Form_Load() {
    const float tpp = static_cast<float>(TwipsPerPixel);
    RT_SKIP(OK.Visible = false);
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Picbuf1.FileName = AppPath + "\\vidback.bmp");
    RT_SKIP(Picbuf1.Load());
    RT_SKIP(Picture = shell::load_picture(AppPath + "\\vidback.bmp"));
    // A missing picture measures 0 x 0: the form is 2 x 2 pixels.
    int16_t w = 0, h = 0;
    RT_SKIP(w = Picbuf1.Xresolution);
    RT_SKIP(h = Picbuf1.Yresolution);
    RT_SKIP(Width = static_cast<float>(rt::Integer(TwipsPerPixel) * rt::Integer(int16_t(w + 2))));
    RT_SKIP(Height = static_cast<float>(rt::Integer(TwipsPerPixel) * rt::Integer(int16_t(h + 2))));
    RT_SKIP(picture7.Left = picture7.Left * tpp / 15);
    RT_SKIP(picture7.Top = picture7.Top * tpp / 15);
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 2));
    RT_SKIP(OK.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(Picbuf1.Clear());
    RT_SKIP(OK.Move((static_cast<float>(scale_width()) - OK.Width) / 2,
                    static_cast<float>(scale_height()) - OK.Height - 16 * tpp));
}

void vidstart_form::Timer1_Timer() {
    // The shown form paints first (its picture and the hourglass), as paints come before
    // timers: opening the video can take a moment.
    user::do_events();
    const float tpp = static_cast<float>(TwipsPerPixel);
    RT_SKIP(picture7.MciFileName = MovieDir + "startupi.avi");
    RT_SKIP(picture7.Width = 320 * tpp);
    RT_SKIP(picture7.Height = 240 * tpp);
    RT_SKIP(picture7.MciPosition = 40);
    RT_SKIP(picture7.MciCommand = "seek");
    // The wait for position 40 is bounded: it ends when the video cannot be opened, when
    // the seek has finished (or reached 40), or after a second.
    const uint32_t start = GetTickCount();
    for (;;) {
        user::do_events();
        std::string file, mode;
        int32_t at = -1;
        RT_SKIP(file = picture7.MciFileName);
        RT_SKIP(at = picture7.MciPosition);
        RT_SKIP(mode = picture7.MciMode);
        if (file.empty() || at == 40 || mode != "seeking" || GetTickCount() - start >= kStartVideoWaitMs)
            break;
    }
    RT_SKIP(picture7.MciPosition = 0);
    RT_SKIP(picture7.MciCommand = "seek");
    RT_SKIP(picture7.Visible = true);
    RT_SKIP(picture7.Refresh());
    RT_SKIP(OK.Visible = true);
    RT_SKIP(OK.Refresh());
    RT_SKIP(picture7.MciCommand = "play");
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(Timer1.Enabled = false);
    // A video that could not be opened, or that has nothing to play, ends as a played one
    // does: the start goes on without waiting for the reader.
    std::string file;
    int32_t length = 0;
    RT_SKIP(file = picture7.MciFileName);
    RT_SKIP(length = picture7.MciLength);
    if (file.empty() || length <= 0) RT_SKIP(Timer2.Enabled = true);
}

// The video has ended when its position is at or past its length, or when the player stops
// playing it (a video it cannot go on decoding) once it has been told to play. The player
// reports its changes a tick late and in order: the "stopped" of the opening arrives after
// "play" was sent, so the player's mode now decides, not the mode reported.
void vidstart_form::picture7_ModeChange(const std::string&) {
    RT_SKIP({
        const bool played = picture7.MciLength > 0 && picture7.MciPosition >= picture7.MciLength;
        const std::string now = picture7.MciMode;
        const bool stopped = !Timer1.Enabled && now != "playing" && now != "seeking";
        if (played || stopped) Timer2.Enabled = true;
    });
}

void vidstart_form::Timer2_Timer() {
    unload();
}

void vidstart_form::OK_click() {
    RT_SKIP(Hide());
    RT_SKIP(picture7.MciCommand = "close");
    RT_SKIP(chapter().SetFocus());
    unload();
}

}  // namespace media
