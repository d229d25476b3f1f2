// The project window itself: its design, loading, the one-shot reveal, folding, closing
// with the save prompt, hiding, its keys and help, and the detail boxes' change marks.
#include "projects/slide_show.h"

#include <map>
#include <tuple>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "shell/message_box.h"
#include "shell/open_work.h"
#include "shell/shell_state.h"
#include "usertools/notes.h"
#include "windows/ccaption.h"

using forms::Screen;

slide_show_form& slide_show() {
    return forms::form<slide_show_form>();
}

HBITMAP projects::tiled_dialog_picture(int w, int h) {
    HBITMAP src = shell::load_picture(AppPath + DialogBitmap);
    if (!src) return nullptr;
    BITMAP info{};
    if (!GetObjectA(src, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return src;
    if (info.bmWidth >= w && info.bmHeight >= h) return src;
    static auto* made = new std::map<std::tuple<HBITMAP, int, int>, HBITMAP>;
    if (auto it = made->find({src, w, h}); it != made->end()) return it->second;
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HBITMAP out = CreateCompatibleBitmap(from, w, h);
    HGDIOBJ old_from = SelectObject(from, src);
    HGDIOBJ old_to = SelectObject(to, out);
    for (int y = 0; y < h; y += info.bmHeight)
        for (int x = 0; x < w; x += info.bmWidth)
            BitBlt(to, x, y, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    (*made)[{src, w, h}] = out;
    return out;
}

bool projects::project_may_close() {
    auto* w = forms::form_instance<slide_show_form>();
    return !w || !w->loaded() || w->save_changes_first();
}

int16_t project_list_selected() {
    auto* w = forms::form_instance<slide_show_form>();
    return w && w->loaded() ? static_cast<int16_t>(w->found_list.ListIndex.get()) : int16_t{-1};
}

int16_t project_list_count() {
    auto* w = forms::form_instance<slide_show_form>();
    return w && w->loaded() ? static_cast<int16_t>(w->found_list.ListCount.get()) : int16_t{0};
}

void projects::place_label(forms::Label& l, float left, float top, const std::string& caption, bool bold) {
    l.Move(left, top);
    l.set_font({"Arial", 8.25f, bold});
    l.BackStyle = 0;
    l.AutoSize = true;
    l.Caption = caption;
}

namespace {

using projects::place_label;

void place_box(forms::TextBox& t, float left, float top, float width, float height) {
    t.Move(left, top, width, height);
    t.Text = std::string();
    t.set_font({"Arial", 8.25f, false});
}

void place_frame(forms::Shape& f1, forms::Shape& f2, float left, float top, float width, float height,
                 float left2, float top2) {
    f1.Move(left, top, width, height);
    f1.BorderColor = 0xFFFFFF;
    f2.Move(left2, top2, width, height);
    f2.BorderColor = 0xFFFFFF;
}

void place_button(forms::SSCommand& b, float left, float top, float width, float height,
                  const std::string& caption) {
    b.Move(left, top, width, height);
    b.Caption = caption;
    b.set_font({"Arial", 8.25f, true});
}

}  // namespace

void slide_show_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedSingle;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    KeyPreview = true;
    BackColor = 0xFFFFC0;
    set_font({"MS Sans Serif", 8.25f, true});
    Move(0, 0, 7095, 5805);
    aheading.Move(0, 0, 2325, 330);
    min.Move(0, 0, 240, 210);
    max.Move(0, 0, 240, 210);
    min.Caption = "";
    max.Caption = "";
    min.Picture = windows::caption_button_picture(windows::kRollUp);
    max.Picture = windows::caption_button_picture(windows::kClose);
    frame1.Load(1);
    frame2.Load(1);
    frame1.Load(2);
    frame2.Load(2);
    place_label(frame_header(0), 165, 405, "Project Details:", true);
    place_frame(frame1(0), frame2(0), 150, 645, 6750, 1155, 165, 660);
    place_label(Label5, 360, 840, "Project Title:", false);
    place_box(Text2, 1335, 795, 2160, 330);
    place_label(Label4, 3630, 840, "Your Name:", false);
    place_box(Text1, 4530, 795, 2175, 330);
    place_label(Label6, 360, 1320, "Project Summary:", false);
    place_box(Text3, 1710, 1185, 4995, 510);
    Text3.MultiLine = true;
    place_label(Label9, 180, 1920, "Project Pages:", true);
    place_frame(frame1(1), frame2(1), 165, 2160, 6735, 2010, 180, 2175);
    place_label(Label7, 360, 2280, "Pages in Project:", false);
    found_list.Move(360, 2520, 3780, 1530);
    found_list.set_font({"Arial", 8.25f, false});
    place_label(Label8, 4260, 2280, "Page Heading:", false);
    place_box(Text4, 4260, 2520, 2445, 315);
    place_button(down, 4260, 2865, 300, 315, "v");
    place_button(up, 4590, 2865, 300, 315, "^");
    place_button(Command1, 4260, 3225, 1320, 420, "&Remove Page");
    place_button(Command2, 5640, 3225, 1050, 420, "&Add Page");
    place_label(Label10, 195, 4260, "Project Options:", true);
    place_frame(frame1(2), frame2(2), 180, 4500, 6735, 690, 195, 4515);
    place_button(mnew, 375, 4635, 720, 420, "New...");
    place_button(mload, 1095, 4635, 750, 420, "Open...");
    place_button(msave, 1845, 4635, 675, 420, "Save");
    place_button(Command3D5, 2520, 4635, 915, 420, "Save As...");
    place_button(Command3D4, 3435, 4635, 750, 420, "Print...");
    place_button(Command3D1, 4185, 4635, 750, 420, "&Run...");
    Check3D1.Move(5070, 4770, 195, 195);
    Check3D1.Value = true;
    Label11.Move(5325, 4530, 1590, 630);
    Label11.set_font({"Arial", 8.25f, false});
    Label11.BackStyle = 0;
    Label11.WordWrap = true;
    Label11.Caption = "Display User Notes (at bottom of main text box)";
    place_button(Command3, 2310, 5295, 1230, 420, "Hide");
    place_button(Helpit, 3600, 5295, 1185, 420, "Help");
    place_button(html2, 5220, 5310, 1185, 420, "HTML");
    Label1.Move(0, 3060, 510, 225);
    Label1.Visible = false;
    for (forms::Control* c : controls())
        if (c != &aheading && c != &min && c != &max && c != &Timer1) c->Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    aheading.DblClick = [this] { aheading_DblClick(); };
    min.Click = [this] { min_click(); };
    max.Click = [this] { max_Click(); };
    Command3.Click = [this] { command3_click(); };
    Helpit.Click = [this] { helpit_Click(); };
    html2.Click = [this] { html2_Click(); };
    Label11.Click = [this] { Label11_Click(); };
    Text1.Change = [this] { Text1_Change(); };
    Text2.Change = [this] { Text2_Change(); };
    Text3.Change = [this] { Text3_Change(); };
    mnew.Click = [this] { mnew_Click(); };
    mload.Click = [this] { mload_click(); };
    msave.Click = [this] { msave_click(); };
    Command3D5.Click = [this] { command3d5_click(); };
    Label1.Change = [this] { Label1_Change(); };
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    down.Click = [this] { down_Click(); };
    up.Click = [this] { up_Click(); };
    Text4.Change = [this] { Text4_Change(); };
    found_list.Click = [this] { found_list_Click(); };
    found_list.DblClick = [this] { found_list_DblClick(); };
    Command3D1.Click = [this] { Command3D1_Click(); };
    Command3D4.Click = [this] { command3d4_click(); };
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &aheading, &Command1, &Command2, &Command3, &Command3D1, &Command3D4, &Command3D5})
        c->MouseMove = [this](int16_t, int16_t, float, float) { hide_tooltip(); };
}

void slide_show_form::Form_Load() {
    // The main window, when it is loaded: it places and owns the window and lends the
    // buttons its hand cursor.
    chapter_form* main = forms::form_instance<chapter_form>();
    if (main && !main->loaded()) main = nullptr;
    forms::SSCommand* buttons[] = {&Command1,   &Command2,   &mnew,       &msave,    &mload,
                                   &Command3D5, &Command3D4, &Command3D1, &Command3, &Helpit};
    RT_SKIP(Picture = projects::tiled_dialog_picture(static_cast<int>(Width / TwipsPerPixel),
                                                     static_cast<int>(Height / TwipsPerPixel)));
    RT_SKIP(Command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    for (forms::SSCommand* b : buttons) {
        if (b != &Command1) RT_SKIP(b->Picture = Command1.Picture.get());
        if (main)
            RT_SKIP({
                b->MouseIcon = main->panel3d5.MouseIcon.get();
                b->MousePointer = forms::vbCustom;
            });
    }
    ProjectWindowOpen = -1;
    if (main)
        RT_SKIP(Move((Screen.Width - Width) / 2, main->Top + main->sound.Height + main->aheading.Height +
                                                     main->panel3d5.Height - 3 * TwipsPerPixel));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Projects", nullptr, *this, -1));
    RT_SKIP({
        const float w = aheading.Width;
        const float p = TwipsPerPixel;
        if (TwipsPerPixel == 12) {
            max.Move(w - 41 * p, p);
            min.Move(w - 21 * p, p);
        } else {
            max.Move(w - 38 * p, 2 * p);
            min.Move(w - 20 * p, 2 * p);
        }
        max.ZOrder(0);
        min.ZOrder(0);
    });
    if (main) RT_SKIP(SetWindowLongA(hWnd(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main->hWnd())));
    for (int32_t i = ProjectPages.LBound(); i <= ProjectPages.UBound(); ++i) ProjectPages(i).clear();
    if (PendingProjectFile.empty()) RT_SKIP(Show());
    ProjectChanged = 0;
}

void slide_show_form::Timer1_Timer() {
    if (!Visible) return;
    Timer1.Enabled = false;
    auto reveal = [](forms::Control& c) { REVEAL_CONTROL(c); };
    auto frame = [](forms::Shape& f) {
        f.Visible = true;
        f.BorderColor = 0xC0C0C0;
        f.Refresh();
    };
    reveal(frame_header(0));
    REVEAL_FRAME(frame1(0));
    frame(frame2(0));
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Label5, &Label4, &Label6, &Text2, &Text1, &Text3, &Label9})
        reveal(*c);
    REVEAL_FRAME(frame1(1));
    frame(frame2(1));
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label7, &Label8, &found_list, &Text4})
        reveal(*c);
    auto button = [this](forms::SSCommand& b) {
        b.Visible = true;
        RT_SKIP(aheading.SetFocus());
        REVEAL_CONTROL(b);
    };
    for (forms::SSCommand* b : {&down, &up, &Command1, &Command2}) button(*b);
    reveal(Label10);
    REVEAL_FRAME(frame1(2));
    frame(frame2(2));
    for (forms::SSCommand* b : {&mnew, &mload, &msave, &Command3D5, &Command3D4, &Command3D1}) button(*b);
    reveal(Check3D1);
    reveal(Label11);
    for (forms::SSCommand* b : {&Command3, &Helpit}) button(*b);
    html2.Visible = true;
    RT_SKIP(Text2.SetFocus());
}

void slide_show_form::aheading_DblClick() {
    RT_SKIP(chapter().SetFocus());
}

void slide_show_form::min_click() {
    forms::Control* revealed[] = {
        &frame1(0), &frame2(0),  &Label5,     &Label4,     &Label6,    &Text2,      &Text1,    &Text3,
        &Label9,    &frame1(1),  &frame2(1),  &Label7,     &Label8,    &found_list, &Text4,    &down,
        &up,        &Command1,   &Command2,   &Label10,    &frame1(2), &frame2(2),  &mnew,     &mload,
        &msave,     &Command3D5, &Command3D4, &Command3D1, &Check3D1,  &Label11,    &Command3, &Helpit};
    if (frame_header(0).Visible) {
        frame_header(0).Visible = false;
        min.Tag = std::to_string(static_cast<int32_t>(Height.get()));
        RT_SKIP(Height = aheading.Height + TwipsPerPixel);
        RT_SKIP(min.Picture = chapter().rolldown.Picture.get());
        for (forms::Control* c : revealed) c->Visible = false;
    } else {
        float h = 0;
        RT_SKIP(h = static_cast<float>(rt::CDbl(min.Tag.get())));
        if (h > 0) Height = h;
        Refresh();
        Timer1_Timer();
        RT_SKIP(min.Picture = chapter().rollup.Picture.get());
    }
    user::do_events();
}

void slide_show_form::keep_at_end() {
    shell::keep_project_at_end();
}

void slide_show_form::max_Click() {
    if (!save_changes_first()) return;
    ProjectFile.clear();
    unload();
}

void slide_show_form::command3_click() {
    RT_SKIP(chapter().SetFocus());
    Visible = false;
}

void slide_show_form::helpit_Click() {
    SHOW_HELP(540);
}

void slide_show_form::html2_Click() {
    PendingProjectFile.clear();
}

void slide_show_form::Label11_Click() {
    Check3D1.Value = !Check3D1.Value;
}

void slide_show_form::mark_changed() {
    ProjectChanged = -1;
    msave.Enabled = true;
}

void slide_show_form::Text1_Change() {
    mark_changed();
}
void slide_show_form::Text2_Change() {
    mark_changed();
}
void slide_show_form::Text3_Change() {
    mark_changed();
}

void slide_show_form::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (KeyCode == 112) {  // F1
        helpit_Click();
        return;
    }
    const char* key = KeyCode == 33   ? "{pgup}"
                      : KeyCode == 34 ? "{pgdn}"
                      : KeyCode == 36 ? "{home}"
                      : KeyCode == 35 ? "{end}"
                                      : nullptr;
    if (!key) return;
    RT_SKIP(chapter().SetFocus());
    RT_SKIP(user::send_keys((Shift == 1 ? "+" : "") + std::string(key)));
    KeyCode = 0;
}

void slide_show_form::Form_Unload(int16_t&) {
    ProjectWindowOpen = 0;
    ProjectFile.clear();
    // However the project closes (its close button, a tour's end, a fresh load, the exit), the
    // note on screen is saved in it, and the note window goes back to the reader's notes.
    usertools::note_follows_project();
    // The main window may be unloading too (the program's exit): it is not loaded again.
    if (auto* main = forms::form_instance<chapter_form>(); main && main->loaded()) RT_SKIP(main->SetFocus());
}

void slide_show_form::hide_tooltip() {
    RT_SKIP(chapter().helpbar.Visible = false);
}

void slide_show_form::set_heading(const std::string& text) {
    frame_header(0).Caption = text;
}

void slide_show_form::select_entry(int32_t index) {
    if (found_list.ListIndex == index && index >= 0)
        found_list_Click();
    else
        found_list.ListIndex = index;
}
