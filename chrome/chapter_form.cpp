#include "chrome/chapter_form.h"

#include "chrome/tooltip.h"
#include "media/players.h"

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "shell/dialog_frame.h"
#include "shell/named_words.h"
#include "shell/placement.h"
#include "windows/ccaption.h"

chapter_form& chapter() {
    return forms::form<chapter_form>();
}

namespace {

// The program's pointing hand (32 x 32, hot spot 9, 2): the custom pointer of the chapter
// bar, the info strip and the contents picture. Its image is drawn here once: a white hand
// with a black outline, the index finger up.
HCURSOR hand_cursor() {
    static HCURSOR hand = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP image = CreateCompatibleBitmap(dc, 32, 32);
        HGDIOBJ old = SelectObject(dc, image);
        RECT all{0, 0, 32, 32};
        HBRUSH clear = CreateSolidBrush(0x00FF00FF);  // the transparent colour
        FillRect(dc, &all, clear);
        DeleteObject(clear);
        HBRUSH white = CreateSolidBrush(0x00FFFFFF);
        HGDIOBJ old_brush = SelectObject(dc, white);
        HPEN black = CreatePen(PS_SOLID, 1, 0);
        HGDIOBJ old_pen = SelectObject(dc, black);
        Rectangle(dc, 7, 1, 12, 16);    // the index finger, its tip at (9, 2)
        Rectangle(dc, 4, 13, 21, 26);   // the palm and folded fingers
        Rectangle(dc, 12, 9, 16, 16);   // the middle finger's knuckle
        Rectangle(dc, 16, 10, 20, 16);  // the ring finger's knuckle
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(black);
        DeleteObject(white);
        SelectObject(dc, old);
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
    // Tables and charts.
    Picture1.set_container(&picbuf1);
    Picture1.Move(0, 0, 7470, 5355);
    Picture1.BorderStyle = 0;
    Picture1.BackColor = 0x00E1FFFF;  // the info background
    Picture1.Visible = false;
    VScroll1.set_container(&Picture1);
    VScroll1.Move(7215, -15, 255, 5370);
    VScroll1.Visible = false;
    picbar.Move(0, 6165, 7200, 675);
    picbar.Visible = false;

    // The info strip under the picture, with its sound pictures.
    panel3d5.Move(0, 7965, 12000, 360);
    panel3d5.MouseIcon = hand_cursor();
    panel3d5.MousePointer = forms::vbCustom;
    vidbut2.Move(0, 0, 480, 480);
    vidbut2.set_container(&panel3d5);
    vidbut2.Enabled = false;
    vidbut2.Visible = false;
    eaudio.set_container(&panel3d5);
    eaudio.Visible = false;
    eaudio.Picture = media::sound_indicator_face(false);
    saudio.set_container(&panel3d5);
    saudio.Visible = false;
    saudio.Picture = media::sound_indicator_face(true);

    // The toolbar strip and its buttons, in pixel steps along the bottom.
    Picbuf3.Move(0, 8325, 12000, 675);
    int x = 0;
    for (Picbuf* b : {&sound, &search, &maximize, &begin, &back, &next_step, &endd, &return_to, &print_topic,
                      &edit_text, &play_video, &interactive}) {
        if (b == &sound) continue;  // the chapter bar spans the window
        b->Move(static_cast<float>(x), 8325, 900, 675);
        x += 900;
    }
    search.Tag = "Search...";
    maximize.Tag = shell::word(TextButtonTip::hide_text);
    begin.Tag = "Go To Page...";
    back.Tag = "Back One Page...";
    next_step.Tag = "Next Page";
    endd.Tag = "Create Project...";
    return_to.Tag = "Contents";
    print_topic.Tag = "Print...";
    edit_text.Tag = shell::word(NoteButtonTip::add_note);
    play_video.Tag = "Edit Menu";
    interactive.Tag = "Elements Menu";

    // Page viewer: the related topics of the page shown, never shown, kept sorted.
    related_list.Move(0, 0, 1215, 255);
    related_list.Sorted = true;
    related_list.Visible = false;
    // Page viewer: the picture pane's black drop shadow, the sound marker, the movie window
    // and the sound bar's play/pause button; all hidden until a page shows them.
    for (forms::PictureBox* box : {&shape1, &shape3}) {
        box->BorderStyle = 0;
        box->BackColor = 0;
        box->Visible = false;
    }
    Shape2.set_container(&panel3d5);
    Shape2.Visible = false;
    picture7.Move(0, 765, 4800, 3600);
    picture7.Visible = false;
    playpausebut.set_container(&panel3d5);
    playpausebut.Move(0, 0, 360, 360);
    playpausebut.Visible = false;

    // Wiring.
    Text1.Change = [this] { Text1_Change(); };
    Label4.Change = [this] { Label4_Change(); };
    ddemsg.Change = [this] { ddemsg_Change(); };
    Timer4.Tick = [this] { Timer4_Timer(); };
    max.Click = [this] { max_Click(); };
    helpbutton.Click = [] { chapter().helpbutton_Click(); };
    return_to.MouseDown = [this](int16_t b, int16_t s, float x, float y) { return_to_mousedown(b, s, x, y); };
    search.MouseDown = [this](int16_t b, int16_t s, float x, float y) { search_mousedown(b, s, x, y); };
    maximize.MouseDown = [this](int16_t b, int16_t s, float x, float y) { maximize_mousedown(b, s, x, y); };
    back.MouseDown = [this](int16_t b, int16_t s, float x, float y) { back_mousedown(b, s, x, y); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll1.Scroll = [this] { VScroll1_Scroll(); };

    // Main window chrome: the chapter bar, the tooltip strip, the title strip, the contents
    // picture and their events.
    sound.Tag = "Settings...";
    sound.AutoSize = true;
    sound.MouseIcon = hand_cursor();
    sound.MousePointer = forms::vbCustom;
    page_options.Tag = "Page Options Menu";
    page_options.Visible = false;
    thehelp.Tag = "Activities Menu";
    thehelp.Visible = false;
    for (Picbuf* b : {&search, &maximize, &begin, &back, &next_step, &endd, &return_to, &print_topic,
                      &edit_text, &play_video, &interactive})
        b->Visible = false;
    helpbar.Move(0, 0, 900, 300);
    helpbar.Visible = false;
    helpbar.ForeColor = 0x00000000;
    helpbar.BackColor = 0x0080FFFF;
    helpbar.Font.Name = "Arial";
    helpbar.Font.Size = 8.25f;
    helpbar.Font.Bold = false;
    helpbar.BevelOuter = 0;
    helpbar.BorderWidth = 1;
    helpbar.Alignment = 1;
    tcontents.MouseIcon = hand_cursor();
    tcontents.AutoSize = true;  // as large as its picture, at any pixel size
    Picbuf3.Visible = false;    // the chapter bar's clean copy is never shown
    // The title strip and the chapter bar come up once their bars are built, after the
    // start video (PREPARE_BARS); until then they would show as empty white strips.
    aheading.Visible = false;
    sound.Visible = false;
    // The title strip's buttons sit on the strip (which lies at the window's origin).
    for (forms::SSCommand* b : {&helpbutton, &min, &max}) b->set_container(&aheading);
    sound.MouseMove = [this](int16_t b, int16_t s, float x, float y) { sound_mousemove(b, s, x, y); };
    sound.MouseDown = [this](int16_t b, int16_t s, float x, float y) { sound_MouseDown(b, s, x, y); };
    sound.MouseUp = [this](int16_t b, int16_t s, float x, float y) { sound_MouseUp(b, s, x, y); };
    sound.Click = [this] { sound_Click(); };
    tcontents.MouseMove = [this](int16_t b, int16_t s, float x, float y) { tcontents_mousemove(b, s, x, y); };
    tcontents.MouseDown = [this](int16_t b, int16_t s, float x, float y) { tcontents_MouseDown(b, s, x, y); };
    aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseDown(b, s, x, y); };
    aheading.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    aheading.MouseUp = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseUp(b, s, x, y); };
    helpbar.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    helpbutton.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    max.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    min.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    min.Click = [this] { min_click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    next_step.MouseDown = [this](int16_t b, int16_t s, float x, float y) { next_step_mousedown(b, s, x, y); };
    edit_text.MouseDown = [this](int16_t b, int16_t s, float x, float y) { edit_text_mousedown(b, s, x, y); };
    play_video.MouseDown = [this](int16_t b, int16_t s, float x, float y) {
        play_video_mousedown(b, s, x, y);
    };
    page_options.MouseDown = [this](int16_t b, int16_t s, float x, float y) {
        page_options_mousedown(b, s, x, y);
    };
    // Printing: the Print button.
    print_topic.MouseDown = [this](int16_t b, int16_t s, float x, float y) {
        print_topic_mousedown(b, s, x, y);
    };

    // Pictures and media: the picture bar's events; its clean strip is never shown.
    clipboard_options.Visible = false;
    picbar.MouseMove = [this](int16_t b, int16_t s, float x, float y) { picbar_MouseMove(b, s, x, y); };
    picbar.MouseDown = [this](int16_t b, int16_t s, float x, float y) { picbar_MouseDown(b, s, x, y); };
    picbar.MouseUp = [this](int16_t b, int16_t s, float x, float y) { picbar_mouseup(b, s, x, y); };
    picbar.Click = [this] { picbar_Click(); };

    // Article and navigation windows: the caption window's button pictures, never shown.
    rollup.Visible = false;
    rolldown.Visible = false;
    rollup.Picture = windows::caption_button_picture(windows::kRollUp);
    rolldown.Picture = windows::caption_button_picture(windows::kRollDown);
    // Pictures and media: the picture pane's and the table pane's events; the map editor's
    // red rectangle (border width 2, no fill), hidden.
    Shape5.set_container(&picbuf1);
    Shape5.Move(0, 0, 15, 15);
    Shape5.BorderColor = 0x000000FF;
    Shape5.BorderWidth = 2;
    Shape5.FillStyle = 1;
    Shape5.Visible = false;
    picbuf1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { PicBuf1_MouseDown(b, s, x, y); };
    picbuf1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { PicBuf1_MouseMove(b, s, x, y); };
    picbuf1.MouseUp = [this](int16_t b, int16_t s, float x, float y) { picbuf1_MouseUp(b, s, x, y); };
    picbuf1.DblClick = [this] { picbuf1_DblClick(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    // Pictures and media: the players' and timers' events and the play/pause faces.
    play.Visible = false;
    pause.Visible = false;
    RT_SKIP(play.Picture = media::play_pause_face(false));
    RT_SKIP(pause.Picture = media::play_pause_face(true));
    playpausebut.Caption = "";  // the face picture says it all
    RT_SKIP(playpausebut.Picture = play.Picture.get());
    playpausebut.Click = [this] { playpausebut_Click(); };
    picture7.MouseDown = [this](int16_t b, int16_t s, float x, float y) { picture7_MouseDown(b, s, x, y); };
    picture7.ModeChange = [this](std::string m) { picture7_ModeChange(m); };
    picture7.SizeChange = [this] { picture7_SizeChange(); };
    background.PositionChange = [this](int32_t position) { background_PositionChange(position); };
    AppActivate = [this] { CSForm1_AppActivate(); };
    AppDeactivate = [this] { CSForm1_AppDeactivate(); };
    Timer2.Tick = [this] { Timer2_Timer(); };
    Timer3.Tick = [this] { Timer3_Timer(); };
    // Page viewer: the info strip's mouse events.
    panel3d5.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Panel3D5_MouseDown(b, s, x, y); };
    panel3d5.MouseMove = [this](int16_t b, int16_t s, float x, float y) { panel3d5_mousemove(b, s, x, y); };
    panel3d5.MouseUp = [this](int16_t b, int16_t s, float x, float y) { Panel3D5_MouseUp(b, s, x, y); };
    panel3d5.DblClick = [this] { panel3d5_DblClick(); };
    // Authoring kit: the editing toolbar and the developer buttons (authoring/toolbar.cpp).
    design_authoring_bar();
}
