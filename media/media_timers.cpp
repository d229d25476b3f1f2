// The main window's slide-show timer (Timer2), its media timer (Timer3) with the sound's
// progress bar and the documentary's page ends, the documentary step, and the picture
// bar's Slide Show command with its duration dialog.
#include <algorithm>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/media_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"

namespace {

std::string mode_of(const services::MediaWindow& w) {
    std::string mode;
    RT_SKIP(mode = w.MciMode);
    return mode;
}

std::string file_of(const services::MediaWindow& w) {
    std::string file;
    RT_SKIP(file = w.MciFileName);
    return file;
}

// A medium has ended when its position is at or past its length.
bool at_end(const services::MediaWindow& w) {
    bool ended = false;
    RT_SKIP(ended = w.MciPosition >= w.MciLength);
    return ended;
}

int32_t now_tick() {
    return static_cast<int32_t>(GetTickCount());
}

// The project list steps on with the stepper's flag raised, so that the list's click
// handler opens the page.
void select_project_entry(int32_t index) {
    SlideShowRunning = 1;
    RT_SKIP(slide_show().found_list.ListIndex = index);
    SlideShowRunning = 0;
}

void escape_key() {
    int16_t escape = 27;
    RT_SKIP(chapter().Form_KeyPress(escape));
}

}  // namespace

// ---- The picture slide show ---------------------------------------------------------------------

void chapter_form::Timer2_Timer() {
    if (!file_of(picture7).empty()) {
        if (mode_of(picture7) != "stopped") return;
        if (!at_end(picture7)) {
            RT_SKIP(picture7.MciCommand = "play");
            return;
        }
    } else if (!file_of(picture7a).empty()) {
        if (mode_of(picture7a) != "stopped") return;
        if (!at_end(picture7a)) {
            RT_SKIP(picture7a.MciCommand = "play");
            RT_SKIP(playpausebut.Picture = pause.Picture.get());
            RT_SKIP(Timer3.Enabled = true);
            return;
        }
    }
    PressedButton = "nextpic";
    RT_SKIP(picbar.SelectLeft = static_cast<int16_t>(ScreenWidthPixels));
    picbar_mouseup(1, 0, 1, 1);
    if (!file_of(picture7).empty()) RT_SKIP(picture7.MciCommand = "play");
    if (!file_of(picture7a).empty()) RT_SKIP(picture7a.MciCommand = "play");
}

namespace {

// The documentary dialog, reduced to the slide show's duration.
void ask_duration() {
    slideshows_form& d = slideshows();
    RT_SKIP(d.load());
    for (forms::Control* c : std::initializer_list<forms::Control*>{&d.Label6, &d.frame1(0), &d.frame2(0),
                                                                    &d.Label3, &d.Label7, &d.Check3D3})
        RT_SKIP(c->Tag = shell::word(shell::RevealMark::invisible));
    float shrink = 0;
    RT_SKIP(shrink = d.frame1(0).Height + d.Label6.Height + 8 * px());
    RT_SKIP(d.Height = d.Height - shrink);
    RT_SKIP(d.Command1.Top = d.Command1.Top - shrink);
    RT_SKIP(d.Command2.Top = d.Command2.Top - shrink);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&d.Check3D1, &d.Check3D2, &d.Label2, &d.Label5})
        RT_SKIP(c->Tag = shell::word(shell::RevealMark::invisible));
    RT_SKIP(DRAW_DIALOG_HEADING(d.aheading, "Slide Show", nullptr, d, -1));
    std::string text = d.Label4.Caption;
    text = REPLACE_ALL(text, "in Documentary mode", "a slide show");
    text = REPLACE_ALL(text, "page", "picture");
    text = REPLACE_ALL(text, "sound or video on that picture",
                       "sound accompanying that picture, or the video replacing that picture");
    text = REPLACE_ALL(text, "play", "display");
    RT_SKIP(d.Label4.Caption = text);
    // The longer text takes a fourth line: the label grows into the room made below it.
    RT_SKIP(d.Label4.Height = d.Label4.Height + 25 * px());
    RT_SKIP(d.Text1.Top = d.Text1.Top + 25 * px());
    RT_SKIP(d.Label1.Top = d.Label1.Top + 25 * px());
    RT_SKIP(d.Show(forms::vbModal));
    forms::release<slideshows_form>();
}

}  // namespace

void RUN_OR_STOP_SLIDE_SHOW() {
    chapter_form& m = chapter();
    if (MediaCount == 1) {
        MESSAGE_OK("There is only one image on this page - there is no need to run a slideshow!", 0,
                   ProgramTitle);
        BarButtonDown = 0;
        PressedButton.clear();
        return;
    }
    if (BusyFlag == 0) {
        shell::set_pointer(forms::vbHourglass);
        if (m.Timer2.Enabled) {
            RT_SKIP(m.Timer2.Enabled = false);
            RELOAD_PICTURE_BAR();
            DRAW_CAPTION_STRIP("");
            shell::set_pointer(forms::vbDefault);
            MESSAGE_OK("Slide Show Halted by User!", 0, ProgramTitle);
        } else {
            ask_duration();
            if (StepDuration == 0) {
                StepDuration = 5000;
            } else {
                RT_SKIP(m.Timer2.Interval = static_cast<int32_t>(StepDuration));
                MediaIndex = MediaIndex - 1;
                RT_SKIP(m.Timer2.Enabled = true);
                m.Timer2_Timer();
            }
        }
    }
    BarButtonDown = 0;
    PressedButton.clear();
}

// ---- The media timer --------------------------------------------------------------------------

void chapter_form::Timer3_Timer() {
    if (mode_of(picture7a) == "seeking") return;
    const std::string kind = media::media_kind(MediaFile);
    if (kind == "avi") {
        if (TourRunning == 1) {
            if (at_end(picture7)) NEXT_DOCUMENTARY_STEP();
            return;
        }
        // Outside a tour a film's tick changes nothing: the timer rests (an idle program
        // sleeps) until a tour or a page sound sets it going again.
        RT_SKIP(Timer3.Enabled = false);
        return;
    }
    if (kind == "wav" || kind == "mid") {
        int32_t L = 0, P = 0;
        RT_SKIP(L = picture7a.MciLength);
        RT_SKIP(P = picture7a.MciPosition);
        RT_SKIP(vidbut2.Visible = true);
        // At position 0 (or length 0) the division fails and the bar stays as it was.
        if (P != 0 && L != 0)
            RT_SKIP(Shape2.Width = static_cast<float>((panel3d5.Width - 6.0 * px() - playpausebut.Width) /
                                                      (static_cast<double>(L) / P)));
        RT_SKIP({
            if (panel3d5.Width > Shape2.Left + Shape2.Width - px() + vidbut2.Width)
                vidbut2.Left = playpausebut.Width + Shape2.Left + Shape2.Width - 12 * px();
            else
                vidbut2.Left = playpausebut.Width + panel3d5.Width - vidbut2.Width + 6 * px();
        });
        if (P > L - 30) {
            RT_SKIP(picture7a.MciPosition = L);
            if (TourRunning == 1) {
                NEXT_DOCUMENTARY_STEP();
            } else {
                RT_SKIP(picture7a.MciCommand = "stop");
                RT_SKIP(Timer3.Enabled = false);
                RT_SKIP(playpausebut.Picture = play.Picture.get());
                RT_SKIP(vidbut2.Left = panel3d5.Width - vidbut2.Width + 10 * px());
            }
        }
        return;
    }
    if (TourRunning == 0) {
        RT_SKIP(vidbut2.Visible = false);
        RT_SKIP(Timer3.Enabled = false);
        return;
    }
    RT_SKIP(Timer3.Interval = 10);
    if (media::ticks_between(StepStartTick, LastTick) > StepDuration) {
        NEXT_DOCUMENTARY_STEP();
        return;
    }
    LastTick = now_tick();
    const int32_t elapsed = media::ticks_between(StepStartTick, LastTick);
    double full = 0;
    RT_SKIP(full = panel3d5.Width - 6.0 * px());
    double W = 0;
    // Elapsed time 0 or no duration: the division fails and the bar starts empty.
    if (elapsed > 0 && StepDuration != 0) W = full / (static_cast<double>(StepDuration) / elapsed);
    RT_SKIP(Shape2.Width = static_cast<float>(std::min(W, full)));
    RT_SKIP(vidbut2.Visible = true);
    RT_SKIP(vidbut2.Left = Shape2.Left + Shape2.Width - 12 * px());
}

// ---- The documentary step ---------------------------------------------------------------------

void chapter_form::NEXT_DOCUMENTARY_STEP() {
    RT_SKIP(Timer3.Enabled = false);
    RT_SKIP(Label4.Caption = "");
    RT_SKIP(picture7a.MciCommand = "stop");
    RT_SKIP(Shape2.Visible = false);
    RT_SKIP(playpausebut.Visible = false);

    if (!ProjectFile.empty() || ProjectMode != 0) {
        slide_show_form& s = slide_show();
        int32_t at = -1, count = 0;
        RT_SKIP(at = s.found_list.ListIndex);
        RT_SKIP(count = s.found_list.ListCount);
        if (PageTitle != "!!Project") {
            if (ProjectMode == 0) {
                BusyFlag = 0;
                escape_key();
            } else if (at < count - 1) {
                select_project_entry(at + 1);
            } else if (LoopDocumentary == -1) {
                select_project_entry(0);
            } else {
                BusyFlag = 0;
                escape_key();
            }
            return;
        }
        const int32_t entry = at < 0 ? 0 : at;
        ProjectMode = 0;
        RT_SKIP(s.found_list.ListIndex = entry);
        ProjectMode = -1;
        RT_SKIP({
            RequestedMediaIndex = static_cast<int16_t>(static_cast<int32_t>(s.found_list.ItemData(entry)));
            std::string title = s.found_list.List(entry);
            GOTO_TOPIC(title, 0);
        });
        return;
    }

    if (TextVisible == 0) RT_SKIP(maximize.Tag = shell::word(TextButtonTip::show_text));
    if (MediaIndex + 1 < MediaCount) {
        PressedButton = "nextpic";
        RT_SKIP(picbar.SelectLeft = 0);
        RT_SKIP(picbar.SelectTop = 0);
        RT_SKIP(picbar.SelectWidth = 0);
        RT_SKIP(picbar.SelectHeight = 0);
        BusyFlag = 0;
        picbar_mouseup(1, 0, 1, 1);
        StepStartTick = now_tick();
        LastTick = StepStartTick;
        RT_SKIP(Timer3.Enabled = true);
    } else {
        SHOW_PAGE();
    }
}
