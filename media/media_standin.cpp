// STAND-IN until pictures and media are built (replaced by the media players): the main
// window's media procedures do the least that the shell relies on. PLAY_OR_PAUSE_MEDIA closes the background
// music and stops a playing page sound; the movie channel only empties its caption; the table box's
// scroll bar redraws the table; the picture and movie commands of the menus are only noted; the playback
// share's slide show, full-screen film and movie window are only noted or absent. The
// documentary timer ends a step when the movie or sound reaches its end or, on other
// pages, when the step's time has run out; the step moves a project on or shows the
// page's next element or the next page.
#include "media/media_standin.h"

#include <string>
#include <vector>

#include "charts/charts.h"

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/media_state.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

void chapter_form::PLAY_OR_PAUSE_MEDIA() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    RT_SKIP(background.MciCommand = "close");
    RT_SKIP(background.MciFileName = "");
    if (picture7a.MciMode.get() == "playing") RT_SKIP(picture7a.MciCommand = "stop");
    BusyFlag = 0;
}

void chapter_form::Timer3_Timer() {
    if (picture7a.MciMode.get() == "seeking") return;
    const std::string e = rt::LCase(rt::Right(MediaFile, 3));
    if (e == "avi") {
        if (TourRunning == 1 && picture7.MciPosition.get() >= picture7.MciLength.get())
            NEXT_DOCUMENTARY_STEP();
        return;
    }
    if (e == "wav" || e == "mid") {
        if (TourRunning == 1 && picture7a.MciPosition.get() > picture7a.MciLength.get() - 30) {
            RT_SKIP(picture7a.MciPosition = picture7a.MciLength.get());
            NEXT_DOCUMENTARY_STEP();
        }
        return;
    }
    if (TourRunning == 0) {
        RT_SKIP(vidbut2.Visible = false);
        Timer3.Enabled = false;
        return;
    }
    Timer3.Interval = 10;
    // Elapsed time, so that a step survives the wrap of the tick count.
    if (projects::step_elapsed(static_cast<uint32_t>(StepStartTick.value()),
                               static_cast<uint32_t>(StepDuration.value()),
                               static_cast<uint32_t>(LastTick.value()))) {
        NEXT_DOCUMENTARY_STEP();
        return;
    }
    LastTick = static_cast<int32_t>(GetTickCount());
}

void chapter_form::NEXT_DOCUMENTARY_STEP() {
    Timer3.Enabled = false;
    RT_SKIP(Label4.Caption = "");
    RT_SKIP(picture7a.MciCommand = "stop");
    RT_SKIP(Shape2.Visible = false);
    RT_SKIP(playpausebut.Visible = false);
    if (!ProjectFile.empty() || ProjectMode != 0) {
        auto& w = slide_show();
        const int32_t count = w.found_list.ListCount;
        if (PageTitle == "!!Project") {
            const int32_t k = w.found_list.ListIndex < 0 ? 0 : w.found_list.ListIndex.get();
            if (k >= count) return;
            ProjectMode = 0;
            w.select_entry(k);
            ProjectMode = -1;
            RequestedMediaIndex = static_cast<int16_t>(static_cast<int32_t>(w.found_list.ItemData(k)));
            std::string title = w.found_list.List(k);
            RT_SKIP(GOTO_TOPIC(title, 0));
        } else if (ProjectMode == -1) {
            if (w.found_list.ListIndex < count - 1) {
                SlideShowRunning = 1;
                w.select_entry(w.found_list.ListIndex + 1);
                SlideShowRunning = 0;
            } else if (LoopDocumentary == -1) {
                SlideShowRunning = 1;
                w.select_entry(0);
                SlideShowRunning = 0;
            } else {
                BusyFlag = 0;
                shell::send_command("esc");
            }
        } else {
            BusyFlag = 0;
            shell::send_command("esc");
        }
        return;
    }
    if (TextVisible == 0) RT_SKIP(maximize.Tag = "Show Text");
    if (MediaIndex + 1 < MediaCount) {
        PressedButton = "nextpic";
        RT_SKIP(picbar_mouseup(1, 0, 0, 0));
        StepStartTick = static_cast<int32_t>(GetTickCount());
        LastTick = StepStartTick;
        Timer3.Enabled = true;
    } else {
        SHOW_PAGE();
    }
}

void chapter_form::Label4_Change() {
    if (Label4.Caption == "") return;
    RT_SKIP(Label4.Caption = "");
}

// The table box's scroll bar: the stored table drawn again from the row it names (not
// while a command runs).
void chapter_form::VScroll1_Change() {
    if (BusyFlag != 0) return;
    int16_t first = 0;
    RT_SKIP(first = VScroll1.Value);
    DRAW_TABLE(first);
}

void chapter_form::VScroll1_Scroll() {
    VScroll1_Change();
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
