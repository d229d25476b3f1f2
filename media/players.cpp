// The main window's players: the page sound and its play/pause button, the movie replay,
// the background music's loop, the pause and resume on leaving and regaining the focus,
// and the movie window's press.
#include "media/players.h"

#include <cmath>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "media/media_state.h"
#include "menus/menu_tree.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/search_state.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace {

bool playing(const services::MediaWindow& w) {
    bool on = false;
    RT_SKIP(on = w.MciMode.get() == "playing");
    return on;
}

}  // namespace

namespace media {

bool safe_media_name(const std::string& name) {
    if (name.empty()) return false;
    if (name.front() == '\\' || name.front() == '/') return false;
    if (name.find(':') != std::string::npos) return false;
    if (name.find_first_of("*?\"<>|") != std::string::npos) return false;
    // No step out of the folder: ".." as a whole part of the path.
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            if (part == "..") return false;
            part.clear();
        } else {
            part += name[i];
        }
    }
    return true;
}

bool media_file_exists(const std::string& folder, const std::string& name) {
    if (!safe_media_name(name)) return false;
    bool found = false;
    RT_SKIP(found = FILE_EXISTS(folder + name));
    return found;
}

std::string media_kind(const std::string& file) {
    return rt::LCase(rt::Right(file, 3));
}

namespace {

HBITMAP draw_face(bool pause) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, image);
    RECT all{0, 0, 16, 16};
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &all, face);
    DeleteObject(face);
    HBRUSH ink = CreateSolidBrush(pause ? RGB(128, 0, 0) : RGB(0, 128, 0));
    HGDIOBJ old_brush = SelectObject(dc, ink);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (pause) {
        Rectangle(dc, 4, 3, 7, 13);
        Rectangle(dc, 9, 3, 12, 13);
    } else {
        const POINT triangle[3] = {{5, 3}, {5, 12}, {12, 8}};
        Polygon(dc, triangle, 3);
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(ink);
    SelectObject(dc, old);
    DeleteDC(dc);
    return image;
}

// The sound's position marker: a small pointer at the top edge of an info strip `strip`
// pixels high and one at its bottom edge, clear between them, so that the strip's heading
// shows through as the marker passes. The picture starts 4 pixels above the strip (the
// marker's Top) and ends 4 pixels below it.
HICON draw_indicator(int strip) {
    constexpr int w = 11, above = 4, tip = 5;
    const int h = strip + 2 * above;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateCompatibleBitmap(dc, w, h), colour = CreateCompatibleBitmap(dc, w, h);
    const RECT all{0, 0, w, h};
    const POINT down[3] = {{0, above}, {w - 1, above}, {w / 2, above + tip - 1}};
    const POINT up[3] = {{0, above + strip - 1}, {w - 1, above + strip - 1}, {w / 2, above + strip - tip}};
    // The mask is white (clear) but for the two pointers; the colour image is black (no
    // change) but for them.
    for (HBITMAP image : {mask, colour}) {
        const bool is_mask = image == mask;
        HGDIOBJ old = SelectObject(dc, image);
        HBRUSH ground = CreateSolidBrush(is_mask ? RGB(255, 255, 255) : RGB(0, 0, 0));
        FillRect(dc, &all, ground);
        DeleteObject(ground);
        HBRUSH ink = CreateSolidBrush(is_mask ? RGB(0, 0, 0) : RGB(255, 220, 64));
        HPEN edge = CreatePen(PS_SOLID, 1, is_mask ? RGB(0, 0, 0) : RGB(128, 0, 0));
        HGDIOBJ old_brush = SelectObject(dc, ink), old_pen = SelectObject(dc, edge);
        Polygon(dc, down, 3);
        Polygon(dc, up, 3);
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(edge);
        DeleteObject(ink);
        SelectObject(dc, old);
    }
    DeleteDC(dc);
    ICONINFO info;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace

// Drawn once and kept for the life of the program, as the button's pictures are.
HBITMAP play_pause_face(bool pause) {
    static HBITMAP play = draw_face(false), pause_face = draw_face(true);
    return pause ? pause_face : play;
}

HICON sound_indicator_face(bool small_screen) {
    static HICON wide = draw_indicator(24), small = draw_indicator(22);
    return small_screen ? small : wide;
}

int32_t ticks_between(int32_t start, int32_t now) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(start));
}

}  // namespace media

// ---- The page sound ---------------------------------------------------------------------------

void PLAY_PAGE_SOUND() {
    chapter_form& m = chapter();
    const std::string in_sounds = SoundDir + MediaFile, in_program = AppPath + "\\" + MediaFile;
    std::string open;
    RT_SKIP(open = m.picture7a.MciFileName);
    if (open.empty() || (open != in_sounds && open != in_program)) {
        if (media::media_file_exists(SoundDir, MediaFile)) {
            RT_SKIP(m.picture7a.MciFileName = in_sounds);
        } else if (media::media_file_exists(AppPath + "\\", MediaFile)) {
            RT_SKIP(m.picture7a.MciFileName = in_program);
        } else {
            shell::set_pointer(forms::vbDefault);
            MESSAGE_OK(
                "The sound file " + SoundDir + MediaFile + " was not located, and could not be loaded.", 64,
                ProgramTitle);
            return;
        }
    }
    // The first step that fails ends the routine.
    RT_SKIP({
        if (m.picture7a.MciPosition == m.picture7a.MciLength) {
            m.vidbut2.Left = m.playpausebut.Width - 6 * px();
            m.Shape2.Width = px();
            m.picture7a.MciPosition = m.picture7a.MciStart;
        }
        m.picture7a.MciCommand = "Play";
        m.playpausebut.Picture = m.pause.Picture.get();
        m.panel3d5.Visible = true;
        m.Timer3.Interval = 400;
        m.Timer3.Enabled = true;
    });
}

void chapter_form::TOGGLE_PAGE_SOUND() {
    const std::string kind = media::media_kind(MediaFile);
    if (kind == "avi") {
        if (media::media_file_exists(MovieDir, MediaFile) ||
            media::media_file_exists(AppPath + "\\", MediaFile))
            START_PAGE_VIDEO();
        return;
    }
    if (kind != "wav" && kind != "mid") return;
    const bool in_sounds = media::media_file_exists(SoundDir, MediaFile);
    const bool in_program = !in_sounds && media::media_file_exists(AppPath + "\\", MediaFile);
    if (!in_sounds && !in_program) {
        // A sound in neither folder is not shown as playing: the button shows Play, and the
        // player says that the file was not located.
        RT_SKIP(Timer3.Enabled = false);
        RT_SKIP(playpausebut.Picture = play.Picture.get());
        PLAY_PAGE_SOUND();
        return;
    }
    if (playing(picture7a)) {
        RT_SKIP(picture7a.MciCommand = "stop");
        RT_SKIP(playpausebut.Picture = play.Picture.get());
        RT_SKIP(Timer3.Enabled = false);
        return;
    }
    PLAY_PAGE_SOUND();
    if (in_program) shell::set_pointer(forms::vbDefault);
}

void chapter_form::REPLAY_MOVIE() {
    BusyFlag = -1;
    RT_SKIP(Timer3.Interval = 800);
    RT_SKIP(Timer3.Enabled = true);
    RT_SKIP(if (picture7.MciPosition > picture7.MciLength - 2) picture7.MciPosition = 0);
    RT_SKIP(picture7.MciCommand = "play");
}

void chapter_form::PLAY_OR_PAUSE_MEDIA() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    HIDE_TOOLTIP();
    shell::set_pointer(forms::vbHourglass);
    std::string music;
    RT_SKIP(music = background.MciFileName);
    if (!music.empty()) {
        RT_SKIP(background.MciCommand = "close");
        RT_SKIP(background.MciFileName = "");
    }
    bool movie_shown = false;
    RT_SKIP(movie_shown = picture7.Visible && picture7.MciFileName.get() == MovieDir + MediaFile);
    if (movie_shown) {
        std::string mode;
        RT_SKIP(mode = picture7.MciMode);
        if (mode == "stopped") REPLAY_MOVIE();
    } else {
        TOGGLE_PAGE_SOUND();
    }
    BusyFlag = 0;
    shell::set_pointer(forms::vbDefault);  // never left with the hourglass
}

void chapter_form::playpausebut_Click() {
    if (Timer3.Enabled) {
        RT_SKIP(playpausebut.Picture = play.Picture.get());
        TourRunning = 0;
        SlideShowRunning = 0;
    } else {
        RT_SKIP(playpausebut.Picture = pause.Picture.get());
    }
    PLAY_OR_PAUSE_MEDIA();
    if (Timer2.Enabled) {
        int16_t escape = 27;
        RT_SKIP(Form_KeyPress(escape));
    }
    shell::set_pointer(forms::vbDefault);
}

// ---- The movie window's events --------------------------------------------------------------

void chapter_form::picture7_MouseDown(int16_t, int16_t, float X, float Y) {
    if (ProjectMode == -1) {
        slide_show_form& s = slide_show();
        if (PageTitle != "!!Project") {
            int32_t at = -1, count = 0;
            RT_SKIP(at = s.found_list.ListIndex);
            RT_SKIP(count = s.found_list.ListCount);
            if (at < count - 1) {
                RT_SKIP(s.found_list.ListIndex = at + 1);
            } else if (LoopDocumentary == -1) {
                RT_SKIP(s.found_list.ListIndex = 0);
            } else {
                int16_t escape = 27;
                RT_SKIP(Form_KeyPress(escape));
            }
        } else {
            RT_SKIP({
                const int32_t at = s.found_list.ListIndex;
                RequestedMediaIndex = static_cast<int16_t>(static_cast<int32_t>(s.found_list.ItemData(at)));
                std::string title = s.found_list.List(at);
                GOTO_TOPIC(title, 0);
            });
        }
        return;
    }
    ChapterMenuForSearch = 0;
    float x = X, y = Y;
    RT_SKIP(x = picture7.Left + X);
    RT_SKIP(y = picture7.Top + Y);
    ShowMenu(menus::menu_key(13), x, y);
}

void chapter_form::picture7_ModeChange(const std::string&) {}
void chapter_form::picture7_SizeChange() {}

// ---- The background music and the focus -------------------------------------------------------

void chapter_form::background_PositionChange(int32_t position) {
    std::string file;
    int32_t length = 0;
    if (!RT_SKIP(file = background.MciFileName) || file.empty()) return;
    if (!RT_SKIP(length = background.MciLength)) return;
    if (file != AppPath + "\\menu.wav" && position >= length) RT_SKIP(background.MciCommand = "play From 0");
}

void chapter_form::CSForm1_AppDeactivate() {
    RT_SKIP(Timer1.Enabled = false);
    if (playing(background)) {
        RT_SKIP(background.MciCommand = "stop");
        RT_SKIP(background.MciCommand = "close");
    }
    if (rt::Right(MediaFile, 3) == "mov") {
        RT_SKIP(picture7a.MciPosition = picture7a.MciStart);
        RT_SKIP(Shape2.Width = px());
    }
    // Sounds stop whatever the case of their file name.
    const std::string kind = media::media_kind(MediaFile);
    if (kind == "wav" || kind == "mid") {
        RT_SKIP(Timer3.Enabled = false);
        RT_SKIP(picture7a.MciCommand = "stop");
        RT_SKIP(playpausebut.Picture = play.Picture.get());
    }
    if (picture7.Visible) {
        if (playing(picture7)) RT_SKIP(picture7.MciCommand = "stop");
        RT_SKIP(picture7.MciPosition = 0);
    }
}

void chapter_form::CSForm1_AppActivate() {
    RT_SKIP({
        HDC dc = GetDC(nullptr);
        const int bits = GetDeviceCaps(dc, BITSPIXEL), planes = GetDeviceCaps(dc, PLANES);
        ReleaseDC(nullptr, dc);
        const double colours = std::pow(std::pow(2.0, bits), planes);
        ColorCount = rt::Long(colours > 2147483647.0 ? 0 : static_cast<int32_t>(colours));
    });
    if (ColorCount == 0) ColorCount = 1000;
    if (!sound.Visible) return;
    if (ColorCount == 256) {
        RT_SKIP(forqt.FileName = AppPath + "\\indeo.bmp");
        RT_SKIP(forqt.ImageFormat = 0);
        RT_SKIP(forqt.Load());
        RT_SKIP(forqt.SetScreenPal());
        RT_SKIP(forqt.Clear());
        RT_SKIP(Refresh());
        for (forms::Control* c : std::initializer_list<forms::Control*>{&aheading, &sound, &panel3d5,
                                                                        &tcontents, &picbuf1, &Picbuf2})
            RT_SKIP(c->Refresh());
        RT_SKIP(Refresh());
        RT_SKIP(picture7.Refresh());
        RT_SKIP(picbar.Refresh());
        if (auto* t = forms::form_instance<textarea_form>(); t && t->loaded()) {
            RT_SKIP(t->Refresh());
            RT_SKIP(t->aheading.Refresh());
        }
    }
    if (tcontents.Visible && BackgroundSound != 0 && !panel3d5.Visible) {
        if (FILE_EXISTS(AppPath + "\\rept1.wav")) RT_SKIP(background.MciFileName = AppPath + "\\rept1.wav");
        RT_SKIP(background.MciCommand = "play");
    }
    BusyFlag = 0;
}

// ---- The picture bar's film commands --------------------------------------------------------

bool movie_window_visible() {
    bool shown = false;
    RT_SKIP(shown = chapter().picture7.Visible);
    return shown;
}

float movie_window_width() {
    float w = 0;
    RT_SKIP(w = chapter().picture7.Width);
    return w;
}

void PLAY_PAGE_FILM_FULL_SCREEN() {
    services::MediaWindow& film = chapter().picture7;
    RT_SKIP(film.MciCommand = "stop");
    RT_SKIP(if (film.MciPosition == film.MciEnd) film.MciPosition = film.MciStart);
    RT_SKIP(film.MciCommand = "play fullscreen");
}
