#include "shell/message_box.h"

#include <cmath>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/dialog_design.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

// Rounds to the nearest whole twip, halves to the even neighbour.
float round_twips(double v) {
    return static_cast<float>(std::nearbyint(v));
}

void focus_main_window() {
    RT_SKIP({
        chapter_form* main = forms::form_instance<chapter_form>();
        if (!main || !main->loaded()) rt::raise(424);
        main->SetFocus();
    });
}

// Loads a fresh box holding the text.
amsgbox_form& open_box(const std::string& text) {
    MessageResult = 0;
    forms::release<amsgbox_form>();
    amsgbox_form& box = amsgbox();
    RT_SKIP(box.Label1.Caption = break_long_words(text, box.Label1));
    // A text longer than the box holds makes it taller (within the screen), centred again.
    grow_to_caption(box, box.Label1, {&box.command3, &box.Command3D1, &box.Command3D2},
                    {&box.frame1(0), &box.frame2(0)});
    centre_on_screen(box);
    return box;
}

void show_box(amsgbox_form& box, bool focus_main) {
    if (focus_main) focus_main_window();
    RT_SKIP(box.Show(forms::vbModal));
    // The box closes only by a button; a box closed any other way (the session ending)
    // leaves MessageResult at 0.
    forms::release<amsgbox_form>();
}

}  // namespace

amsgbox_form& amsgbox() {
    return forms::form<amsgbox_form>();
}

std::string message_box_heading(const std::string& title) {
    if (rt::InStr(title, "The Marvellous Realm") > 0) return rt::Mid(title, 25);
    if (rt::InStr(title, "- 1998") > 0) return rt::Left(title, std::max(0, rt::Len(title) - 7));
    return title;
}

void amsgbox_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedSingle;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    set_font({"MS Sans Serif", 8.25f, true});
    BackColor = 0x00FFFFC0;
    Move(0, 0, 4080, 3540);

    aheading.Move(0, 0, 2325, 330);
    design_dialog_panel(frame_header(0), frame1(0), frame2(0), "Message:", 10.5f, 3735, 2160);
    frame1(0).FillStyle = 0;
    frame1(0).FillColor = 0xFFFFFF;
    Label1.Move(345, 840, 3405, 1920);
    design_panel_text(Label1, "", 10.5f, true);
    int i = 0;
    for (forms::SSCommand* b : {&command3, &Command3D1, &Command3D2}) {
        b->Move(420 + 1080 * i++, 2970, 1000, 420);
        b->set_font({"Arial", 8.25f, true});
        b->Visible = false;
    }
    command3.Caption = "OK";
    Command3D1.Caption = "Cancel";
    Command3D2.Caption = "Cancel";
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    command3.Click = [this] { command3_click(); };
    Command3D1.Click = [this] { Command3D1_Click(); };
    Command3D2.Click = [this] { Command3D2_Click(); };
}

void amsgbox_form::Form_Load() {
    centre_on_screen(*this);
    // At 256 colours the palette-fitted pictures; at any other depth the box's own
    // background and button face, which are the program folder's true-colour dialog
    // bitmaps (the names DialogBitmap and ButtonBitmap hold then).
    RT_SKIP(Picture = load_picture(AppPath + DialogBitmap));
    RT_SKIP(command3.Picture = load_picture(AppPath + ButtonBitmap));
    RT_SKIP(Command3D1.Picture = command3.Picture.get());
    RT_SKIP(Command3D2.Picture = command3.Picture.get());
    RT_SKIP({
        if (FILE_EXISTS(AppPath + "\\message.wav") && BackgroundSound != 0)
            MCIWnd1.MciFileName = AppPath + "\\message.wav";
    });
    DRAW_DIALOG_HEADING(aheading, message_box_heading(ProgramTitle), nullptr, *this, -1);
    shell::set_pointer(forms::vbDefault);
}

std::string amsgbox_form::shown_words() const {
    // The text as given, without the breaks the box put into long words.
    std::string text = Label1.Caption;
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return message_box_heading(ProgramTitle) + ": " + text;
}

void amsgbox_form::Timer1_Timer() {
    reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(Label1);
    for (forms::SSCommand* b : {&command3, &Command3D1, &Command3D2}) {
        if (shell::is(b->Tag.get(), shell::RevealMark::visible)) REVEAL_CONTROL(*b);
        RT_SKIP(aheading.SetFocus());
    }
    RT_SKIP(MCIWnd1.MciCommand = "play");
    RT_SKIP(aheading.SetFocus());
}

void amsgbox_form::command3_click() {
    if (command3.Caption == "OK") MessageResult = 1;
    if (command3.Caption == "Yes") MessageResult = 6;
    unload();
}

void amsgbox_form::Command3D1_Click() {
    if (Command3D1.Caption == "No") MessageResult = 7;
    if (Command3D1.Caption == "Cancel") MessageResult = 2;
    unload();
}

void amsgbox_form::Command3D2_Click() {
    MessageResult = 2;
    unload();
}

void amsgbox_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 13) {
        KeyAscii = 0;
        command3_click();
    }
}

}  // namespace shell

namespace {

// While the program ends on a request nobody can answer a box: its first button, the one
// Enter presses, answers, and its text goes to standard error instead, a question's with
// that button's caption.
bool answered_unshown(const std::string& text, int16_t first_button, const std::string& asked_with = {}) {
    if (!user::ending_on_request()) return false;
    user::report_unshown_message(ProgramTitle, text, asked_with);
    MessageResult = first_button;
    return true;
}

void message_ok(const std::string& text, bool focus_main) {
    if (answered_unshown(text, 1)) return;
    shell::amsgbox_form& box = shell::open_box(text);
    RT_SKIP(box.Command3D1.Visible = false);
    RT_SKIP(box.Command3D2.Visible = false);
    RT_SKIP(box.command3.Left = (box.ScaleWidth - box.command3.Width) / 2);
    box.command3.Tag = shell::word(shell::RevealMark::visible);
    shell::show_box(box, focus_main);
}

}  // namespace

void MESSAGE_OK(const std::string& text, rt::Integer, const std::string&) {
    message_ok(text, true);
}

void MESSAGE_OK_PLAIN(const std::string& text, rt::Integer, const std::string&) {
    message_ok(text, false);
}

rt::Integer ASK_USER(const std::string& text, rt::Integer style, const std::string&) {
    if (answered_unshown(text, style == 65 ? 1 : 6, style == 65 ? "OK" : "Yes")) return MessageResult;
    shell::amsgbox_form& box = shell::open_box(text);
    auto centre_pair = [&box] {
        float span = shell::round_twips(box.Command3D1.Left + box.Command3D1.Width - box.command3.Left);
        float target = shell::round_twips((box.ScaleWidth - span) / 2.0);
        float shift = shell::round_twips(target - box.command3.Left);
        RT_SKIP(box.command3.Left = box.command3.Left + shift);
        RT_SKIP(box.Command3D1.Left = box.Command3D1.Left + shift);
    };
    if (style == 35) {
        box.command3.Caption = "Yes";
        box.Command3D1.Caption = "No";
        box.Command3D2.Caption = "Cancel";
        for (forms::SSCommand* b : {&box.command3, &box.Command3D1, &box.Command3D2})
            b->Tag = shell::word(shell::RevealMark::visible);
    } else if (style == 36 || style == 65) {
        box.command3.Caption = style == 36 ? "Yes" : "OK";
        box.Command3D1.Caption = style == 36 ? "No" : "Cancel";
        RT_SKIP(box.Command3D2.Visible = false);
        box.command3.Tag = shell::word(shell::RevealMark::visible);
        box.Command3D1.Tag = shell::word(shell::RevealMark::visible);
        centre_pair();
    }
    shell::show_box(box, true);
    RT_SKIP(user::do_events());
    return MessageResult;
}
