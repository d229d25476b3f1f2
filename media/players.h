// The page's sound and movie: the players of the main window, the movie loader, the
// movie speed and size commands, the picture slide show and the full-screen film.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/media_window.h"
#include "platform/user/user.h"

namespace media {

// A media file name from content is used only when it names a file inside its folder: no
// "..", no drive, no leading separator, no wildcard. Anything else counts as missing.
bool safe_media_name(const std::string& name);
// FILE_EXISTS for folder & name, false for a name that is not safe.
bool media_file_exists(const std::string& folder, const std::string& name);
// The last three characters of a file name, lower-cased ("avi", "wav", "mid").
std::string media_kind(const std::string& file);

// The play/pause button's faces: a triangle (play) or two bars (pause), 16 x 16.
HBITMAP play_pause_face(bool pause);
// The sound's position marker on the info strip (24 pixels high, or 22 on screens of 640
// pixels and less): two small pointers at the strip's edges, clear between them.
HICON sound_indicator_face(bool small_screen);

// The movie window's size for a movie-size choice, in twips: false for a choice the table
// does not know (the window keeps its size). Also gives the two fit switches.
struct MovieWindowSize {
    float width = 0, height = 0;
    bool fit_window = false, fit_movie = true;
};
bool movie_window_size(int16_t movie_size, MovieWindowSize& out);
// Writes the choice's fit switches (window, then film) and moves the window to 0, 0 at its
// size; a choice the table does not know leaves the window alone.
void apply_movie_size(services::MediaWindow& film, int16_t movie_size);
// True when the movie window is centred in the main window (the page's text is not
// beside it: a whole-window page, the text hidden, or a documentary without the text).
bool film_without_text_beside();
// A left edge (twips) put on the 4-pixel grid: whole pixels (halves to even) / 4 * 4 - 1.
float align_movie_left(float left_twips);
// A film opened at its own size that is narrower than the picture toolbar under it needs
// gets a window that wide, the film at its size in the middle, so that the toolbar's
// buttons and picture counter all show.
void widen_for_picture_bar(services::MediaWindow& film);

// Milliseconds from `start` to `now` on the 32-bit tick, across its wrap (negative when
// `now` lies before `start`).
int32_t ticks_between(int32_t start, int32_t now);

}  // namespace media

// Plays the current page's sound in chapter.picture7a (sound folder, else program folder),
// resuming where it stopped, from the start when it stood at its end.
void PLAY_PAGE_SOUND();
// "Set Movie Speed..." and "Set Movie Size..." of the movie menu.
void SHOW_MOVIE_SPEED_DIALOG();
void SET_MOVIE_SIZE();
// The movie window as the picture bar sees it.
bool movie_window_visible();
float movie_window_width();
// The picture bar's Slide Show button: asks for the duration and starts, or stops.
void RUN_OR_STOP_SLIDE_SHOW();
// The picture bar's Enlarge on a film: the film played over the whole screen.
void PLAY_PAGE_FILM_FULL_SCREEN();
