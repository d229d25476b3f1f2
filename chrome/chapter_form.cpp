#include "chrome/chapter_form.h"

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "shell/dialog_frame.h"
#include "shell/placement.h"

chapter_form& chapter() {
    return forms::form<chapter_form>();
}

namespace {

// The program's hand cursor. A control whose pointer is custom shows the pointing hand;
// the handle marks which icon it carries.
HCURSOR hand_cursor() {
    static HCURSOR hand = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP image = CreateCompatibleBitmap(dc, 32, 32);
        DeleteDC(dc);
        return image;
    }();
    return hand;
}

}  // namespace

// The design sheet of the main window (twips at 15 twips per pixel; the load handler
// scales the bar buttons to other pixel sizes).
void chapter_form::design() {
    BorderStyle = forms::vbBSNone;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    BackColor = 0x00808080;
    Move(0, 0, 12000, 9000);
    Visible = false;

    Text1.Move(0, 0, 975, 285);
    Text1.Text = "Text1";
    Text1.Visible = false;
    Label4.Move(0, 0, 975, 285);
    Label4.Visible = false;
    ddemsg.Move(0, 0, 975, 285);
    ddemsg.Visible = false;

    Timer1.Interval = 1000;
    Timer1.Enabled = false;
    Timer2.Interval = 2000;
    Timer2.Enabled = false;
    Timer3.Interval = 400;
    Timer3.Enabled = false;
    Timer4.Interval = 1;
    Timer4.Enabled = true;

    // Title strip with its three push buttons.
    aheading.Move(0, 0, 12000, 315);
    aheading.BorderStyle = 0;
    helpbutton.Move(10800, 15, 330, 285);
    helpbutton.Caption = "?";
    min.Move(11190, 15, 330, 285);
    min.Caption = "_";
    max.Move(11580, 15, 330, 285);
    max.Caption = "X";
    max.Tag = "Exit";

    // The chapter bar and the picture area.
    sound.Move(0, 315, 12000, 450);
    tcontents.Move(0, 765, 9600, 7200);
    tcontents.Visible = false;
    tcontents.MousePointer = forms::vbCustom;  // the hand, once the load handler gives it the icon
    cborder(0).set_container(&tcontents);
    cborder(0).Move(375, 1440, 2400, 1185);
    cborder(0).BorderColor = 0x000000FF;
    cborder(0).BorderWidth = 2;
    cborder(0).Visible = false;
    picbuf1.Move(0, 765, 7200, 5400);
    picbuf1.Visible = false;
    Picbuf2.Move(0, 765, 7200, 5400);
    Picbuf2.Visible = false;
    forqt.Move(0, 0, 150, 150);
    forqt.Visible = false;

    // The info strip under the picture, with its sound pictures.
    panel3d5.Move(0, 7965, 12000, 360);
    panel3d5.MouseIcon = hand_cursor();
    panel3d5.MousePointer = forms::vbCustom;
    vidbut2.Move(0, 0, 360, 360);
    vidbut2.set_container(&panel3d5);
    eaudio.Move(0, 0, 360, 360);
    eaudio.Visible = false;
    saudio.Move(0, 0, 330, 330);
    saudio.Visible = false;

    // The toolbar strip and its buttons, in pixel steps along the bottom.
    Picbuf3.Move(0, 8325, 12000, 675);
    int x = 0;
    for (Picbuf* b : {&sound, &search, &maximize, &begin, &back, &next_step, &endd, &return_to, &print_topic,
                      &edit_text, &play_video, &interactive}) {
        if (b == &sound) continue;  // the chapter bar spans the window
        b->Move(static_cast<float>(x), 8325, 900, 675);
        x += 900;
    }
    search.Tag = "Search";
    maximize.Tag = "Hide Text";
    begin.Tag = "First Page";
    back.Tag = "Previous Page";
    next_step.Tag = "Next Page";
    endd.Tag = "Last Page";
    return_to.Tag = "Contents";
    print_topic.Tag = "Print";
    edit_text.Tag = "Add Note";
    play_video.Tag = "Play Video";
    interactive.Tag = "Interactive";

    // Page viewer: the related topics of the page shown, never shown, kept sorted.
    related_list.Move(0, 0, 1215, 255);
    related_list.Sorted = true;
    related_list.Visible = false;

    // Wiring.
    Text1.Change = [this] { Text1_Change(); };
    Label4.Change = [this] { Label4_Change(); };
    ddemsg.Change = [this] { ddemsg_Change(); };
    Timer4.Tick = [this] { Timer4_Timer(); };
    max.Click = [this] { max_Click(); };
    helpbutton.Click = [] { SHOW_HELP(0); };
    return_to.MouseDown = [this](int16_t b, int16_t s, float x, float y) { return_to_mousedown(b, s, x, y); };
    search.MouseDown = [this](int16_t b, int16_t s, float x, float y) { search_mousedown(b, s, x, y); };
    maximize.MouseDown = [this](int16_t b, int16_t s, float x, float y) { maximize_mousedown(b, s, x, y); };
    back.MouseDown = [this](int16_t b, int16_t s, float x, float y) { back_mousedown(b, s, x, y); };
}
