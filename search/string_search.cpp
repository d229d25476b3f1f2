#include "search/string_search.h"

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/dialog_design.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

using forms::Screen;

void string_search_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    set_font({"MS Sans Serif", 8.25f, true});
    Move(0, 0, 6375, 4605);
    aheading.Move(0, 0, 2325, 330);
    frame_header(0).Move(165, 375);
    frame_header(0).Caption = "Search for Text Options:";
    frame1(0).Move(150, 615, 6015, 2280);
    frame2(0).Move(165, 630, 6015, 2280);
    struct Place {
        forms::Control* c;
        float x, y, w, h;
    };
    for (const Place& p : std::initializer_list<Place>{{&Text2, 405, 1005, 4650, 330},
                                                       {&Combo1, 5085, 1005, 810, 330},
                                                       {&Text1, 405, 1395, 4650, 330},
                                                       {&Text4, 5085, 1395, 795, 330},
                                                       {&Text3, 405, 1785, 4650, 330},
                                                       {&SSCheck1, 405, 2250, 195, 195},
                                                       {&Check3D1, 405, 2550, 195, 195},
                                                       {&Label4, 375, 3360, 5730, 420},
                                                       {&command1, 1650, 4050, 960, 420},
                                                       {&command2, 2685, 4050, 960, 420},
                                                       {&helpit, 3720, 4050, 960, 420}})
        p.c->Move(p.x, p.y, p.w, p.h);
    Label1.Move(405, 780);
    Label5.Move(645, 2235);
    Label2.Move(645, 2535);
    Label3.Move(165, 2985);
    Label1.Caption = "Text to Search For:";
    Label5.Caption = "Search Selected Book Only";
    Label2.Caption = "Search Internet Updated Articles Only";
    Label3.Caption = "Tip:";
    Label4.Caption =
        "Did you know that when you click on any word in the main text box, then right-click the mouse, you "
        "get a "
        "range of search options?";
    Label4.WordWrap = true;
    for (forms::Label* l : {&frame_header(0), &Label1, &Label5, &Label2, &Label3, &Label4}) {
        l->BackStyle = 0;
        if (l != &Label4) l->AutoSize = true;
        l->set_font({"Arial", 8.25f, l == &frame_header(0) || l == &Label3 || l == &Label4});
    }
    Combo1.Style = 2;
    Text4.Enabled = false;
    Text4.MultiLine = true;
    command1.Caption = "OK";
    command2.Caption = "Cancel";
    helpit.Caption = "Help";
    for (forms::Control* c : controls())
        if (c != &aheading && c != &Timer1) c->Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    command1.Click = [this] { Command1_Click(); };
    command2.Click = [this] { Command2_Click(); };
    helpit.Click = [this] { helpit_Click(); };
    Text2.Change = [this] { Text2_Change(); };
    Combo1.Click = [this] { Combo1_Click(); };
    Label5.Click = [this] { RT_SKIP(SSCheck1.Value = !SSCheck1.Value); };
    Label2.Click = [this] { RT_SKIP(Check3D1.Value = !Check3D1.Value); };
}

void string_search_form::Form_Load() {
    // The tip's frame: a second element of each frame line.
    RT_SKIP(if (!frame1.exists(1)) frame1.Load(1).Move(150, 3225, 6015, 690));
    RT_SKIP(if (!frame2.exists(1)) frame2.Load(1).Move(165, 3240, 6015, 690));
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(command2.Picture = command1.Picture.get());
    RT_SKIP(helpit.Picture = command1.Picture.get());
    RT_SKIP(Combo1.AddItem("or"));
    RT_SKIP(Combo1.AddItem("and"));
    RT_SKIP(Combo1.ListIndex = SearchJoin == 1 ? 0 : 1);
    RT_SKIP(Text2.Text = SearchPhrase1);
    RT_SKIP(Text2.SelStart = 0);
    RT_SKIP(Text2.SelLength = rt::Len(SearchPhrase1));
    RT_SKIP(Text1.Text = SearchPhrase2);
    RT_SKIP(Text3.Text = SearchPhrase3);
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Word Search", nullptr, *this, -1));
    RT_SKIP(SSCheck1.Value = SearchBookOnly != 0);
    shell::set_pointer(forms::vbDefault);
}

void string_search_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Label1, &Text2, &Combo1, &Text1, &Text4, &Text3, &SSCheck1,
                                                &Label5, &Check3D1, &Label2, &Label3})
        REVEAL_CONTROL(*c);
    shell::reveal_frames(frame1(1), frame2(1));
    REVEAL_CONTROL(Label4);
    REVEAL_CONTROL(command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(helpit);
    RT_SKIP(Text2.SetFocus());
}

void string_search_form::Command1_Click() {
    SearchUpdatesOnly = Check3D1.Value ? -1 : 0;
    if (Text2.Text.get().empty()) {
        MESSAGE_OK("Please try to be a little more specific in your Search criteria...", 64, ProgramTitle);
        RT_SKIP(Text2.SetFocus());
        return;
    }
    SearchPhrase1 = Text2.Text;
    SearchBookOnly = SSCheck1.Value ? -1 : 0;
    SearchPhrase2 = rt::LCase(Text1.Text.get());
    SearchPhrase3 = rt::LCase(Text3.Text.get());
    SearchJoin = SearchPhrase2.empty() ? 1 : (Combo1.ListIndex == 0 ? 1 : 2);
    if (!SearchPhrase3.empty() && SearchPhrase2.empty()) {
        SearchPhrase2 = SearchPhrase3;
        SearchPhrase3.clear();
    }
    unload();
}

// Cancel clears the phrases only: the list on show stays what it is, so an update-article
// list keeps its titles and mode and its rows are never read as topics.
void string_search_form::Command2_Click() {
    SearchPhrase1.clear();
    SearchPhrase2.clear();
    SearchPhrase3.clear();
    SearchJoin = 0;
    unload();
}

void string_search_form::Text2_Change() {
    RT_SKIP(command1.Enabled = !Text2.Text.get().empty());
}

void string_search_form::Combo1_Click() {
    RT_SKIP(Text4.Text = Combo1.Text.get());
}

void string_search_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 13) {
        KeyAscii = 0;
        Command1_Click();
    }
}

void string_search_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 112) helpit_Click();
}

void string_search_form::helpit_Click() {
    SHOW_HELP(240);
}
