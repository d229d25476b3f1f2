// The movie speed and movie size dialogs and their commands.
#include "media/movie_dialogs.h"

#include <string>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/media_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "shell/dialog_design.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using forms::Screen;

namespace {

// The speed box's text as the run time converts it to a 16-bit integer: false when it is
// not a number or lies outside the range.
bool converted(const std::string& text, int16_t& value) {
    if (!rt::IsNumeric(text)) return false;
    return RT_SKIP(value = rt::CInt(std::string_view(text)));
}

void design_button(forms::SSCommand& b, const char* caption, float left, float top) {
    b.Move(left, top, 1230, 420);
    b.Caption = caption;
    b.set_font({"Arial", 8.25f, true});
}

// A text on the blue panel (white), or on the dialog's own background (black).
void design_text(forms::Label& l, const char* caption, float left, float top, bool bold,
                 bool on_panel = true) {
    l.Move(left, top);
    l.AutoSize = true;
    l.BackStyle = 0;
    l.ForeColor = on_panel ? 0x00FFFFFF : 0;
    l.set_font({"Arial", 8.25f, bold});
    l.Caption = caption;
}

void dress_dialog(shell::DialogFrameForm& f, forms::SSCommand& ok, forms::SSCommand& cancel,
                  const char* heading) {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(f.Move((Screen.Width - f.Width) / 2, (Screen.Height - f.Height) / 2));
    RT_SKIP(f.Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(cancel.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(ok.Picture = cancel.Picture.get());
    RT_SKIP(DRAW_DIALOG_HEADING(f.aheading, heading, nullptr, f, -1));
    // The panels and buttons stand in the middle of the dialog, inside its border.
    RT_SKIP(shell::centre_controls(f, f.aheading));
}

}  // namespace

// ---- Movie speed --------------------------------------------------------------------------------

void slowmo_form::design() {
    shell::design_dialog(*this, 3540, 2325);
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Set Movie Speed:", 405, 150, 645, 3225, 1005);
    design_text(Label1, "Play movie at", 330, 840, false);
    Text1.Move(1350, 810, 600, 330);
    Text1.set_font({"Arial", 8.25f, true});
    design_text(Label2, "% of real speed.", 2025, 840, false);
    Check3D1.Move(330, 1245, 195, 210);
    design_text(Label3, "Use this setting for all movies", 570, 1245, false);
    design_button(OK, "OK", 480, 1785);
    design_button(command2, "Cancel", 1770, 1785);
    command2.Cancel = true;  // Escape
    shell::hide_until_revealed(*this, Timer1);
    Timer1.Tick = [this] { Timer1_Timer(); };
    Text1.Change = [this] { Text1_Change(); };
    Label3.Click = [this] { Label3_Click(); };
    OK.Click = [this] { OK_click(); };
    command2.Click = [this] { Command2_Click(); };
}

void slowmo_form::Form_Load() {
    dress_dialog(*this, OK, command2, "Slow Motion");
    int16_t speed = 1000;
    RT_SKIP(speed = chapter().picture7.MciSpeed);
    RT_SKIP(Text1.Text = std::to_string(rt::CInt(speed / 10.0)));
    RT_SKIP(Text1.SelStart = 0);
    RT_SKIP(Text1.SelLength = static_cast<int32_t>(Text1.Text.get().size()));
    if (VideoSpeed != 1000) RT_SKIP(Check3D1.Value = true);
    shell::set_pointer(forms::vbDefault);
}

void slowmo_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Label1, &Text1, &Label2, &Check3D1, &Label3, &OK})
        REVEAL_CONTROL(*c);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
}

void slowmo_form::Text1_Change() {
    int16_t value = 0;
    if (!converted(Text1.Text, value) || value < 10 || value > 1000) return;
    services::MediaWindow& film = chapter().picture7;
    if (film.MciMode.get() == "playing") RT_SKIP(film.MciSpeed = static_cast<int16_t>(value * 10));
}

void slowmo_form::Label3_Click() {
    RT_SKIP(Check3D1.Value = !Check3D1.Value);
}

void slowmo_form::OK_click() {
    int16_t value = 0;
    if (!converted(Text1.Text, value) || value < 10 || value > 1000) {
        MESSAGE_OK("Invalid percentage entered. Please insert a figure between 10 and 1000.", 0,
                   ProgramTitle);
        RT_SKIP(Text1.SelStart = 0);
        RT_SKIP(Text1.SelLength = static_cast<int32_t>(Text1.Text.get().size()));
        RT_SKIP(Text1.SetFocus());
        return;
    }
    RT_SKIP(chapter().picture7.MciSpeed = static_cast<int16_t>(value * 10));
    VideoSpeed = Check3D1.Value ? static_cast<int16_t>(value * 10) : 1000;
    unload();
}

void slowmo_form::Command2_Click() {
    unload();
}

void SHOW_MOVIE_SPEED_DIALOG() {
    RT_SKIP(slowmo().Show(forms::vbModal));
    forms::release<slowmo_form>();
}

// ---- Movie size ----------------------------------------------------------------------------------

void vidsize_form::design() {
    shell::design_dialog(*this, 3570, 3345);
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Set Movie Size:", 405, 165, 645, 3225, 705);
    Combo1.Move(390, 855, 2775, 315);
    Combo1.Style = 2;
    Combo1.set_font({"MS Sans Serif", 8.25f, false});
    design_text(Label3, "Tip:", 180, 1440, true, false);
    Label4.Move(390, 1860, 2850, 720);
    Label4.BackStyle = 0;
    Label4.WordWrap = true;
    Label4.ForeColor = 0x00FFFFFF;
    Label4.set_font({"Arial", 8.25f, true});
    Label4.Caption =
        "Did you know that you can play a movie at full screen size using the 'Enlarge' button under the "
        "movie?";
    design_button(OK, "OK", 495, 2790);
    design_button(command2, "Cancel", 1785, 2790);
    command2.Cancel = true;  // Escape
    shell::hide_until_revealed(*this, Timer1);
    Timer1.Tick = [this] { Timer1_Timer(); };
    OK.Click = [this] { OK_click(); };
    command2.Click = [this] { Command2_Click(); };
}

void vidsize_form::Form_Load() {
    // The tip's frames: the second element of each frame line.
    RT_SKIP({
        if (!frame1.exists(1)) {
            frame1.Load(1);
            frame2.Load(1);
        }
        frame1(1).Move(165, 1680, 3225, 990);
        frame2(1).Move(180, 1695, 3225, 990);
        frame1(1).Visible = false;
        frame2(1).Visible = false;
        Label4.ZOrder(0);  // the tip lies on its frame
    });
    dress_dialog(*this, OK, command2, "Movie Size");
    for (const char* text :
         {"Play Movies at Normal Size", "Play Movies at Smaller Size", "Play Movies at Larger Size"})
        RT_SKIP(Combo1.AddItem(text));
    RT_SKIP(Combo1.ListIndex = MovieSize);
    shell::set_pointer(forms::vbDefault);
}

void vidsize_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(Combo1);
    REVEAL_CONTROL(Label3);
    RT_SKIP(REVEAL_FRAME(frame1(1)));
    RT_SKIP(frame2(1).BorderColor = 0xC0C0C0);
    RT_SKIP(REVEAL_CONTROL(frame2(1)));
    REVEAL_CONTROL(Label4);
    REVEAL_CONTROL(OK);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
}

void vidsize_form::OK_click() {
    RT_SKIP(MovieSize = static_cast<int16_t>(Combo1.ListIndex.get()));
    unload();
}

void vidsize_form::Command2_Click() {
    unload();
}

void SET_MOVIE_SIZE() {
    chapter_form& m = chapter();
    const int16_t before = MovieSize;
    RT_SKIP(vidsize().Show(forms::vbModal));
    forms::release<vidsize_form>();
    if (MovieSize != before) {
        const float p = px();
        RT_SKIP(m.shape1.Visible = false);
        RT_SKIP(m.picture7.Visible = false);
        RT_SKIP(m.picbar.Visible = false);
        // The same film again, at its start and not playing.
        services::MediaWindow& film = m.picture7;
        RT_SKIP(film.MciPosition = 0);
        std::string name;
        RT_SKIP(name = film.MciFileName);
        RT_SKIP(film.MciFitMovie = false);
        RT_SKIP(film.MciFitWindow = true);
        RT_SKIP(film.MciCommand = "close");
        RT_SKIP(film.MciFileName = name);
        media::apply_movie_size(film, MovieSize);
        RT_SKIP(film.set_property(19, true));
        float W = 0, H = 0, T = 0, A = 0;
        RT_SKIP(W = film.Width);
        RT_SKIP(H = film.Height);
        RT_SKIP(T = m.picbar.Height + H - p);
        RT_SKIP(A = m.aheading.Height + m.sound.Height + m.panel3d5.Height);
        RT_SKIP({
            double left = 0, top = 0;
            if (media::film_without_text_beside()) {
                left = (m.scale_width() - W) / 2.0;
                top = (m.scale_height() - A - (T + p)) / 2.0 + A;
            } else {
                left = ((textarea().Left - m.Left) - W) / 2.0;
                top = (m.Height - A - T) / 2.0 + A;
                if (left < 2 * p) left = 4 * p;
                if (top < 2 * p) top = 4 * p;
            }
            film.Move(static_cast<float>(left), static_cast<float>(top));
        });
        RT_SKIP(film.Left = media::align_movie_left(film.Left));
        RT_SKIP(m.shape1.ZOrder(1));
        RT_SKIP(m.shape1.Move(film.Left + 4 * p, film.Top + 4 * p, W, T));
        RT_SKIP(film.Visible = true);
        RT_SKIP(film.Refresh());
        RT_SKIP(m.picbar.Move(film.Left, film.Top + film.Height - p, film.Width));
        RT_SKIP(m.picbar.Visible = true);
        RT_SKIP(m.shape1.ZOrder(1));
        RT_SKIP(film.Refresh());
        RT_SKIP(m.picbar.Refresh());
        RT_SKIP(m.shape1.Visible = true);
    }
    std::string caption;
    RT_SKIP(caption = MediaItems(MediaIndex, 2));
    for (const char* code : {"\\I", "\\i", "\\B", "\\b"}) caption = REPLACE_ALL(caption, code, "");
    for (const char* code : {"\\H", "\\h"}) {
        const int32_t at = rt::InStr(caption, code);
        if (at > 0) caption = rt::Left(caption, at - 1);
    }
    RELOAD_PICTURE_BAR();
    DRAW_CAPTION_STRIP(caption);
}
