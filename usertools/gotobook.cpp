// The bookmark and note picker.
#include "usertools/gotobook.h"

#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/dialog_design.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/bookmarks.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"

using forms::Screen;

namespace {

void go_to_picked(const char* mode) {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    DialogChoice.clear();
    RT_SKIP({
        if (rt::LCase(chapter().picture7a.MciMode.get()) == "playing") {
            BusyFlag = 0;
            shell::send_command(shell::Command::pause_media);
            BusyFlag = -1;
        }
    });
    NavigationMode = mode;
    RT_SKIP(gotobook().Show(forms::vbModal));
    forms::release<gotobook_form>();
    if (!DialogChoice.empty()) {
        HistoryMode = -1;
        std::string title = DialogChoice;
        RT_SKIP(GOTO_TOPIC(title, 0));
    }
    DialogChoice.clear();
    BusyFlag = 0;
}

}  // namespace

void GOTO_BOOKMARK() {
    go_to_picked("bookmarks");
}

void GOTO_USER_NOTE() {
    go_to_picked("notes");
}

namespace usertools {

std::vector<std::string> note_titles() {
    std::vector<std::string> titles;
    const std::string file = WindowsDir + note_file_name();
    bool exists = false;
    RT_SKIP(exists = FILE_EXISTS(file));
    if (!exists) return titles;
    RT_SKIP({
        int16_t n = rt::FreeFile();
        rt::Open(file, rt::OpenMode::Input, n);
        std::string line;
        if (!rt::Eof(n)) rt::LineInput(n, line);  // the section line
        while (!rt::Eof(n)) {
            rt::LineInput(n, line);
            const int32_t p = rt::InStr(line, "=");
            if (p >= 3 && p < rt::Len(line)) titles.push_back(rt::Mid(line, 2, p - 3));
        }
        rt::Close(n);
    });
    return titles;
}

}  // namespace usertools

bool gotobook_form::notes() const {
    return NavigationMode == "notes";
}

void gotobook_form::design() {
    shell::design_dialog(*this, 5865, 3780);
    BackColor = 0xFFFFC0;
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Select Bookmark:", 405, 165, 630, 5505, 2490);
    List1.Move(360, 810, 5130, 2160);
    List1.set_font({"Arial", 8.25f, false});
    Command3.Move(735, 3240, 1515, 420);
    command1.Move(2340, 3240, 825, 420);
    Command2.Move(3255, 3240, 945, 420);
    helpit.Move(4275, 3240, 795, 420);
    Command3.Caption = "Go To Selection";
    command1.Caption = "Delete";
    Command2.Caption = "Cancel";
    helpit.Caption = "Help";
    shell::hide_until_revealed(*this, Timer1);

    Timer1.Tick = [this] { Timer1_Timer(); };
    Command3.Click = [this] { command3_click(); };
    List1.DblClick = [this] { command3_click(); };
    command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    helpit.Click = [this] { helpit_Click(); };
}

void gotobook_form::Form_Load() {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 2));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(Command2.Picture = command1.Picture.get());
    RT_SKIP(Command3.Picture = command1.Picture.get());
    RT_SKIP(helpit.Picture = command1.Picture.get());
    if (!notes()) {
        RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Goto Bookmark", nullptr, *this, -1));
        RT_SKIP(for (int32_t i = BookmarkNames.LBound();
                     i <= BookmarkNames.UBound() && !BookmarkNames(i).empty(); ++i)
                    List1.AddItem(BookmarkNames(i)));
    } else {
        RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Goto User Note", nullptr, *this, -1));
        frame_header(0).Caption = "Select User Note";
        for (const std::string& t : usertools::note_titles()) RT_SKIP(List1.AddItem(t));
    }
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(if (List1.ListCount > 0) List1.ListIndex = 0);
}

void gotobook_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(List1);
    REVEAL_CONTROL(Command3);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(Command2);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(helpit);
    RT_SKIP(List1.SetFocus());
}

void gotobook_form::command3_click() {
    if (List1.ListIndex < 0) {
        MESSAGE_OK("Nothing is selected from the list.", 64, ProgramTitle);
        return;
    }
    const std::string entry = List1.Text;
    if (!notes()) {
        if (entry.empty()) return;
        RT_SKIP(DialogChoice =
                    rt::profile_string("BOOKMARK", "\"" + entry + "\"", "", usertools::bookmark_file(), 128));
    } else {
        DialogChoice = entry;
    }
    unload();
}

void gotobook_form::Command1_Click() {
    const int32_t at = List1.ListIndex;
    if (at < 0) return;
    const std::string entry = List1.Text;
    const std::string file = notes() ? usertools::note_file_name() : usertools::base_name() + ".bok";
    if (!notes() && entry == "0") return;
    // Every line of the entry goes, or none: a failure leaves the file, the list and the
    // picker as they were, and the reader is told.
    if (!DELETE_FILE_ENTRY(WindowsDir, file, entry)) {
        MESSAGE_OK("\"" + entry + "\" could not be deleted.", 48, ProgramTitle);
        return;
    }
    RT_SKIP(List1.RemoveItem(at));
    if (!notes()) {
        RT_SKIP(BookmarkNames(at).clear());
        LOAD_BOOKMARKS();
    }
    RT_SKIP(List1.ListIndex = -1);
}

void gotobook_form::Command2_Click() {
    unload();
}

void gotobook_form::helpit_Click() {
    SHOW_HELP(notes() ? 350 : 150);
}

void gotobook_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 112) helpit_Click();
}
