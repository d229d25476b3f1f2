// The project window's page list: add, remove, move, rename, select and preview; the
// heading slots ProjectPages move with the entries. And the page title dialog `namepage`.
#include "chrome/chapter_form.h"
#include "media/media_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/dialog_design.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

using forms::Screen;

namespace {

const char* const kNoSelection = "No page currently selected!";

bool slot_ok(int32_t i) {
    return i >= ProjectPages.LBound() && i <= ProjectPages.UBound();
}

// Makes room for an entry at p: the slots from p on move one place up.
void open_gap(int32_t p, int32_t count) {
    for (int32_t i = count + 1; i >= p; --i)
        if (slot_ok(i) && slot_ok(i - 1)) ProjectPages(i) = ProjectPages(i - 1);
}

// Closes the gap of a removed entry k: the slots after it move one place down.
void close_gap(int32_t k, int32_t count) {
    for (int32_t i = k; i <= count; ++i)
        if (slot_ok(i)) ProjectPages(i) = slot_ok(i + 1) ? ProjectPages(i + 1) : std::string();
}

}  // namespace

void slide_show_form::Command2_Click() {
    bool contents = false;
    RT_SKIP(contents = chapter().tcontents.Visible);
    if (contents) {
        MESSAGE_OK("You must be viewing a page before you can add it to your project!", 0, ProgramTitle);
        return;
    }
    std::string chapter_name;
    RT_SKIP(chapter_name = ContentsNames(CurrentChapter - 1, 0));
    if (chapter_name == "Editorial and Internet Updates") {
        MESSAGE_OK("You cannot add Internet updated pages to your project.", 0, ProgramTitle);
        return;
    }
    if (ProjectFile.empty()) {
        rt::Integer answer = 0;
        RT_SKIP(answer = ASK_USER(
                    "You must name your project before adding pages to it. Would you like to do this now?",
                    36, ProgramTitle));
        if (answer != 6) return;
        command3d5_click();
        if (ProjectFile.empty()) return;
    }
    const int32_t count = found_list.ListCount;
    if (count > ProjectPages.UBound()) {
        MESSAGE_OK("This project already holds " + std::to_string(ProjectPages.UBound() + 1) +
                       " pages, the most a project can hold. Please remove a page before adding another.",
                   48, ProgramTitle);
        return;
    }
    const int32_t s = found_list.ListIndex;
    const int32_t p = s >= 0 ? s + 1 : count;
    open_gap(p, count);
    ProjectPages(p) = PageTitle;
    found_list.AddItem(PageTitle, p);
    found_list.ItemData(p) = MediaIndex;
    select_entry(p);
    // The page is in the project now, whatever becomes of the title dialog.
    mark_changed();
    RT_SKIP(namepage().Show(forms::vbModal));
    forms::release<namepage_form>();
}

void slide_show_form::Command1_Click() {
    const int32_t k = found_list.ListIndex;
    if (k < 0) {
        MESSAGE_OK(kNoSelection, 0, ProgramTitle);
        return;
    }
    close_gap(k, found_list.ListCount);
    found_list.RemoveItem(k);
    if (k < found_list.ListCount) {
        select_entry(k);
    } else {
        // No entry follows: nothing is selected, and the heading box shows no heading (the
        // emptying renames nothing).
        found_list.ListIndex = -1;
        const std::string file = ProjectFile;
        ProjectFile.clear();
        Text4.Text = std::string();
        ProjectFile = file;
    }
    mark_changed();
}

namespace {

// Moves the selected entry of the list to position `to` (after its removal), with its
// heading and item data, and selects it there.
void move_entry(slide_show_form& w, int32_t k, int32_t to) {
    const std::string text = w.found_list.List(k);
    const std::string heading = slot_ok(k) ? ProjectPages(k) : std::string();
    const int32_t data = w.found_list.ItemData(k);
    close_gap(k, w.found_list.ListCount);
    w.found_list.RemoveItem(k);
    open_gap(to, w.found_list.ListCount);
    if (slot_ok(to)) ProjectPages(to) = heading;
    w.found_list.AddItem(text, to);
    w.found_list.ItemData(to) = data;
    w.select_entry(to);
}

}  // namespace

void slide_show_form::down_Click() {
    const int32_t k = found_list.ListIndex;
    if (k < 0) {
        MESSAGE_OK(kNoSelection, 0, ProgramTitle);
        return;
    }
    if (k >= found_list.ListCount - 1) return;
    move_entry(*this, k, k + 1);
    mark_changed();
}

void slide_show_form::up_Click() {
    const int32_t k = found_list.ListIndex;
    if (k < 0) {
        MESSAGE_OK(kNoSelection, 0, ProgramTitle);
        return;
    }
    if (k == 0) return;
    move_entry(*this, k, k - 1);
    mark_changed();
}

void slide_show_form::Text4_Change() {
    if (ProjectFile.empty()) return;
    const int32_t k = found_list.ListIndex;
    if (k < 0) {
        MESSAGE_OK(
            "You must select a page name from the 'Pages in Project' list before you can give that page "
            "a new heading.",
            0, ProgramTitle);
        return;
    }
    if (!slot_ok(k)) return;
    const std::string text = Text4.Text;
    if (text == ProjectPages(k)) return;
    ProjectPages(k) = text;
    if (ProjectMode != 0) return;
    mark_changed();
}

void slide_show_form::found_list_Click() {
    const int32_t k = found_list.ListIndex;
    if (k < 0) return;
    const std::string heading = slot_ok(k) ? ProjectPages(k) : std::string();
    Text4.Text = heading.empty() ? std::string(found_list.List(k)) : heading;
    if (ProjectMode == -1 || (TourRunning == 1 && SlideShowRunning == 1)) open_entry(k);
}

void slide_show_form::found_list_DblClick() {
    PREVIEW_PAGE();
}

void slide_show_form::PREVIEW_PAGE() {
    const int32_t k = found_list.ListIndex;
    if (k < 0) {
        MESSAGE_OK("There is no page selected to preview!", 0, ProgramTitle);
        return;
    }
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    open_entry(k);  // the opener trims the title's trailing blanks
    BusyFlag = 0;
}

// ---- The page title dialog ------------------------------------------------------------------

namepage_form& namepage() {
    return forms::form<namepage_form>();
}

void namepage_form::design() {
    shell::design_dialog(*this, 4515, 4350);
    KeyPreview = false;
    BackColor = 0xFFFFC0;
    frame1.Load(1);
    frame2.Load(1);
    frame_header(0).Move(165, 405);
    frame_header(0).set_font({"Arial", 8.25f, true});
    frame_header(0).BackStyle = 0;
    frame_header(0).AutoSize = true;
    frame_header(0).Caption = "Page Title:";
    frame1(0).Move(150, 645, 4215, 1560);
    frame2(0).Move(165, 660, 4215, 1560);
    frame1(1).Move(150, 2550, 4215, 1140);
    frame2(1).Move(165, 2565, 4215, 1140);
    Label1.Move(330, 825, 3840, 870);
    Label1.set_font({"Arial", 8.25f, false});
    Label1.Alignment = forms::vbCenter;
    Label1.BackStyle = 0;
    Label1.WordWrap = true;
    Text1.Move(405, 1755, 3690, 315);
    Text1.Text = std::string();
    Text1.set_font({"Arial", 8.25f, false});
    Label3.Move(165, 2310);
    Label3.set_font({"Arial", 8.25f, true});
    Label3.BackStyle = 0;
    Label3.AutoSize = true;
    Label3.Caption = "Tip:";
    Label4.Move(330, 2715, 3945, 840);
    Label4.set_font({"Arial", 8.25f, true});
    Label4.BackStyle = 0;
    Label4.WordWrap = true;
    Label4.Caption =
        "Did you know that projects saved in the 'Tours' directory can be selected and run automatically "
        "using "
        "the 'Tours/Projects' command in the 'Activities' menu?";
    command1.Move(975, 3810, 1230, 420);
    command1.Caption = "OK";
    command2.Move(2265, 3810, 1185, 420);
    command2.Caption = "Cancel";
    command2.Cancel = true;  // Escape
    for (forms::SSCommand* b : {&command1, &command2}) b->set_font({"Arial", 8.25f, true});
    for (forms::Control* c : controls())
        if (c != &aheading && c != &Timer1) c->Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;
    Timer1.Tick = [this] { Timer1_Timer(); };
    command1.Click = [this] { Command1_Click(); };
    command2.Click = [this] { Command2_Click(); };
    Text1.KeyPress = [this](int16_t& k) { Text1_KeyPress(k); };
}

void namepage_form::Form_Load() {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(command2.Picture = command1.Picture.get());
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Page Title", nullptr, *this, -1));
    Label1.Caption =
        "You have just added a page to your project. What would you like to call this page? (The name you "
        "select here will be the heading for this page as you either play your project on screen, or print "
        "it "
        "out.)";
    Text1.Text = PageTitle;
    Text1.SelStart = 0;
    Text1.SelLength = rt::Len(PageTitle);
    RT_SKIP(Text1.SetFocus());
    shell::set_pointer(forms::vbDefault);
}

void namepage_form::Timer1_Timer() {
    Timer1.Enabled = false;
    RT_SKIP(Refresh());
    REVEAL_CONTROL(frame_header(0));
    shell::reveal_frames(frame1(0), frame2(0));
    REVEAL_CONTROL(Label1);
    REVEAL_CONTROL(Text1);
    REVEAL_CONTROL(Label3);
    shell::reveal_frames(frame1(1), frame2(1));
    REVEAL_CONTROL(Label4);
    REVEAL_CONTROL(command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    Text1.SelStart = 0;
    Text1.SelLength = rt::Len(Text1.Text.get());
    RT_SKIP(Text1.SetFocus());
}

void namepage_form::keep_at_end() {
    RT_SKIP(Command1_Click());
}

void namepage_form::Command1_Click() {
    const std::string heading = Text1.Text;
    RT_SKIP(slide_show().Text4.Text = heading);
    unload();
}

void namepage_form::Command2_Click() {
    unload();
}

void namepage_form::Text1_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    Command1_Click();
}
