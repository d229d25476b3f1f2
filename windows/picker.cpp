#include "windows/picker.h"

#include <algorithm>
#include <set>

#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "projects/project_folders.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/dialog_design.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

using forms::Screen;

hgoto_form& hgoto() {
    return forms::form<hgoto_form>();
}

void SHOW_HISTORY() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    DialogChoice.clear();
    bool playing = false;
    RT_SKIP(playing = rt::LCase(chapter().picture7a.MciMode.get()) == "playing");
    if (playing) {
        BusyFlag = 0;
        shell::send_command(shell::Command::pause_media);
        BusyFlag = -1;
    }
    shell::set_pointer(forms::vbHourglass);
    NavigationMode.clear();
    RT_SKIP(hgoto().Show(forms::vbModal));
    forms::release<hgoto_form>();
    if (!DialogChoice.empty()) {
        HistoryMode = -1;
        std::string title = DialogChoice;
        RT_SKIP(GOTO_TOPIC(title, 0));
    }
    DialogChoice.clear();
    BusyFlag = 0;
}

void hgoto_form::design() {
    shell::design_dialog(*this, 5925, 5505);
    BackColor = 0xFFFFC0;
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Select a Page:", 405, 165, 630, 5505, 2970);
    List1.Move(360, 810, 5130, 2640);
    List1.set_font({"Arial", 8.25f, false});
    List2.Move(360, 810, 5130, 2640);
    List2.set_font({"Arial", 8.25f, false});
    List2.Sorted = true;
    Label3.Caption = "Tip:";
    Label3.set_font({"Arial", 8.25f, true});
    Label3.BackStyle = 0;
    Label3.AutoSize = true;
    Label3.Move(165, 3735);
    shell::design_panel_label(Label4, 330, 4065, 5190, 600);
    Label4.set_font({"Arial", 8.25f, true});
    Label4.Caption =
        "Did you know that you can create your own projects and tours, or modify existing ones, using the "
        "'Create Project...' button in the Toolbar?";
    ok.Caption = "Go To Selection";
    command2.Caption = "Cancel";
    command2.Cancel = true;  // Escape
    helpit.Caption = "Help";
    ok.Move(1215, 4875, 1515, 420);
    command2.Move(2820, 4875, 825, 420);
    helpit.Move(3720, 4875, 795, 420);
    shell::hide_until_revealed(*this, Timer1);

    Timer1.Tick = [this] { Timer1_Timer(); };
    ok.Click = [this] { OK_click(); };
    List1.DblClick = [this] { OK_click(); };
    List2.DblClick = [this] { OK_click(); };
    command2.Click = [this] { Command2_Click(); };
    helpit.Click = [this] { helpit_Click(); };
}

void hgoto_form::Form_Load() {
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 2));
    shell::load_dialog_pictures(*this, ok, {&command2, &helpit});
    shell::load_tip_frames(*this, 3990, 5505, 750);

    if (NavigationMode == "related" || NavigationMode == "tours" || NavigationMode == "projects")
        mode_ = NavigationMode;
    else
        mode_ = "history";
    const char* heading = mode_ == "related"    ? "Related Topics"
                          : mode_ == "tours"    ? "Tours"
                          : mode_ == "projects" ? "Projects"
                                                : "History";
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, heading, nullptr, *this, -1));

    if (mode_ == "history") {
        // The pages shown, oldest first, up to the first empty entry.
        for (int32_t i = 0; i <= 1000; ++i) {
            std::string title;
            if (!RT_SKIP(title = VisitedPages(i)) || title.empty()) break;
            RT_SKIP(List1.AddItem(REPLACE_ALL(title, "&&", "&")));
        }
        RT_SKIP(List1.ListIndex = List1.ListCount - 1);
        RT_SKIP(Label4.Caption =
                    "Did you know that the 'Go Back' button in the panel below the toolbar will also take "
                    "you back "
                    "to pages you have previously visited?");
    } else if (mode_ == "related") {
        for (int32_t i = 0; i <= 250 && i < RelatedCount; ++i) {
            std::string topic;
            if (!RT_SKIP(topic = chapter().related_list.List(i))) break;
            RT_SKIP(List2.AddItem(topic));
        }
        RT_SKIP(if (List2.ListCount > 0) List2.ListIndex = 0);
        RT_SKIP(Label4.Caption =
                    "For more related links, visit 'Navora' on the Internet, using the 'Related Internet "
                    "sites...' "
                    "command in the 'Activities' menu.");
    } else {
        list_files(mode_);
        RT_SKIP(if (List1.ListCount > 0) List1.ListIndex = 0);
        RT_SKIP(frame_header(0).Caption = mode_ == "tours" ? "Select a Tour!" : "Select a Project!");
        RT_SKIP(ok.Caption = mode_ == "tours" ? "Start Tour" : "Load Project");
    }
    if (mode_ != "history") {
        const float half = helpit.Width / 2;
        RT_SKIP(ok.Left = ok.Left + half);
        RT_SKIP(command2.Left = command2.Left + half);
    }
    shell::set_pointer(forms::vbDefault);
}

// The titles of the "*.kvq" files of the folders of `kind` ("projects" or "tours"): line 1
// holds the product title, line 3 is "name=" and the title. The folder new files go to comes
// first, and its file hides the other folder's of the same name (the reader's copy of a
// shipped project). Files that cannot be read or carry no title are left out; those of
// another product (a section line without the title) and untitled ones silently, a damaged
// one (no section line, no "name=" line, unreadable) named to the reader once.
void hgoto_form::list_files(const std::string& kind) {
    std::vector<std::string> damaged;
    std::set<std::string> taken;  // the names listed so far, in lower case
    for (const std::string& folder : projects::listed_folders(kind)) {
        const std::string dir = folder + "\\";
        std::vector<std::string> names;
        RT_SKIP(for (std::string f = rt::Dir(dir + "*.kvq"); !f.empty(); f = rt::Dir()) names.push_back(f));
        for (const std::string& name : names) {
            if (!taken.insert(rt::LCase(name)).second) continue;
            std::string line1, line2, line3;
            int16_t f = 0;
            const bool read =
                RT_SKIP(f = rt::FreeFile()) && RT_SKIP(rt::Open(dir + name, rt::OpenMode::Input, f)) &&
                RT_SKIP(rt::LineInput(f, line1)) && RT_SKIP(if (!rt::Eof(f)) rt::LineInput(f, line2)) &&
                RT_SKIP(if (!rt::Eof(f)) rt::LineInput(f, line3));
            if (f) RT_SKIP(rt::Close(f));
            const std::string section = rt::Trim(line1);
            if (!read || section.size() < 2 || section.front() != '[' || section.back() != ']' ||
                (rt::InStr(line1, ProgramTitle) != 0 && rt::LCase(rt::Left(line3, 5)) != "name=")) {
                damaged.push_back(dir + name);
                continue;
            }
            if (rt::InStr(line1, ProgramTitle) == 0) continue;
            if (rt::Len(line3) <= 5 || rt::Trim(rt::Mid(line3, 6)).empty()) continue;
            RT_SKIP(List1.AddItem(rt::Mid(line3, 6)));
            ListedFiles.push_back(dir + name);
        }
    }
    if (!damaged.empty())
        shell::report_file_faults(kind == "tours" ? "tour file" : "project file", damaged,
                                  shell::FileFault::Damaged);
}

void hgoto_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(mode_ == "related" ? List2 : List1);
    shell::reveal_tip(*this, Label3, Label4);
    REVEAL_CONTROL(ok);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
    if (mode_ == "history") REVEAL_CONTROL(helpit);
    RT_SKIP(aheading.SetFocus());
    RT_SKIP((mode_ == "related" ? List2 : List1).SetFocus());
    shell::set_pointer(forms::vbDefault);
}

void hgoto_form::OK_click() {
    forms::ListBox& list = mode_ == "related" ? List2 : List1;
    const int32_t at = list.ListIndex;
    if (at < 0) return;
    DialogChoice = list.Text;
    if ((mode_ == "tours" || mode_ == "projects") && at < static_cast<int32_t>(ListedFiles.size()))
        PendingProjectFile = ListedFiles[static_cast<size_t>(at)];
    unload();
}

void hgoto_form::Command2_Click() {
    DialogChoice.clear();
    PendingProjectFile.clear();
    unload();
}

void hgoto_form::helpit_Click() {
    SHOW_HELP(210);
}

void hgoto_form::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (KeyCode == 112) helpit_Click();
}
