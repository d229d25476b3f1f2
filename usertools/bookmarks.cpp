// The bookmark list, the "Create Bookmark" dialog and its store.
#include "usertools/bookmarks.h"

#include <algorithm>

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "shell/dialog_design.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"

using forms::Screen;

void LOAD_BOOKMARKS() {
    const std::string file = usertools::bookmark_file();
    bool exists = false;
    RT_SKIP(exists = FILE_EXISTS(file));
    if (!exists) return;
    RT_SKIP(
        for (int32_t i = BookmarkNames.LBound(); i <= BookmarkNames.UBound(); ++i) BookmarkNames(i).clear());
    RT_SKIP({
        int16_t n = rt::FreeFile();
        rt::Open(file, rt::OpenMode::Input, n);
        std::string line;
        int32_t next = 0;
        if (!rt::Eof(n)) rt::LineInput(n, line);  // the section line
        while (!rt::Eof(n)) {
            rt::LineInput(n, line);
            if (next > BookmarkNames.UBound()) continue;
            int32_t pair = rt::InStr(line, "\"=");
            if (pair < 2 || rt::Len(line) - (pair + 1) < 2) continue;
            std::string name = rt::Mid(line, 2, pair - 2);
            if (name.empty() || name == "0") continue;
            // A description is listed once, whatever its case.
            bool listed = false;
            for (int32_t i = 0; i < next && !listed; ++i)
                listed = rt::LCase(BookmarkNames(i)) == rt::LCase(name);
            if (!listed) BookmarkNames(next++) = name;
        }
        rt::Close(n);
    });
}

void CREATE_BOOKMARK() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    RT_SKIP(Bookmark().Show(forms::vbModal));
    forms::release<Bookmark_form>();
    BusyFlag = 0;
}

void Bookmark_form::design() {
    shell::design_dialog(*this, 4590, 2880);
    BackColor = 0xFFFFC0;
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Create Bookmark:", 405, 165, 645, 4215, 1605);
    shell::design_panel_label(Label1, 345, 825, 3840, 870);
    Text1.Move(420, 1755, 3690, 315);
    Text1.set_font({"Arial", 8.25f, false});
    Text1.Text = std::string();  // the description, empty at load
    command1.Move(495, 2340, 1230, 420);
    command2.Move(1785, 2340, 1185, 420);
    helpit.Move(3030, 2340, 990, 420);
    command1.Caption = "OK";
    command2.Caption = "Cancel";
    helpit.Caption = "Help";
    shell::hide_until_revealed(*this, Timer1);

    Timer1.Tick = [this] { Timer1_Timer(); };
    command1.Click = [this] { Command1_Click(); };
    command2.Click = [this] { Command2_Click(); };
    helpit.Click = [this] { helpit_Click(); };
}

void Bookmark_form::Form_Load() {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(command2.Picture = command1.Picture.get());
    RT_SKIP(helpit.Picture = command1.Picture.get());
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Create Bookmark", nullptr, *this, -1));
    Label1.Caption =
        "Insert your bookmark description.\r\nAfter you have inserted this bookmark, you will be able to "
        "return "
        "to it by selecting the Go To Bookmark command from the Page Options menu.";
    RT_SKIP(aheading.ZOrder(0));
    shell::set_pointer(forms::vbDefault);
}

void Bookmark_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(Label1);
    REVEAL_CONTROL(Text1);
    REVEAL_CONTROL(command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(helpit);
    RT_SKIP(Text1.SetFocus());
}

void Bookmark_form::keep_at_end() {
    bool named = false;
    RT_SKIP(named = !Text1.Text.get().empty());
    if (named) RT_SKIP(Command1_Click());
}

void Bookmark_form::Command1_Click() {
    shell::set_pointer(forms::vbHourglass);
    STORE_BOOKMARK();
    unload();
    shell::set_pointer(forms::vbDefault);
}

void Bookmark_form::Command2_Click() {
    unload();
}

void Bookmark_form::helpit_Click() {
    SHOW_HELP(140);
}

void Bookmark_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 112) helpit_Click();
}

// Writes the description with the page's title to the bookmark file and lists it. A
// description listed already (in any case) only gets the new page; a full list refuses a
// new one; a failed write lists nothing and tells the reader.
void Bookmark_form::STORE_BOOKMARK() {
    const std::string d = Text1.Text;
    if (d == "0") return;
    int32_t free_slot = -1;
    bool listed = false;
    RT_SKIP(for (int32_t i = BookmarkNames.LBound(); i <= BookmarkNames.UBound(); ++i) {
        if (BookmarkNames(i).empty()) {
            if (free_slot < 0) free_slot = i;
        } else if (rt::LCase(BookmarkNames(i)) == rt::LCase(d)) {
            listed = true;
        }
    });
    if (!d.empty() && !listed && free_slot < 0) {
        MESSAGE_OK("You already have " + std::to_string(BookmarkNames.UBound() + 1) +
                       " bookmarks. Please delete one with the Go To Bookmark command before adding another.",
                   48, ProgramTitle);
        return;
    }
    bool written = false;
    RT_SKIP(written = rt::write_profile_string("BOOKMARK", "\"" + d + "\"", "\"" + PageTitle + "\"",
                                               usertools::bookmark_file()));
    if (!written) {
        // A description the file cannot hold as a key asks for another; otherwise the file
        // itself could not be written (a full or read-only folder), and the reader is told which.
        const std::string key = "\"" + d + "\"";
        if (!rt::profile_names_allowed("BOOKMARK", key))
            MESSAGE_OK("This bookmark could not be stored. Please try another description.", 48,
                       ProgramTitle);
        else {
            // The name typed is kept in the reader's own file, as it would stand in the
            // bookmark file, and the reader told where.
            const std::string kept =
                usertools::keep_in_own_file(usertools::base_name() + " unsaved bookmarks.txt",
                                            rt::to_utf8(key + "=\"" + PageTitle + "\"\r\n"));
            std::string message = "This bookmark could not be stored, because the file " +
                                  shell::file_place(usertools::bookmark_file()) + " could not be written.";
            if (!kept.empty()) message += " It has been kept in " + rt::from_utf8(kept) + ".";
            MESSAGE_OK(message, 48, ProgramTitle);
        }
        return;
    }
    if (d.empty() || listed) return;
    BookmarkNames(free_slot) = d;
}
