// STAND-IN until pictures and media are built (replaced by the media players): the main
// window's media procedures do the least that the shell relies on. PLAY_OR_PAUSE_MEDIA closes the background
// music and stops a playing page sound; the movie channel only empties its caption; the picture and movie
// commands of the menus are only noted; the playback share's slide show, full-screen film and movie window
// are only noted or absent.
#include "media/media_standin.h"

#include <string>
#include <vector>

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "shell/shell_state.h"

void chapter_form::PLAY_OR_PAUSE_MEDIA() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    RT_SKIP(background.MciCommand = "close");
    RT_SKIP(background.MciFileName = "");
    if (picture7a.MciMode.get() == "playing") RT_SKIP(picture7a.MciCommand = "stop");
    BusyFlag = 0;
}

void chapter_form::Label4_Change() {
    if (Label4.Caption == "") return;
    RT_SKIP(Label4.Caption = "");
}

namespace media {
std::vector<std::string>& standin_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace media
void SHOW_MOVIE_SPEED_DIALOG() {
    media::standin_calls().push_back("SHOW_MOVIE_SPEED_DIALOG");
}
void SET_MOVIE_SIZE() {
    media::standin_calls().push_back("SET_MOVIE_SIZE");
}

bool movie_window_visible() {
    return false;
}
float movie_window_width() {
    return 0;
}
void RUN_OR_STOP_SLIDE_SHOW() {
    media::standin_calls().push_back("RUN_OR_STOP_SLIDE_SHOW");
}
void PLAY_PAGE_FILM_FULL_SCREEN() {
    media::standin_calls().push_back("PLAY_PAGE_FILM_FULL_SCREEN");
}
