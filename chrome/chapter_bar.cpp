// The chapter bar `sound`: fourteen buttons drawn as cells of one bitmap, found from the
// mouse position; pressed cells are copied in from `next_step`, released ones from the clean
// copy `Picbuf3`. Also the Settings command of its first button.
#include <array>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/toolbar.h"
#include "chrome/tooltip.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/options.h"
#include "viewer/viewer_state.h"
#include "windows/goto_page.h"

using forms::Screen;

namespace {

// The control that carries a button's tip and state (button 14: the last one's).
forms::Widget& button_control(chapter_form& m, int k) {
    const std::array<forms::Widget*, 15> controls = {
        &m.sound,      &m.search,       &m.print_topic, &m.edit_text, &m.endd,
        &m.back,       &m.next_step,    &m.return_to,   &m.begin,     &m.maximize,
        &m.play_video, &m.page_options, &m.interactive, &m.thehelp,   &m.thehelp};
    return *controls[static_cast<size_t>(k < 0 ? 0 : (k > 14 ? 14 : k))];
}

// The press buttons 0 to 9: the control whose Enabled the press tests (none: null) and the
// word held in PressedButton.
struct PressButton {
    forms::Widget* test;
    const char* word;
};
PressButton press_button(chapter_form& m, int k) {
    switch (k) {
        case 0:
            return {nullptr, "sound"};
        case 1:
            return {nullptr, "search"};
        case 2:
            return {nullptr, "print"};
        case 3:
            return {&m.edit_text, "addnote"};
        case 4:
            return {nullptr, "createproject"};
        case 5:
            return {&m.back, "back"};
        case 6:
            return {&m.next_step, "next_step"};
        case 7:
            return {&m.return_to, "return_to"};
        case 8:
            return {&m.begin, "edit_text"};
        default:
            return {&m.maximize, "maximize"};
    }
}

// The control whose Enabled a release tests; null for none; `known` false for a word that
// is not the chapter bar's.
forms::Widget* release_test(chapter_form& m, const std::string& word, bool& known) {
    known = true;
    if (word == "sound" || word == "search" || word == "print") return nullptr;
    if (word == "addnote") return &m.edit_text;
    if (word == "createproject") return &m.endd;
    if (word == "back") return &m.back;
    if (word == "next_step") return &m.next_step;
    if (word == "return_to") return &m.return_to;
    if (word == "edit_text") return &m.edit_text;
    if (word == "maximize") return &m.maximize;
    known = false;
    return nullptr;
}

// The button under X (twips); in a gap the tip goes, the bar step ends and -1 comes back.
int button_or_gap(float X, chrome::BarGeometry b) {
    const int k = chrome::bar_button_at(X / static_cast<double>(TwipsPerPixel), b);
    if (k < 0) {
        HIDE_TOOLTIP();
        BarButtonDown = 0;
    }
    return k;
}

void pointer(int16_t shape) {
    shell::set_pointer(shape);
}

// Go To Page: the page picker, then the page it chose.
void go_to_page(chapter_form& m) {
    pointer(forms::vbHourglass);
    BarButtonDown = 0;
    TourRunning = 0;
    DialogChoice.clear();
    bool playing = false;
    RT_SKIP(playing = m.picture7a.MciMode() == "playing");
    if (playing) {
        BusyFlag = 0;
        shell::send_command(shell::Command::pause_media);
        BusyFlag = -1;
    }
    RT_SKIP(pgoto().Show(forms::vbModal));
    forms::release<pgoto_form>();
    if (DialogChoice == "gotopage") {
        RT_SKIP(itemsearch().request(SearchRequest::go_to_page));
        DialogChoice.clear();
    }
    if (!DialogChoice.empty()) {
        HistoryMode = -1;
        pointer(forms::vbHourglass);
        user::do_events();
        RT_SKIP(GOTO_TOPIC("", 0));
    }
    DialogChoice.clear();
}

// Opens a menu of the bar's right end under the bar.
void bar_menu(chapter_form& m, int16_t button, const std::string& key, float x) {
    BarButtonDown = 0;
    if (button > 1) ReleaseCapture();
    pointer(forms::vbDefault);
    HIDE_TOOLTIP();
    ChapterMenuForSearch = 0;
    RT_SKIP(m.ShowMenu(key, x, m.sound.Top + m.sound.Height));
    ReleaseCapture();
}

}  // namespace

void chapter_form::sound_mousemove(int16_t, int16_t, float X, float) {
    if (!PressedButton.empty() || BarButtonDown == -1) return;
    BarButtonDown = -1;
    const chrome::BarGeometry b = chrome::bar_geometry();
    const int k = button_or_gap(X, b);
    if (k < 0) return;
    const int e = k == 0 ? 1 : k <= 4 ? 0 : k <= 8 ? b.g : 2 * b.g;
    int16_t height = 0;
    RT_SKIP(height = sound.Yresolution());
    for (Picbuf* c : {&sound, &Picbuf3, &next_step}) {
        RT_SKIP(c->SelectLeft = static_cast<int16_t>(b.u * k - 1 + e));
        RT_SKIP(c->SelectTop = 0);
        RT_SKIP(c->SelectHeight = height);
        RT_SKIP(c->SelectWidth = static_cast<int16_t>(b.u));
    }
    if (ProjectMode != -1) RT_SKIP(SHOW_BUTTON_TIP(button_control(*this, k)));
    BarButtonDown = 0;
}

void chapter_form::sound_MouseDown(int16_t Button, int16_t, float X, float Y) {
    if (ProjectMode == -1) {
        int16_t escape = 27;
        RT_SKIP(Form_KeyPress(escape));
        return;
    }
    PressedButton.clear();
    BarButtonDown = 0;
    sound_mousemove(0, 0, X, Y);
    if (TourRunning == 1) TourRunning = 0;
    BarButtonDown = -1;
    RT_SKIP(helpbar.Visible = false);
    RT_SKIP(panel3d5.Refresh());
    RT_SKIP(media::stop_slide_show());
    const int k = button_or_gap(X, chrome::bar_geometry());
    if (k < 0) return;
    if (k != 10 && k != 11) HIDE_TOOLTIP();
    const float px = static_cast<float>(TwipsPerPixel);
    if (k <= 9) {
        const PressButton pb = press_button(*this, k);
        bool refused = false;
        RT_SKIP(refused = pb.test && !pb.test->Enabled);
        if (!refused) {
            RT_SKIP(sound.Assign(true, &next_step, true));
            RT_SKIP(sound.SetFocus());
            RT_SKIP(sound.Refresh());
            RT_SKIP(SetCapture(sound.hWnd()));
            PressedButton = pb.word;
        }
    } else if (k == 10) {
        BarButtonDown = 0;
        RT_SKIP(play_video_mousedown(1, 0, 0, 0));
    } else if (k == 11) {
        BarButtonDown = 0;
        RT_SKIP(page_options_mousedown(1, 0, 0, 0));
    } else if (k == 12) {
        bar_menu(*this, Button, "Hide Menu" + std::string(7, ' '),
                 interactive.Left + interactive.Width - 279 * px);
    } else if (k == 13) {
        const float x = TwipsPerPixel == 12 ? sound.Width - 5 * px - 279 * px : Width - 279 * px;
        bar_menu(*this, Button, "Hide Menu" + std::string(8, ' '), x);
    } else {
        BarButtonDown = 0;
    }
    pointer(forms::vbDefault);
}

void chapter_form::sound_MouseUp(int16_t, int16_t, float, float) {
    if (ProjectMode == -1 || PressedButton.empty()) return;
    const std::string word = PressedButton;
    bool known = false;
    forms::Widget* test = release_test(*this, word, known);
    bool refused = !known;
    if (known && test) RT_SKIP(refused = !test->Enabled);
    if (refused) {
        // The cell springs back up and the mouse is let go, so that a refused release
        // leaves neither a pressed look nor a captured mouse.
        if (known) {
            RT_SKIP(sound.Assign(true, &Picbuf3, true));
            RT_SKIP(sound.Refresh());
            ReleaseCapture();
            PressedButton.clear();
            BarButtonDown = 0;
        }
        if (BusyFlag == 0) pointer(forms::vbDefault);
        return;
    }
    RT_SKIP(sound.Assign(true, &Picbuf3, true));
    RT_SKIP(sound.Refresh());
    ReleaseCapture();
    const bool late_steps = word == "next_step" || word == "edit_text";
    if (!late_steps || BusyFlag == 0) {
        pointer(forms::vbHourglass);
        BarButtonDown = 0;
    }
    if (BusyFlag == 0) {
        if (word == "sound") {
            RT_SKIP(SHOW_OPTIONS(1, 0, 0, 0));
        } else if (word == "search") {
            RT_SKIP(search_mousedown(1, 0, 0, 0));
        } else if (word == "print") {
            if (RenderState == 0) RT_SKIP(print_topic_mousedown(1, 0, 0, 0));
        } else if (word == "addnote") {
            RT_SKIP(TOGGLE_NOTE_OR_EDIT());
        } else if (word == "createproject") {
            RT_SKIP(edit_text_mousedown(1, 0, 0, 0));
        } else if (word == "back") {
            RT_SKIP(back_mousedown(1, 0, 0, 0));
        } else if (word == "next_step") {
            HighlightHits = 0;
            TourRunning = 0;
            RT_SKIP(next_step_mousedown(1, 0, 0, 0));
        } else if (word == "return_to") {
            RT_SKIP(return_to_mousedown(1, 0, 0, 0));
        } else if (word == "edit_text") {
            go_to_page(*this);
        } else if (word == "maximize") {
            RT_SKIP(maximize_mousedown(1, 0, 0, 0));
        }
    }
    PressedButton.clear();
    if (BusyFlag == 0) pointer(forms::vbDefault);
}

void chapter_form::sound_Click() {
    BarButtonDown = 0;
}

void chapter_form::SHOW_OPTIONS(int16_t Button, int16_t, float, float) {
    pointer(forms::vbHourglass);
    if (Button > 1) ReleaseCapture();
    HIDE_TOOLTIP();
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    RT_SKIP(background.MciCommand = "STOP");
    chrome::pause_page_sound(*this);
    RT_SKIP(SAVE_NOTE());
    RT_SKIP(Options().Show(forms::vbModal));
    forms::release<Options_form>();
    RenderState = 0;
    pointer(forms::vbDefault);
    BusyFlag = 0;
}
