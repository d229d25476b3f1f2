// The documentary settings dialog "Documentary Mode": how long a page without sound or
// video stays, looping, the text box, and whether the run is interactive.
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/dialog_design.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "windows/textarea.h"

using forms::Screen;

namespace projects {

int32_t duration_seconds(const std::string& text, std::string& message) {
    message.clear();
    if (!rt::IsNumeric(text)) {
        message = "Illegal time interval entered.";
        return 0;
    }
    double v = 0;
    try {
        v = rt::round_half_even(rt::CDbl(text));
    } catch (const rt::Error&) {
        v = 1e300;
    }
    if (!(v >= 1 && v <= 300)) {
        message = "The time interval for a slide show must be between 1 and 300 seconds.";
        return 0;
    }
    return static_cast<int32_t>(v);
}

}  // namespace projects

slideshows_form& slideshows() {
    return forms::form<slideshows_form>();
}

namespace {

using projects::place_label;

void wrapped_at(forms::Label& l, float left, float top, float width, float height, const std::string& caption,
                bool bold) {
    l.Move(left, top, width, height);
    l.set_font({"Arial", 8.25f, bold});
    l.BackStyle = 0;
    l.WordWrap = true;
    l.ForeColor = 0xFFFFFF;
    l.Caption = caption;
}

bool shown_unless_invisible(forms::Control& c) {
    return !shell::is(c.Tag.get(), shell::RevealMark::invisible);
}

}  // namespace

void slideshows_form::design() {
    shell::design_dialog(*this, 5910, 5280);
    BackColor = 0xFFFFC0;
    frame1.Load(1);
    frame2.Load(1);
    // The loaded panel goes behind the texts drawn on it.
    frame2(1).ZOrder(1);
    frame1(1).ZOrder(1);
    shell::design_panel(Label9, frame1(1), frame2(1), "Page Duration:", 405, 135, 645, 5625, 2040);
    Label9.Left = 165;
    wrapped_at(Label4, 345, 825, 5250, 630,
               "When running in Documentary mode, each page plays until the sound or video on that page has "
               "finished. For pages without sound or video, how long should each page play for?",
               false);
    Text1.Move(330, 1545, 495, 315);
    Text1.set_font({"Arial", 8.25f, true});
    Text1.Text = std::string("5");
    place_label(Label1, 885, 1590, "seconds", false);
    Check3D1.Move(345, 1965, 195, 210);
    place_label(Label5, 585, 1965, "Continually loop documentary", false);
    Check3D2.Move(345, 2265, 180, 210);
    place_label(Label2, 585, 2265, "Show text box during documentary", false);
    shell::design_panel(Label6, frame1(0), frame2(0), "Interactivity:", 2790, 150, 3030, 5595, 1590);
    Label6.Left = 180;
    wrapped_at(
        Label3, 375, 3225, 5250, 480,
        "Select this option to play this documentary interactively - you click anywhere to move onto the "
        "next page.",
        false);
    Check3D3.Move(375, 3735, 195, 210);
    place_label(Label7, 630, 3735, "Play documentary interactively", false);
    wrapped_at(Label8, 360, 4050, 5250, 420,
               "Note: This project will play from the currently selected page in the project list onwards.",
               true);
    for (forms::Label* l : {&Label1, &Label5, &Label2, &Label7}) l->ForeColor = 0xFFFFFF;
    Command1.Move(1770, 4740, 1050, 420);
    Command1.Caption = "OK";
    Command1.Default = true;  // Enter
    Command2.Move(2895, 4740, 1050, 420);
    Command2.Caption = "Cancel";
    Command2.Cancel = true;  // Escape
    for (forms::SSCommand* b : {&Command1, &Command2}) b->set_font({"Arial", 8.25f, true});
    for (forms::Control* c : controls())
        if (c != &aheading && c != &Timer1) c->Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;
    Timer1.Tick = [this] { Timer1_Timer(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Label5.Click = [this] { Check3D1.Value = !Check3D1.Value; };
    Label2.Click = [this] { Check3D2.Value = !Check3D2.Value; };
    Label7.Click = [this] { Check3D3.Value = !Check3D3.Value; };
    Text1.KeyPress = [this](int16_t& k) {
        if (k == 13) {
            k = 0;
            Command1_Click();
        } else if (k == 27) {
            k = 0;
            Command2_Click();
        }
    };
}

void slideshows_form::Form_Load() {
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(Picture = projects::tiled_dialog_picture(static_cast<int>(Width / TwipsPerPixel),
                                                     static_cast<int>(Height / TwipsPerPixel)));
    RT_SKIP(Command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(Command2.Picture = Command1.Picture.get());
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Documentary Mode", nullptr, *this, -1));
    RT_SKIP(chapter().tcontents.Tag = shell::word(DocumentaryAnswer::asked));
    Text1.Text = std::string("5");
    if (StepDuration != 0) {
        // The shortest decimal form of the seconds: 2 for 2000, 2.5 for 2500.
        const int32_t ms = StepDuration;
        std::string s = std::to_string(ms / 1000);
        if (ms % 1000 != 0) {
            std::string frac = std::to_string(1000 + std::abs(ms % 1000)).substr(1);
            while (!frac.empty() && frac.back() == '0') frac.pop_back();
            s += std::string(1, rt::decimal_separator()) + frac;
        }
        Text1.Text = s;
    }
    Text1.SelStart = 0;
    Text1.SelLength = rt::Len(Text1.Text.get());
    Check3D1.Value = LoopDocumentary != 0;
    Check3D2.Value = false;
    Check3D3.Value = false;
    RT_SKIP(chapter().tcontents.Tag = shell::word(DocumentaryAnswer::asked));
    shell::set_pointer(forms::vbDefault);
}

void slideshows_form::Timer1_Timer() {
    Timer1.Enabled = false;
    RT_SKIP(Refresh());
    REVEAL_CONTROL(aheading);
    REVEAL_CONTROL(Label9);
    shell::reveal_frames(frame1(1), frame2(1));
    REVEAL_CONTROL(Label4);
    REVEAL_CONTROL(Text1);
    REVEAL_CONTROL(Label1);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Check3D1, &Label5, &Check3D2, &Label2})
        if (shown_unless_invisible(*c)) REVEAL_CONTROL(*c);
    const bool interactivity = shown_unless_invisible(Label6);
    if (interactivity) {
        REVEAL_CONTROL(Label6);
        REVEAL_FRAME(frame1(0));
    }
    frame2(0).BorderColor = 0xC0C0C0;
    if (interactivity)
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&frame2(0), &Label3, &Check3D3, &Label7})
            REVEAL_CONTROL(*c);
    REVEAL_CONTROL(Label8);
    REVEAL_CONTROL(Command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(Command2);
    RT_SKIP(aheading.SetFocus());
    Text1.SelStart = 0;
    Text1.SelLength = rt::Len(Text1.Text.get());
    RT_SKIP(Text1.SetFocus());
}

void slideshows_form::Command1_Click() {
    std::string message;
    const int32_t seconds = projects::duration_seconds(Text1.Text, message);
    if (!message.empty()) {
        MESSAGE_OK(message, 0, ProgramTitle);
        Text1.SelStart = 0;
        Text1.SelLength = rt::Len(Text1.Text.get());
        RT_SKIP(Text1.SetFocus());
        return;
    }
    StepDuration = seconds * 1000;
    LoopDocumentary = Check3D1.Value ? -1 : 0;
    KeepTextShown = Check3D2.Value ? -1 : 0;
    auto& main = chapter();
    const bool offered = Check3D2.Enabled && shown_unless_invisible(Check3D2);
    if (offered && !Check3D2.Value) {
        RT_SKIP(main.maximize.Tag = shell::word(TextButtonTip::show_text));
        TextVisible = 0;
        RT_SKIP(textarea().Visible = false);
    } else {
        RT_SKIP(main.maximize.Tag = shell::word(TextButtonTip::hide_text));
        TextVisible = 1;
    }
    if (!Check3D3.Value && !ProjectFile.empty())
        if (auto* w = forms::form_instance<slide_show_form>(); w && w->loaded())
            w->Tag = shell::word(ProjectTag::play_it);
    unload();
}

void slideshows_form::Command2_Click() {
    StepDuration = 0;
    RT_SKIP(chapter().tcontents.Tag = shell::word(DocumentaryAnswer::cancelled));
    unload();
}
